/*
 * Reads whole files under a size limit and writes them by appending or by replacement, creating
 * folders on the way. Append and Replace both take a descriptor from OpenForWriting, pass it to
 * WriteFully and close it themselves. Failures come back as the return value, with a reason in
 * `why` when the caller gave one.
 */
#include "engine/core/DataFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace engine {

namespace {
constexpr mode_t kFileMode = 0600;
constexpr mode_t kFolderMode = 0700;

// `noFollow`: the file was opened with O_NOFOLLOW, which reports a link in the way as ELOOP, and the
// system's text would hide that. Without it ELOOP is what it says: a loop of links.
std::string SystemText(int error, bool noFollow = true) {
    return noFollow && error == ELOOP ? "it is a symbolic link" : std::strerror(error);
}

void Set(std::string* why, const std::string& text) {
    if (why) *why = text;
}

}  // namespace

DataFile::Read DataFile::ReadAll(const std::filesystem::path& file, std::string& text, std::string* why,
                                 std::size_t limit) {
    text.clear();
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT) return Read::kMissing;
        Set(why, "it cannot be opened: " + SystemText(error, false));
        return Read::kRefused;
    }
    // The check is made on the open descriptor, not the path, so it describes the very file that
    // will be read even if the path is replaced meanwhile.
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        Set(why, "it is not a regular file");
        return Read::kRefused;
    }
    std::vector<char> buffer(64 * 1024);
    for (;;) {
        // One byte past the limit tells a full file from an oversized one. With limit 10, a
        // 10-byte file leaves room 1 and the next read returns 0, the end; an 11-byte file reaches
        // size 11 and is refused. Room never drops to 0 here, which would look like the end of the
        // file.
        const size_t room = limit + 1 - text.size();
        const ssize_t n = ::read(fd, buffer.data(), std::min(buffer.size(), room));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // Saved first, since close may overwrite errno.
            const int error = errno;
            ::close(fd);
            text.clear();
            Set(why, "it cannot be read: " + SystemText(error, false));
            return Read::kRefused;
        }
        if (n == 0) break;
        text.append(buffer.data(), static_cast<size_t>(n));
        if (text.size() > limit) {
            ::close(fd);
            text.clear();
            Set(why, "it is larger than " + std::to_string(limit) + " bytes");
            return Read::kRefused;
        }
    }
    ::close(fd);
    return Read::kRead;
}

int DataFile::OpenForWriting(const std::filesystem::path& file, int flags, std::string* why) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | flags, kFileMode);
    if (fd < 0) {
        Set(why, SystemText(errno));
        return -1;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        Set(why, "it is not a regular file");
        return -1;
    }
    // Whatever the umask took, and whatever an older version left: the player's alone.
    if ((info.st_mode & 0777) != kFileMode) ::fchmod(fd, kFileMode);
    return fd;
}

bool DataFile::Append(const std::filesystem::path& file, std::string_view text, std::string* why) {
    const int fd = OpenForWriting(file, O_APPEND, why);
    if (fd < 0) return false;
    const bool ok = WriteFully(fd, text);
    if (!ok) Set(why, SystemText(errno));
    // Close stands first so that it runs even after a failed write; with the operands swapped, the
    // descriptor would leak.
    return ::close(fd) == 0 && ok;
}

bool DataFile::Replace(const std::filesystem::path& file, std::string_view text, std::string* why) {
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    // Truncation drops whatever an interrupted earlier run left under the temporary name.
    const int fd = OpenForWriting(temporary, O_TRUNC, why);
    if (fd < 0) return false;
    bool ok = WriteFully(fd, text);
    if (!ok) Set(why, SystemText(errno));
    // A close error is reported only if the write succeeded, so `why` keeps the first cause.
    if (::close(fd) != 0 && ok) {
        ok = false;
        Set(why, SystemText(errno));
    }
    if (ok && ::rename(temporary.c_str(), file.c_str()) != 0) {
        ok = false;
        Set(why, SystemText(errno));
    }
    if (!ok) ::unlink(temporary.c_str());
    return ok;
}

bool DataFile::MakeFolder(const std::filesystem::path& folder, std::string* why) {
    std::error_code ec;
    if (std::filesystem::is_directory(folder, ec)) return true;
    // Parents come first: for a/b/c with only a present, b is made, then c. The recursion ends at
    // an existing folder, or at a path with no parent or that is its own parent.
    if (folder.has_parent_path() && folder.parent_path() != folder && !MakeFolder(folder.parent_path(), why))
        return false;
    if (::mkdir(folder.c_str(), kFolderMode) != 0) {
        // The folder may have appeared since the check above, or the path ends in a slash: for
        // "data/" the recursion has already made "data".
        if (errno == EEXIST && std::filesystem::is_directory(folder, ec)) return true;
        Set(why, "cannot make " + folder.string() + ": " + SystemText(errno));
        return false;
    }
    // Whatever the umask: the folder that holds the player's records is the player's alone.
    ::chmod(folder.c_str(), kFolderMode);
    return true;
}

bool DataFile::WriteFully(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        // After a short write the loop goes on with the rest: 4 of 10 bytes taken leaves 6.
        text.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

}  // namespace engine
