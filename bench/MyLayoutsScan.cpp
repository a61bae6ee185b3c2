// Time and peak memory of the game given a folder crowded with small map files: each file (about 8.6 KB)
// holds 100 maps of one 30 x 30 block (900 tiles), inside every per-file bound. Makes the folder, then
// runs the real binary headless three ways and prints the wall time and the peak resident memory
// (ru_maxrss of the child) of each:
//
//   empty      no layout anywhere: what the game costs by itself
//   open       `--open FOLDER --frames 60`: the folder's first layout on the board
//   list       the folder as DATA/layouts, My layouts opened twice through a script
//
//   build/bench/bench_MyLayoutsScan [--binary build/tilestack] [--files 1000] [--keep DIR]
//
// Not a test: run it by hand before and after a change to the layout library.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

constexpr int kMapsPerFile = 100;
constexpr int kBlockSide = 30;   // tiles

// One map file of kMapsPerFile maps, each a kBlockSide x kBlockSide block on layer 0.
void WriteMapFile(const fs::path& file) {
    std::ofstream out(file, std::ios::binary);
    out << "<mahjongg>\n";
    for (int m = 0; m < kMapsPerFile; ++m)
        out << "<map name=\"Block\" scorename=\"b" << m << "\"><block left=\"0\" right=\""
            << kBlockSide - 1 << "\" top=\"0\" bottom=\"" << kBlockSide - 1 << "\"/></map>\n";
    out << "</mahjongg>\n";
}

void MakeFolder(const fs::path& folder, int files) {
    fs::create_directories(folder);
    char name[32];
    for (int i = 0; i < files; ++i) {
        std::snprintf(name, sizeof name, "crowd%04d.map", i);
        WriteMapFile(folder / name);
    }
}

struct Run {
    double seconds = 0;
    long maxRssKiB = 0;
    int status = -1;
};

Run Start(const std::vector<std::string>& args, const fs::path& output) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::fflush(stdout);
    const auto started = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::FILE* out = std::freopen(output.c_str(), "w", stdout);
        if (out) ::dup2(::fileno(stdout), 2);
        ::setenv("XDG_DATA_DIRS", "/nonexistent", 1);   // the peers' installed layouts stay out
        ::execv(argv[0], argv.data());
        std::_Exit(127);
    }
    Run run;
    struct rusage usage {};
    ::wait4(pid, &run.status, 0, &usage);
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    run.maxRssKiB = usage.ru_maxrss;
    return run;
}

void Print(const char* what, const Run& run) {
    std::printf("%-6s %7.2f s  %8.1f MB peak  (exit %d)\n", what, run.seconds, run.maxRssKiB / 1024.0,
                WIFEXITED(run.status) ? WEXITSTATUS(run.status) : -1);
}
}  // namespace

int main(int argc, char** argv) {
    std::string binary = "build/tilestack";
    int files = 1000;
    std::string keep;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--binary") binary = argv[i + 1];
        else if (option == "--files") files = std::atoi(argv[i + 1]);
        else if (option == "--keep") keep = argv[i + 1];
        else {
            std::fprintf(stderr, "bench_MyLayoutsScan: unknown option %s\n", option.c_str());
            return 2;
        }
    }
    if (::access(binary.c_str(), X_OK) != 0) {
        std::fprintf(stderr, "bench_MyLayoutsScan: no game at %s (build it first)\n", binary.c_str());
        return 2;
    }
    binary = fs::absolute(binary).string();
    const fs::path work = keep.empty() ? fs::temp_directory_path() / ("tilestack-scan-bench-" + std::to_string(::getpid()))
                                       : fs::path(keep);
    fs::remove_all(work);
    const fs::path crowd = work / "crowd";
    MakeFolder(crowd, files);
    std::printf("%d map files of %ju bytes, %d maps of %d tiles each\n", files,
                static_cast<std::uintmax_t>(fs::file_size(crowd / "crowd0000.map")), kMapsPerFile,
                kBlockSide * kBlockSide);

    const fs::path script = work / "list.script";
    {
        std::ofstream out(script);
        const char* entry = "tap Canvas/UIMenu/Content/Pager/Strip/Page2/MyLayouts";
        out << "wait 1\ntap Canvas/UITipDailyLogin/Panel/OK\nwait 1\ntap Canvas/UIHome/Content/Play\nwait 1\n"
            << entry << "\nwait 1\nback\nwait 1\n" << entry << "\nwait 1\ndump\n";
    }
    const std::vector<std::string> common = {binary, "--headless", "--seed", "1"};
    auto with = [&](std::vector<std::string> extra, const char* data) {
        std::vector<std::string> args = common;
        args.push_back("--data-dir");
        args.push_back((work / data).string());
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    };
    Print("empty", Start(with({"--frames", "60"}, "empty"), work / "empty.log"));
    Print("open", Start(with({"--frames", "60", "--open", crowd.string()}, "open"), work / "open.log"));
    fs::create_directories(work / "list");
    fs::create_directory_symlink(crowd, work / "list/layouts");
    Print("list", Start(with({"--script", script.string()}, "list"), work / "list.log"));
    std::printf("logs in %s\n", keep.empty() ? "(removed)" : work.c_str());
    if (keep.empty()) fs::remove_all(work);
    return 0;
}
