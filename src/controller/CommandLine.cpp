/*
 * Turns the program's arguments into a CommandLine, or into one line of error text. Parse walks
 * the list once with an index that moves past each value taken, and hands whatever it does not
 * know to ParseDeviceOption. Each value is checked as it is read, so the first bad one ends the
 * parse. What depends on several options, namely whether a simulated-device option fits the chosen
 * device, is checked after the walk, so options may come in either order.
 */
#include "controller/CommandLine.h"

#include <cerrno>
#include <cstdlib>
#include <limits>

#include "controller/Autoplay.h"

namespace {
constexpr double kMaxDeviceDelaySeconds = 86400;

// Decimal digits only (no sign, no blanks), up to `max`: the whole unsigned 64-bit range at most.
bool ParseNumber(const std::string& text, std::uint64_t max, std::uint64_t& out) {
    // The largest 64-bit value, 18446744073709551615, has 20 digits, so longer text is refused
    // outright, even when leading zeros make it long.
    if (text.empty() || text.size() > 20) return false;
    // strtoull would itself accept leading blanks and a sign, and turn "-1" into a huge number, so
    // such characters are refused first.
    for (char c : text)
        if (c < '0' || c > '9') return false;
    // strtoull sets errno on overflow but does not clear it on success, so an old ERANGE would
    // refuse a good number. With 99999999999999999999, 20 digits pass the length test and ERANGE
    // catches the overflow.
    errno = 0;
    unsigned long long value = std::strtoull(text.c_str(), nullptr, 10);
    if (errno == ERANGE || value > max) return false;
    out = value;
    return true;
}
}  // namespace

std::string CommandLine::Usage() {
    return "Usage: tilestack [options]\n"
           "  --help               show this help and exit\n"
           "  --version            show the version and exit\n"
           "  --data-dir DIR       where saves and the log live (default $XDG_DATA_HOME/tilestack,\n"
           "                       else ~/.local/share/tilestack)\n"
           "  --seed N             seed the random generator (repeatable deals)\n"
           "  --date YYYY-MM-DD    the local date the game sees\n"
           "  --headless           run without a window (fixed 1/60 s frames)\n"
           "  --verbose            show every log line on standard error, not only warnings and errors\n"
           "  --guide              open the how-to-play guide on the first level, also headless\n"
           "  --frames N           stop after N frames\n"
           "  --size WIDTH HEIGHT  the window's size in pixels (headless: the screenshots' size,\n"
           "                       default 720 x 1280)\n"
           "  --script FILE        run automation commands from FILE ('-' for standard input)\n"
           "  --demo widgets       show the widget gallery instead of the game\n"
           "  --device NAME        'desktop' (default) or 'android-sim', the simulated phone services\n"
           "  --remote-config FILE|URL        (android-sim) the remote parameters, a JSON object\n"
           "  --remote-config-delay SECONDS   (android-sim) game seconds before they are used (default 0)\n"
           "  --sim-ad-delay SECONDS          (android-sim) game seconds until an ad loads (default 1)\n"
           "  --installed-apps FILE           (android-sim) the installed apps, one name a line\n"
           "  --asset-server URL              (android-sim) the promotion asset server's base (http or https)\n"
           "  --assets-dir DIR     read the game's content from DIR (default: assets beside the\n"
           "                       binary, else ../share/tilestack from the binary's folder)\n"
           "  --autoplay LEVELS    play levels with the solver and print one JSON line each: MODE:FIRST-LAST,\n"
           "                       dailyN:FIRST-LAST or all (headless; a temporary data folder by default),\n"
           "                       or file:PATH, the KMahjongg or GNOME Mahjongg layouts of a file or folder\n"
           "  --open FILE          add a KMahjongg .layout or GNOME Mahjongg .map file to the layouts\n"
           "                       (repeatable; a FILE named alone, as a file manager passes it, is the same)\n";
}

