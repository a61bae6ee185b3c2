#pragma once
// Runs the real tilestack binary the way a player or a script would, with its standard input given and
// its standard output and error kept apart, optionally as an unprivileged user: root ignores file
// permissions, so a test of a read-only or unreadable save needs another user to mean anything.
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

class GameProcess {
public:
    struct Result {
        int code = -1;        // exit status; -1 when killed or not started
        std::string out;
        std::string err;
    };

    explicit GameProcess(std::vector<std::string> args);
    GameProcess& Input(std::string text);
    // Standard input is a pipe the test writes with WriteInput and ends with CloseInput (instead of Input).
    GameProcess& InputPipe();
    void WriteInput(const std::string& text);
    void CloseInput();
    // Runs as Unprivileged's user when the test runs as root (as itself otherwise).
    GameProcess& Unprivileged();
    // Starts and waits for the end; `timeoutSeconds` later it is killed.
    Result Run(double timeoutSeconds = 120);
    // Starts without waiting: Wait() collects the result.
    void Start();
    Result Wait(double timeoutSeconds = 120);
    pid_t pid() const { return pid_; }

private:
    std::vector<std::string> args_;
    std::string input_;
    bool unprivileged_ = false;
    bool inputPipe_ = false;
    int inFd_ = -1;
    pid_t pid_ = -1;
    int outFd_ = -1, errFd_ = -1;
    std::filesystem::path inputFile_;
};
