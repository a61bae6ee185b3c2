#pragma once
// A private scratch folder for one fuzzing process, removed when the process exits normally. Made in
// shared memory when the machine has it: the preference store syncs every write, which on a disk would
// cap a target at a few hundred runs a second. A crashing process cannot remove its folder, so each new
// one first removes the folders of processes that are gone (the folder name carries the process id).
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

class FuzzScratch {
public:
    // The folder, made on first use.
    static const std::filesystem::path& Folder() {
        // Never destroyed, so the exit handler can still read it.
        static const std::filesystem::path* folder = Make();
        return *folder;
    }

private:
    static constexpr const char* kPrefix = "tilestack-fuzz-";

    static std::filesystem::path* Make() {
        std::error_code ec;
        std::filesystem::path base = "/dev/shm";
        if (!std::filesystem::is_directory(base, ec)) base = std::filesystem::temp_directory_path(ec);
        RemoveOrphans(base);
        std::string pattern = (base / (kPrefix + std::to_string(getpid()) + "-XXXXXX")).string();
        if (!mkdtemp(pattern.data())) std::abort();
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(Folder(), ignored);
        });
        return new std::filesystem::path(pattern);
    }

    static void RemoveOrphans(const std::filesystem::path& base) {
        const std::string prefix = kPrefix;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(base, ec)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind(prefix, 0) != 0) continue;
            const long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
            if (pid <= 0 || kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
            std::error_code ignored;
            std::filesystem::remove_all(entry.path(), ignored);
        }
    }
};