namespace {
// Plain decimal notation with at most one point: "1.5", ".5" and "5." pass, while "1.2.3", "1e3",
// "-1" and a lone "." do not. `out` may already be written when the range test fails, so callers
// use it only on true.
bool ParseSeconds(const std::string& text, double& out) {
    if (text.empty() || text.size() > 16) return false;
    size_t dots = 0;
    for (char c : text) {
        if (c == '.')
            ++dots;
        else if (c < '0' || c > '9')
            return false;
    }
    if (dots > 1 || text == ".") return false;
    out = std::strtod(text.c_str(), nullptr);
    return out >= 0 && out <= kMaxDeviceDelaySeconds;
}
}  // namespace

// True means no error, not that the option was known: for an argument it does not handle it
// returns true with `taken` false and leaves `i` alone, and Parse then reports the unknown option.
bool CommandLine::ParseDeviceOption(const std::vector<std::string>& args, size_t& i, CommandLine& cl, bool& taken,
                                    std::string& error) {
    const std::string& arg = args[i];
    taken = arg == "--remote-config" || arg == "--remote-config-delay" || arg == "--sim-ad-delay" ||
            arg == "--installed-apps" || arg == "--asset-server";
    if (!taken) return true;
    if (i + 1 >= args.size()) {
        error = "tilestack: option " + arg + " needs a value";
        return false;
    }
    const std::string& v = args[++i];
    // Noted without looking at the device, since --device may still follow. A later option of this
    // kind overwrites it, so the error in Parse names the last one given.
    cl.deviceSimOption = arg;
    if (arg == "--asset-server") {
        // rfind with position 0 can match only at the start, which makes it a prefix test. It is
        // case-sensitive and looks at nothing after the scheme.
        if (v.rfind("http://", 0) != 0 && v.rfind("https://", 0) != 0) {
            error = "tilestack: bad value for --asset-server: " + v + " (an http or https address)";
            return false;
        }
        cl.assetServer = v;
        return true;
    }
    if (arg == "--remote-config" || arg == "--installed-apps") {
        if (v.empty()) {
            error = "tilestack: bad value for " + arg + ": empty";
            return false;
        }
        (arg == "--remote-config" ? cl.deviceOptions.remoteConfig : cl.deviceOptions.installedApps) = v;
        return true;
    }
    // Only the two delays are left at this point; the text options have returned above.
    double seconds = 0;
    if (!ParseSeconds(v, seconds)) {
        error = "tilestack: bad value for " + arg + ": " + v + " (seconds, 0 to 86400)";
        return false;
    }
    (arg == "--remote-config-delay" ? cl.deviceOptions.remoteConfigDelay : cl.deviceOptions.simAdDelay) = seconds;
    return true;
}

std::string CommandLine::DefaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A variable that is set but empty counts as unset; otherwise the folder would become
    // "/tilestack" at the root.
    if (xdg && *xdg) return std::string(xdg) + "/tilestack";
    const char* home = std::getenv("HOME");
    // With no usable HOME either, the path is relative to the working directory:
    // "./.local/share/tilestack".
    return std::string(home && *home ? home : ".") + "/.local/share/tilestack";
}

