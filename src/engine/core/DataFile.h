#pragma once
// Files in the player's data folder, handled so that whatever lies there cannot harm the game. A read
// takes a regular file only, opened without waiting (a FIFO cannot hang the start) and read within a
// limit (a link to /dev/zero cannot fill the memory). A write never follows a symbolic link planted in
// its place (the game would write wherever it points), and what the game makes is the player's alone:
// folders 0700, files 0600, whatever the umask.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class DataFile {
public:
    static constexpr std::size_t kMaxReadBytes = std::size_t{1} << 20;   // 1 MiB: the records are kilobytes

    enum class Read { kRead, kMissing, kRefused };
    // The whole file into `text`. kMissing when nothing is there; kRefused, with `why`, for anything but
    // a regular file of at most `limit` bytes (at most `limit` + 1 bytes are read to tell) or a read error.
    static Read ReadAll(const std::filesystem::path& file, std::string& text, std::string* why = nullptr,
                        std::size_t limit = kMaxReadBytes);

    // A descriptor to write `file` (O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC and `flags`, such as
    // O_APPEND or O_TRUNC), made 0600; -1 with `why` ("it is a symbolic link", the system's text).
    static int OpenForWriting(const std::filesystem::path& file, int flags, std::string* why = nullptr);
    // Writes all of `text` to `fd`, again after an interrupted or short write; false on an error.
    static bool WriteFully(int fd, std::string_view text);
    // Appends `text` (a record or a line); false with `why`.
    static bool Append(const std::filesystem::path& file, std::string_view text, std::string* why = nullptr);
    // Writes `text` into a file beside `file` and renames it over, so that a crash never leaves half a
    // record; false with `why`, and nothing left behind.
    static bool Replace(const std::filesystem::path& file, std::string_view text, std::string* why = nullptr);

    // Makes `folder` and its missing parents; what it makes is 0700 (an existing folder is left as it is).
    static bool MakeFolder(const std::filesystem::path& folder, std::string* why = nullptr);
};

}  // namespace engine
