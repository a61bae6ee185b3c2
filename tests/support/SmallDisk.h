#pragma once
// A small disk for one test: a tmpfs of a given size mounted on a fresh temporary folder, so that a test
// can fill it and see what the game does on a full disk. Mounting needs the right to mount (root with
// CAP_SYS_ADMIN); where the machine does not give it, ok() is false and skipReason() says why, for
// GTEST_SKIP. The disk is unmounted and its folder removed when the object goes.
#include <cstddef>
#include <filesystem>
#include <string>

class SmallDisk {
public:
    explicit SmallDisk(std::size_t bytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool ok() const { return mounted_; }
    const std::string& skipReason() const { return skipReason_; }
    const std::filesystem::path& path() const { return path_; }

    // Fills the disk with a filler file until nothing more fits, then gives back about `leave` bytes
    // (whole 4 KiB pages). Returns the bytes left free.
    std::size_t Fill(std::size_t leave = 0);
    // Removes the filler: the space is free again.
    void Free();
    std::size_t FreeBytes() const;

private:
    std::filesystem::path path_;
    std::filesystem::path filler_;
    bool mounted_ = false;
    std::string skipReason_;
};
