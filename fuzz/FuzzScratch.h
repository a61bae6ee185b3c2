#pragma once
// A private scratch folder for one fuzzing process, removed when the process exits normally. Made in
// shared memory when the machine has it: the preference store syncs every write, which on a disk would
// cap a target at a few hundred runs a second.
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
    static std::filesystem::path* Make() {
        std::error_code ec;
        std::filesystem::path base = "/dev/shm";
        if (!std::filesystem::is_directory(base, ec)) base = std::filesystem::temp_directory_path(ec);
        std::string pattern = (base / "tilestack-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(Folder(), ignored);
        });
        return new std::filesystem::path(pattern);
    }
};
