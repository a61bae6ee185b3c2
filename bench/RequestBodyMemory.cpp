// Peak memory of the game while the remote configuration or the filter check answers with a huge body
// sent in chunks (no length announced beforehand, so only the body limit of the request can stop it).
// Serves the bodies from 127.0.0.1, runs the real binary on the simulated phone once with a small body
// and once with the huge one for each request, and prints the peak resident memory of each run.
//
//   build/bench/bench_RequestBodyMemory [--binary build/tilestack] [--megabytes 100]
//
// Not a test: run it by hand before and after a change to the requests' limits.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>

namespace {
constexpr std::size_t kChunkBytes = 64 * 1024;
constexpr double kRunSeconds = 8;   // real time the game is given to fetch (the check starts after ~1 s)

struct Served {
    std::atomic<std::size_t> sent{0};
    std::atomic<bool> finished{false};
};

// `bytes` of `fill`, chunked.
void ServeChunked(httplib::Server& server, const std::string& path, std::size_t bytes, char fill, Served& served) {
    server.Get(path, [bytes, fill, &served](const httplib::Request&, httplib::Response& response) {
        served.sent = 0;
        served.finished = false;
        auto chunk = std::make_shared<std::string>(kChunkBytes, fill);
        response.set_chunked_content_provider(
            "text/plain",
            [bytes, chunk, &served](std::size_t offset, httplib::DataSink& sink) {
                if (offset >= bytes) {
                    sink.done();
                    return true;
                }
                const std::size_t n = std::min(kChunkBytes, bytes - offset);
                served.sent = offset + n;
                return sink.write(chunk->data(), n);
            },
            [&served](bool) { served.finished = true; });
    });
}

// Runs the game with `args` for kRunSeconds of real time and returns its peak resident memory in KiB.
long PeakKiB(const std::string& binary, const std::vector<std::string>& args) {
    const auto data = std::filesystem::temp_directory_path() / ("tilestack-bench-body-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    int in[2];
    if (::pipe(in) != 0) return -1;
    std::fflush(stdout);   // the child must not print what is buffered here again
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(in[0], 0);
        ::close(in[0]);
        ::close(in[1]);
        // The child's output is not wanted; a failed redirect only lets it through.
        if (!std::freopen("/dev/null", "w", stdout) || !std::freopen("/dev/null", "w", stderr)) {}
        std::vector<std::string> all = {binary, "--headless", "--seed", "1", "--date", "2026-12-23", "--data-dir",
                                        data.string(), "--device", "android-sim", "--script", "-"};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(binary.c_str(), argv.data());
        std::_Exit(127);
    }
    ::close(in[0]);
    // A few game seconds, fed while the fetch runs in real time on the game's worker thread.
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(kRunSeconds);
    while (std::chrono::steady_clock::now() < until) {
        const std::string step = "wait 0.1\n";
        if (::write(in[1], step.data(), step.size()) < 0) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ::close(in[1]);
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    std::filesystem::remove_all(data);
    return usage.ru_maxrss;
}
}  // namespace

int main(int argc, char** argv) {
    std::string binary = "build/tilestack";
    std::size_t megabytes = 100;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--binary") binary = argv[i + 1];
        else if (option == "--megabytes") megabytes = std::stoul(argv[i + 1]);
        else {
            std::fprintf(stderr, "bench_RequestBodyMemory: unknown option %s\n", option.c_str());
            return 2;
        }
    }
    if (::access(binary.c_str(), X_OK) != 0) {
        std::fprintf(stderr, "bench_RequestBodyMemory: no game at %s (build it first)\n", binary.c_str());
        return 2;
    }
    const std::size_t huge = megabytes * 1000 * 1000;
    httplib::Server server;
    Served small, big;
    ServeChunked(server, "/small", 2, '0', small);
    ServeChunked(server, "/huge", huge, '0', big);
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const std::string base = "http://127.0.0.1:" + std::to_string(port);

    // The filter check's address comes from the configuration: a file naming it.
    const auto checkConfig = [&](const std::string& path) {
        const auto file = std::filesystem::temp_directory_path() /
                          ("tilestack-bench-check-" + std::to_string(::getpid()) + path.substr(1) + ".json");
        std::ofstream(file) << R"({"ad_provider":"vg=1","ip_filter":"exe=1;check=)" << base << path << R"("})";
        return file.string();
    };
    struct Run {
        const char* what;
        std::string source;
        Served* served;
    };
    const std::string smallCheck = checkConfig("/small"), hugeCheck = checkConfig("/huge");
    const std::vector<Run> runs = {
        {"remote configuration, 2-byte body", base + "/small", &small},
        {"remote configuration, huge body", base + "/huge", &big},
        {"filter check, 2-byte body", smallCheck, &small},
        {"filter check, huge body", hugeCheck, &big},
    };
    std::printf("chunked body of the huge runs: %zu MB\n", megabytes);
    for (const Run& run : runs) {
        run.served->sent = 0;
        const long kib = PeakKiB(binary, {"--remote-config", run.source});
        std::printf("%-36s peak RSS %7.1f MiB, body bytes sent %zu\n", run.what, kib / 1024.0, run.served->sent.load());
    }
    server.stop();
    thread.join();
    std::filesystem::remove(smallCheck);
    std::filesystem::remove(hugeCheck);
    return 0;
}
