#pragma once
// A word for the commands the tests hand to a shell (std::system, popen): the checkout, the build and
// the temporary folder may hold spaces or quotes.
#include <string>
#include <string_view>

inline std::string ShellQuoted(std::string_view text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}
