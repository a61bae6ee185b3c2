/*
 * Starts the game binary with fork and exec, feeds its standard input from a file or a pipe, and
 * gathers its output and exit code. The setup calls return the object so they can be chained, and
 * they must come before Start. Wait closes the input, reads both output pipes to their end and
 * then reaps the child, so input through a pipe has to be written between Start and Wait.
 */
#include "support/GameProcess.h"

#include "support/Unprivileged.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>

GameProcess::GameProcess(std::vector<std::string> args) : args_(std::move(args)) {}

GameProcess& GameProcess::Input(std::string text) {
    input_ = std::move(text);
    return *this;
}

GameProcess& GameProcess::InputPipe() {
    inputPipe_ = true;
    return *this;
}

void GameProcess::WriteInput(const std::string& text) {
    for (size_t done = 0; inFd_ >= 0 && done < text.size();) {
        // A pipe may take only part of the text, so the loop continues from what was accepted. An
        // error, such as the game having closed its end, drops the rest.
        ssize_t n = write(inFd_, text.data() + done, text.size() - done);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
}

void GameProcess::CloseInput() {
    if (inFd_ >= 0) close(inFd_);
    // Makes a second call do nothing; Wait calls this even when the test already has.
    inFd_ = -1;
}

GameProcess& GameProcess::Unprivileged() {
    unprivileged_ = true;
    return *this;
}

void GameProcess::Start() {
    static std::atomic<int> counter{0};
    // The process id and the counter keep the names apart between test processes and between
    // objects in one process.
    inputFile_ = std::filesystem::temp_directory_path() /
                 ("tilestack-process-input-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::ofstream(inputFile_, std::ios::binary) << input_;
    int out[2], err[2], in[2] = {-1, -1};
    // Close-on-exec keeps the original descriptors out of the game, while the dup2 copies stay
    // open. Otherwise the game would hold the write end of its own input pipe and never see the
    // end of input.
    if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) return;
    if (inputPipe_ && pipe2(in, O_CLOEXEC) != 0) return;
    if (inputPipe_) signal(SIGPIPE, SIG_IGN);   // a game that ended early must not end the test
    std::vector<std::string> argv{TILESTACK_BINARY};
    argv.insert(argv.end(), args_.begin(), args_.end());
    std::vector<char*> raw;
    // These pointers refer into argv's strings, so argv must stay unchanged until execv.
    for (auto& arg : argv) raw.push_back(arg.data());
    raw.push_back(nullptr);
    const bool drop = unprivileged_ && geteuid() == 0;
    pid_ = fork();
    if (pid_ == 0) {
        int input = inputPipe_ ? in[0] : ::open(inputFile_.c_str(), O_RDONLY);
        if (input >= 0) dup2(input, 0);
        dup2(out[1], 1);
        dup2(err[1], 2);
        // Done after the input file is opened, so that user needs no access to it. Exit code 126
        // means the switch failed and 127 that the binary could not be run.
        if (drop && !Unprivileged::Become()) _exit(126);
        execv(raw[0], raw.data());
        _exit(127);
    }
    // The parent must give up its write ends, or the reads in Wait would never report end of file.
    close(out[1]);
    close(err[1]);
    if (inputPipe_) {
        close(in[0]);
        inFd_ = in[1];
    }
    outFd_ = out[0];
    errFd_ = err[0];
}

GameProcess::Result GameProcess::Wait(double timeoutSeconds) {
    Result result;
    CloseInput();
    // Covers a failed start and a repeated Wait; the code stays -1.
    if (pid_ <= 0) return result;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    bool killed = false;
    while (outFd_ >= 0 || errFd_ >= 0) {
        // Both pipes are watched together, since a game blocked on a full error pipe would never
        // finish its output. The 100 ms limit on poll lets the deadline be checked while the game
        // is silent.
        pollfd fds[2];
        int n = 0;
        if (outFd_ >= 0) fds[n++] = {outFd_, POLLIN, 0};
        if (errFd_ >= 0) fds[n++] = {errFd_, POLLIN, 0};
        if (poll(fds, n, 100) < 0) break;
        for (int i = 0; i < n; ++i) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buffer[8192];
            ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
            std::string& sink = fds[i].fd == outFd_ ? result.out : result.err;
            if (got > 0) {
                sink.append(buffer, static_cast<size_t>(got));
            } else {
                close(fds[i].fd);
                (fds[i].fd == outFd_ ? outFd_ : errFd_) = -1;
            }
        }
        if (!killed && std::chrono::steady_clock::now() > deadline) {
            // The loop goes on after the kill until both pipes close, so output written before the
            // timeout is still returned.
            kill(pid_, SIGKILL);
            killed = true;
        }
    }
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    std::error_code ec;
    std::filesystem::remove(inputFile_, ec);
    result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

GameProcess::Result GameProcess::Run(double timeoutSeconds) {
    Start();
    return Wait(timeoutSeconds);
}