std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
    CommandLine cl;
    for (size_t i = 0; i < args.size(); ++i) {
        // A reference to this element of args, so it still names the option in messages after
        // `value` has moved `i` on.
        const std::string& arg = args[i];
        // Takes the next argument whatever it looks like, which lets "--script -" work, but also
        // means that "--data-dir --help" names a folder "--help". At the end of the list it sets
        // the error and returns false.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = "tilestack: option " + arg + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (arg == "--help" || arg == "-h") {
            cl.help = true;
        } else if (arg == "--version") {
            cl.version = true;
        } else if (arg == "--headless") {
            cl.headless = true;
        } else if (arg == "--verbose") {
            cl.verbose = true;
        } else if (arg == "--guide") {
            cl.guide = true;
        } else if (arg == "--data-dir") {
            if (!value(v)) return std::nullopt;
            if (v.empty()) {
                error = "tilestack: bad value for --data-dir: empty";
                return std::nullopt;
            }
            cl.dataDir = v;
        } else if (arg == "--assets-dir") {
            if (!value(v)) return std::nullopt;
            if (v.empty()) {
                error = "tilestack: bad value for --assets-dir: empty";
                return std::nullopt;
            }
            cl.assetsDir = v;
        } else if (arg == "--seed") {
            if (!value(v)) return std::nullopt;
            std::uint64_t n;
            if (!ParseNumber(v, std::numeric_limits<std::uint64_t>::max(), n)) {
                error = "tilestack: bad value for --seed: " + v + " (0 to 18446744073709551615)";
                return std::nullopt;
            }
            cl.seed = n;
        } else if (arg == "--date") {
            if (!value(v)) return std::nullopt;
            cl.date = engine::Date::Parse(v);
            if (!cl.date) {
                error = "tilestack: bad value for --date: " + v + " (expected YYYY-MM-DD)";
                return std::nullopt;
            }
        } else if (arg == "--frames") {
            if (!value(v)) return std::nullopt;
            std::uint64_t n;
            // The cap of one billion is below 2147483647, so the cast to long fits even where long
            // has 32 bits. Zero is accepted and differs from the default -1, which means no limit.
            if (!ParseNumber(v, 1'000'000'000ULL, n)) {
                error = "tilestack: bad value for --frames: " + v;
                return std::nullopt;
            }
            cl.frames = static_cast<long>(n);
        } else if (arg == "--size") {
            std::string h;
            // Two values in a row: "--size 800" alone fills v, then fails on h with the message
            // that a value is needed.
            if (!value(v) || !value(h)) return std::nullopt;
            std::uint64_t w = 0, hh = 0;
            // ParseNumber checks only the upper bound, so zero is refused separately; in
            // CommandLine 0 stands for the default window. "--size 16384 1" is still accepted.
            if (!ParseNumber(v, kMaxSize, w) || !ParseNumber(h, kMaxSize, hh) || w == 0 || hh == 0) {
                error = "tilestack: bad value for --size: " + v + " " + h + " (two numbers of pixels, 1 to " +
                        std::to_string(kMaxSize) + ")";
                return std::nullopt;
            }
            cl.width = static_cast<int>(w);
            cl.height = static_cast<int>(hh);
        } else if (arg == "--script") {
            if (!value(v)) return std::nullopt;
            if (v.empty()) {
                error = "tilestack: bad value for --script: empty";
                return std::nullopt;
            }
            cl.script = v;
        } else if (arg == "--demo") {
            if (!value(v)) return std::nullopt;
            if (v != "widgets") {
                error = "tilestack: bad value for --demo: " + v + " (known: widgets)";
                return std::nullopt;
            }
            cl.demo = v;
        } else if (arg == "--device") {
            if (!value(v)) return std::nullopt;
            if (v != "desktop" && v != "android-sim") {
                error = "tilestack: bad value for --device: " + v + " (known: desktop, android-sim)";
                return std::nullopt;
            }
            cl.device = v;
        } else if (arg == "--autoplay") {
            if (!value(v)) return std::nullopt;
            // Called here only to check the list, so that a bad one fails with the other option
            // errors; its text is what is kept.
            if (!Autoplay::ParseLevels(v, error)) return std::nullopt;
            cl.autoplay = v;
        } else if (arg == "--open") {
            if (!value(v)) return std::nullopt;
            if (v.empty()) {
                error = "tilestack: bad value for --open: empty";
                return std::nullopt;
            }
            // Appended, not replaced: repeated --open options and bare file names build one list
            // in the order given.
            cl.open.push_back(v);
        } else if (!arg.empty() && arg[0] != '-') {
            cl.open.push_back(arg);
        } else {
            bool taken = false;
            // `i` goes in by reference, so after a taken option the loop continues behind its
            // value. An empty argument and a lone "-" also get here, and end as unknown options.
            if (!ParseDeviceOption(args, i, cl, taken, error)) return std::nullopt;
            if (taken) continue;
            error = "tilestack: unknown option " + arg;
            return std::nullopt;
        }
    }
    // `device` itself stays empty when the option was not given; only the device options get the
    // default name filled in.
    cl.deviceOptions.name = cl.device.empty() ? "desktop" : cl.device;
    // Runs after the loop so that "--sim-ad-delay 2 --device android-sim" is as good as the
    // reverse order. Without the simulated device the option is an error, not silently ignored.
    if (!cl.deviceOptions.simulated() && !cl.deviceSimOption.empty()) {
        error = "tilestack: option " + cl.deviceSimOption + " needs --device android-sim";
        return std::nullopt;
    }
    return cl;
}
