#pragma once
// Programs a test starts itself (a virtual X server, a window manager, the game in a window): started
// with the test's environment plus a few variables, standard output and error into one file, and
// signals at their defaults whatever the test runner blocked.
#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

#include "support/TextFiles.h"

namespace test_support {

enum class Output { kTruncate, kAppend };

// Starts `argv` (found on PATH when it names no folder); -1 when it cannot be started.
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv,
            const std::filesystem::path& out, Output mode = Output::kTruncate);

}  // namespace test_support
