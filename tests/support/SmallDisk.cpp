/*
 * A disk of known size is made by mounting a tmpfs on a fresh folder, and the rest works on that
 * mount. The constructor stops at the first failing step with a reason, leaving mounted_ false,
 * which Fill and the destructor test. Fill and Free share one filler file, so they can alternate.
 */
#include "support/SmallDisk.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

SmallDisk::SmallDisk(std::size_t bytes) {
    // mkdtemp writes the chosen name over the X's in place, so pattern holds the real folder
    // afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "tilestack-disk-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        skipReason_ = std::string("cannot make a folder for a small disk: ") + std::strerror(errno);
        return;
    }
    path_ = pattern;
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0777";
    if (mount("tilestack-test", path_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
        skipReason_ = std::string("this machine does not let the test mount a small tmpfs (") +
                      std::strerror(errno) + "), so a full disk cannot be made";
        return;
    }
    mounted_ = true;
    filler_ = path_ / "filler";
}

SmallDisk::~SmallDisk() {
    // Unmounting comes first, since a mount point cannot be removed. MNT_DETACH works even while a
    // file on it is still open.
    if (mounted_) umount2(path_.c_str(), MNT_DETACH);
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

std::size_t SmallDisk::Fill(std::size_t leave) {
    if (!mounted_) return 0;
    int fd = ::open(filler_.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd < 0) return FreeBytes();
    std::vector<char> block(64 * 1024, 'f');
    // A refused write halves the piece, from 65536 down to 512, and the next halving to 256 ends
    // the loop.
    for (std::size_t size = block.size(); size >= 512;) {
        ssize_t n = ::write(fd, block.data(), size);
        if (n <= 0) size /= 2;   // nearly full: smaller pieces fill the last pages
    }
    if (leave > 0) {
        off_t end = ::lseek(fd, 0, SEEK_END);
        // With end 1000000 and leave 4096 the filler is cut to 995904; a leave beyond its length
        // empties it.
        off_t keep = end > static_cast<off_t>(leave) ? end - static_cast<off_t>(leave) : 0;
        (void)!::ftruncate(fd, keep);
    }
    ::close(fd);
    return FreeBytes();
}

void SmallDisk::Free() {
    std::error_code ec;
    std::filesystem::remove(filler_, ec);
}

std::size_t SmallDisk::FreeBytes() const {
    struct statvfs stats {};
    if (statvfs(path_.c_str(), &stats) != 0) return 0;
    return static_cast<std::size_t>(stats.f_bavail) * stats.f_frsize;
}
