#pragma once
// Root ignores file permissions, so a test of a read-only or unreadable save runs its part as another
// user ("nobody") in a child process when the test runs as root, and as itself otherwise.
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class Unprivileged {
public:
    static constexpr uid_t kUid = 65534;
    static constexpr gid_t kGid = 65534;

    // Runs `work` where permissions apply and returns what it returned; "" with `ok` false when the child
    // could not drop root or died.
    static std::string Run(const std::function<std::string()>& work, bool* ok = nullptr);
    // Makes `path` (and everything below it) belong to that user, when the test runs as root.
    static void GiveAway(const std::filesystem::path& path);
    // In a child process about to do the work: drops root for good. True when permissions now apply.
    static bool Become();
    // Whether Run can make permissions apply on this machine (it cannot when root may not change user).
    static bool Possible();
    // Why a test that runs its part as that user must skip here, or "": root cannot change user, or the
    // user cannot reach one of `paths` (a checkout below a folder only its owner may enter). Each path must
    // be executable when it is a file and enterable and readable when it is a folder.
    static std::string SkipReason(const std::vector<std::filesystem::path>& paths);
};
