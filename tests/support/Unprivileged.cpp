/*
 * Work that must obey file permissions is run in a forked child that gives up root, and its string
 * answer comes back through a pipe. Without root, Run simply calls the work in this process. Under
 * root, whatever the work changes in memory is lost with the child; only files and the answer
 * remain.
 */
#include "support/Unprivileged.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

bool Unprivileged::Become() {
    if (geteuid() != 0) return true;
    // Groups go first and the user last, because after setuid the process no longer has the right
    // to change its groups.
    return setgroups(0, nullptr) == 0 && setgid(kGid) == 0 && setuid(kUid) == 0 && geteuid() == kUid;
}

bool Unprivileged::Possible() {
    static const bool possible = [] {
        if (geteuid() != 0) return true;
        // Dropping root cannot be undone, so it is tried in a child and the result kept for later
        // calls.
        pid_t child = fork();
        if (child == 0) _exit(Become() ? 0 : 1);
        int status = 0;
        waitpid(child, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }();
    return possible;
}

std::string Unprivileged::SkipReason(const std::vector<std::filesystem::path>& paths) {
    if (!Possible()) return "root here cannot become another user, so permissions do not apply";
    for (const std::filesystem::path& path : paths) {
        std::error_code ec;
        const bool folder = std::filesystem::is_directory(path, ec);
        const int mode = folder ? (R_OK | X_OK) : X_OK;
        // A child that could not drop root gives "", which counts as unreachable like "no".
        const std::string answer = Run([&] { return access(path.c_str(), mode) == 0 ? std::string("yes") : std::string("no"); });
        if (answer != "yes")
            return "user " + std::to_string(kUid) + " cannot reach " + path.string() +
                   " (a folder above it is closed to other users), so the game cannot run as that user here";
    }
    return "";
}

std::string Unprivileged::Run(const std::function<std::string()>& work, bool* ok) {
    if (ok) *ok = true;
    if (geteuid() != 0) return work();
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        if (ok) *ok = false;
        return "";
    }
    pid_t child = fork();
    if (child == 0) {
        close(pipeFds[0]);
        if (!Become()) _exit(126);
        std::string answer = work();
        for (size_t done = 0; done < answer.size();) {
            ssize_t n = write(pipeFds[1], answer.data() + done, answer.size() - done);
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
        close(pipeFds[1]);
        // _exit skips the exit handlers and stream buffers copied from the parent, which would
        // otherwise run or be written twice.
        _exit(0);
    }
    // While the parent holds a write end, read would never report the end of the answer.
    close(pipeFds[1]);
    std::string answer;
    char buffer[4096];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) answer.append(buffer, static_cast<size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    // Waiting comes after reading: a child with an answer larger than the pipe holds would block
    // in write and never exit.
    waitpid(child, &status, 0);
    if (ok) *ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return answer;
}

// lchown changes a link itself, not its target, and a path that is a link is not walked.
void Unprivileged::GiveAway(const std::filesystem::path& path) {
    if (geteuid() != 0) return;
    std::error_code ec;
    (void)!lchown(path.c_str(), kUid, kGid);
    if (std::filesystem::is_directory(path, ec) && !std::filesystem::is_symlink(path, ec))
        for (const auto& entry : std::filesystem::recursive_directory_iterator(path, ec))
            (void)!lchown(entry.path().c_str(), kUid, kGid);
}
