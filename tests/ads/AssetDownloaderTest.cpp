/*
 * Drives the downloader frame by frame against a loopback HTTP server and checks what it hands
 * out, what it leaves in the cache folder and what it logs. A request goes into the queue of its
 * kind, file or text, waits its delay in game time and is fetched on a worker thread; its callback
 * runs only on success. The tests therefore step frames until the downloader is idle and compare
 * the recorded callbacks, where a missing entry means failure. Short transfer limits are set
 * before each test so that stalled answers end quickly.
 */
#include "ads/AssetDownloader.h"

#include <SDL.h>
#include <SDL_image.h>
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "base/Utils.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/io/WebRequest.h"
#include "support/HttpTestServer.h"
#include "support/TestEnvironment.h"

namespace fs = std::filesystem;
using Delivery = HttpTestServer::Delivery;
using Reply = HttpTestServer::Reply;

namespace {

// A limit in real time, so that a download that never ends fails the test instead of hanging it.
constexpr auto kWallLimit = std::chrono::seconds(60);
// Short enough to keep the stall cases quick, long enough for a loopback transfer of a few MiB.
constexpr double kTestTransferSeconds = 1.0;
// The length of one stepped frame in game time, used for the bounds in the delay test.
constexpr double kFrame = 1.0 / 60.0;

// Encodes a plain picture in memory, so the tests need no image files. The 1 MiB buffer is ample
// for the small sizes asked for here.
std::string Png(int width, int height) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 200, 40, 40, 255));
    std::vector<char> buffer(1 << 20);
    SDL_RWops* rw = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
    // The last argument, 0, leaves the stream open, because its position is needed next: it is the
    // size of the encoded picture. Only that many bytes are returned, not the whole buffer.
    IMG_SavePNG_RW(surface, rw, 0);
    auto size = static_cast<size_t>(SDL_RWtell(rw));
    SDL_RWclose(rw);
    SDL_FreeSurface(surface);
    return std::string(buffer.data(), size);
}

// A file that cannot be opened reads as an empty string, so comparing with real content fails as
// it should.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Binding with port 0 lets the system pick a free port, which getsockname then reports. The socket
// never listens and is closed again, so connecting to that port is refused.
int ClosedPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

class AssetDownloaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        downloader = AssetDownloader::Instance();
        ASSERT_NE(downloader, nullptr);
        // Set before any request is made, since the stalled and slow answers end only through
        // these limits.
        downloader->SetTimeouts(kTestTransferSeconds, kTestTransferSeconds);
    }

    // Runs frames until `done` holds, giving the fetches on the worker threads real time between them.
    bool RunUntil(const std::function<bool()>& done, const std::function<void()>& afterFrame = {}) {
        auto deadline = std::chrono::steady_clock::now() + kWallLimit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            env.StepFrames(1);
            if (afterFrame) afterFrame();
            // Stepped frames cost almost no real time, while a fetch needs some. Sleeping only
            // while one is pending lets the worker get on without slowing the frames that merely
            // wait out a delay.
            if (engine::WebRequest::PendingCount() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    bool RunUntilIdle() { return RunUntil([this] { return downloader->IsIdle(); }); }

    // Records each callback as "<name>:<argument>".
    AssetDownloader::Callback Record(const std::string& name) {
        // The callback writes into the fixture, so order and number of the calls can be compared
        // in one go.
        return [this, name](const std::string& value) { calls.push_back(name + ":" + value); };
    }

    std::vector<std::string> CacheEntries() const {
        std::vector<std::string> names;
        std::error_code ec;
        // With the error code given, a folder that does not exist yields no entries instead of an
        // exception.
        for (const auto& entry : fs::directory_iterator(env.dataDir() / "cache", ec))
            names.push_back(entry.path().filename().string());
        return names;
    }

    // Declared first, so the environment is up before the log capture starts and is taken down
    // after it.
    TestEnvironment env;
    engine::LogCapture log;
    AssetDownloader* downloader = nullptr;
    std::vector<std::string> calls;
};

// Three requests for one address become two transfers: the icon and the picture are both files and
// share one, while the text has its own. The single log line stands for the merged second request.
TEST_F(AssetDownloaderTest, RequestsOfOneKindMergeAndTheOtherKindQueuesApart) {
    const std::string png = Png(16, 16);
    HttpTestServer server({{"/icon.png", {200, png, {{"Content-MD5", HttpTestServer::ContentMd5(png)}}, false}}});
    const std::string url = server.Url("/icon.png");
    const std::string path = (env.dataDir() / "cache" / Utils::Md5Sum(url)).string();

    downloader->DownloadFile(url, AssetDownloader::kIcon, Record("a"));
    downloader->DownloadFile(url, AssetDownloader::kPicture, Record("b"));
    downloader->DownloadContent(url, AssetDownloader::kCatalogue, Record("text"));
    EXPECT_TRUE(downloader->IsTaskExisted(Utils::Md5Sum(url)));
    EXPECT_EQ(log.Count("AssetDownloader Task already existed, url: " + url), 1u);
    ASSERT_TRUE(RunUntilIdle());

    EXPECT_EQ(server.Hits("/icon.png"), 2);  // once as a file, once as a text
    EXPECT_EQ(calls, (std::vector<std::string>{"a:" + path, "b:" + path, "text:" + png}));
    EXPECT_EQ(ReadFile(path), png);
    // The cached name is the MD5 of the address, so the path worked out above must match the one
    // looked up and the one handed to both callbacks.
    EXPECT_EQ(downloader->GetCachedAssetFilePath(url), path);
    EXPECT_TRUE(downloader->IsAssetCached(url));
    EXPECT_FALSE(downloader->IsTaskExisted(Utils::Md5Sum(url)));
    EXPECT_EQ(downloader->GetCachedAssetFilePath(server.Url("/other.png")), "");
}

// Merging applies only to tasks still under way. A finished task must not swallow a new request
// for the same address, not even one made from its own callback.
TEST_F(AssetDownloaderTest, ARequestAfterCompletionIsANewTask) {
    const std::string png = Png(8, 8);
    HttpTestServer server({{"/conf", {200, "{\"show\":\"true\"}", {}, false}}, {"/pic.png", {200, png, {}, false}}});
    const std::string conf = server.Url("/conf");
    // Asked again from inside the first callback, while the finished task is being wound up.
    downloader->DownloadContent(conf, AssetDownloader::kCatalogue, [&](const std::string& text) {
        calls.push_back("first:" + text);
        // If the finished task still counted as existing here, this request would be merged into
        // it and "second" would never be recorded.
        downloader->DownloadContent(conf, AssetDownloader::kCatalogue, Record("second"));
    });
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(server.Hits("/conf"), 2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first:{\"show\":\"true\"}", "second:{\"show\":\"true\"}"}));

    // Downloading does not look at the cache; the loaders ask it first.
    for (int i = 0; i < 2; ++i) {
        downloader->DownloadFile(server.Url("/pic.png"), AssetDownloader::kIcon, Record("pic"));
        ASSERT_TRUE(RunUntilIdle());
    }
    EXPECT_EQ(server.Hits("/pic.png"), 2);
    // No request was merged, so each of the two hits above comes from a task of its own.
    EXPECT_EQ(log.Count("AssetDownloader Task already existed"), 0u);
}

// A filter check gets one attempt and three more after failures. Both requests are of the same
// kind, so the second has to wait until the first has given up.
TEST_F(AssetDownloaderTest, ARefusedTextRequestMakesFourAttemptsThenTheNextTaskRuns) {
    HttpTestServer server({{"/filter", {200, "ok", {}, false}}});
    const std::string refused = "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/conf";
    const std::string failure = "AssetDownloader attempt failed, url: " + refused;
    size_t failuresBeforeNext = 0;
    downloader->DownloadContent(refused, AssetDownloader::kFilterCheck, Record("refused"));
    downloader->DownloadContent(server.Url("/filter"), AssetDownloader::kFilterCheck, [&](const std::string& text) {
        // Reads the count at the moment the next task succeeds. Four at that point proves that the
        // attempts were all made before it, not merely by the end.
        failuresBeforeNext = log.Count(failure);
        calls.push_back("next:" + text);
    });
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(log.Count(failure), 4u);
    EXPECT_EQ(failuresBeforeNext, 4u);
    // Giving up calls no callback; the log line below is the only sign of it.
    EXPECT_EQ(calls, (std::vector<std::string>{"next:ok"}));
    EXPECT_EQ(log.Count("AssetDownloader gave up on " + refused), 1u);
}

// Measures the wait before the first attempt and before the retry, for no delay, a short one and a
// long one.
TEST_F(AssetDownloaderTest, EachAttemptWaitsItsDelayInGameTime) {
    HttpTestServer server({});  // every path answers 404
    env.StepFrames(1);          // the first frame of a run advances no time
    for (float delay : {0.0f, 0.2f, 2.5f}) {
        SCOPED_TRACE(delay);
        // One retry makes two attempts, and so two gaps to measure.
        downloader->DownloadFile(server.Url("/missing.png"), AssetDownloader::Policy{delay, 1}, Record("never"));
        // Time passing outside the game sends nothing.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_EQ(engine::WebRequest::PendingCount(), 0u);

        // Game time from the request, then from each failed attempt, to the next send.
        std::vector<double> gaps;
        double since = engine::Time::time();
        bool waiting = true;
        // The second function runs after each frame and follows the change between waiting and
        // sending. A request that appears closes a gap; one that disappears has failed and starts
        // the next gap at the current game time.
        ASSERT_TRUE(RunUntil([this] { return downloader->IsIdle(); }, [&] {
            bool sent = engine::WebRequest::PendingCount() > 0;
            if (waiting && sent) gaps.push_back(engine::Time::time() - since);
            if (!waiting && !sent) since = engine::Time::time();
            waiting = !sent;
        }));
        ASSERT_EQ(gaps.size(), 2u);
        for (double gap : gaps) {
            // Sending happens on a frame, so a gap is never shorter than one frame and is at most
            // one frame longer than the delay. With a delay of 0 both bounds are 1/60 s; with 0.2
            // s the gap lies between 0.2 and about 0.217 s. The small margin absorbs rounding.
            EXPECT_GE(gap, std::max<double>(delay, kFrame) - 1e-6);
            EXPECT_LE(gap, delay + kFrame + 1e-6);
        }
    }
    EXPECT_TRUE(calls.empty());
}

// One kind of bad answer. With retry at 1 the address is tried twice and the logged line must
// appear twice; with 0 it is tried once.
struct Fault {
    const char* name;
    Reply reply;
    int retry;
    std::string logged;  // a line that each attempt (or the one attempt) writes
    // Set when the request goes to a closed port; the reply is then unused and no hits are
    // counted.
    bool unreachable = false;
};

// Queues each bad answer just ahead of a good one. The bad one must leave no file and call nothing
// back, and the good one must still arrive.
TEST_F(AssetDownloaderTest, NoFaultyAnswerReachesTheCacheAndTheQueueGoesOn) {
    const std::string png = Png(32, 32);
    std::string corrupt = png;
    // A PNG starts with an 8-byte signature and a 25-byte IHDR chunk, and the length and type of
    // the next chunk end at byte 41. The last 12 bytes are the IEND chunk. Only what lies between
    // is overwritten, so the picture still looks like a PNG of valid size and fails in decoding.
    for (size_t i = 41; i < corrupt.size() - 12; ++i) corrupt[i] = '\x5a';  // IHDR intact, pixel data broken
    // The log shows the first 200 characters of a body and escapes control characters. The two
    // lines with their control characters take 12, which leaves 188 of the 300 x before the dots.
    const std::string controlled = "line1\nline2\x01" + std::string(300, 'x');
    // One byte over the limit, the smallest body that must be refused. It is sent both plainly and
    // chunked, where no length is announced and the limit has to be noticed while reading.
    const std::string huge(AssetDownloader::kMaxPictureBytes + 1, 'x');
    const std::vector<Fault> faults = {
        {"404", {404, "gone", {}, false}, 1,
         "Request finished Successfully, but the server sent an error. Status Code: 404-Not Found Message: gone"},
        {"500", {500, controlled, {}, false}, 1,
         "Request finished Successfully, but the server sent an error. Status Code: 500-Internal Server Error "
         "Message: line1\\x0aline2\\x01" + std::string(188, 'x') + "..."},
        {"unreachable", {}, 1, "AssetDownloader attempt failed", true},
        {"stall", {200, png, {}, true}, 0, "AssetDownloader attempt failed"},
        {"drip", {200, png, {}, false, Delivery::Drip, 50}, 0, "AssetDownloader attempt failed"},
        {"huge", {200, huge, {}, false}, 0, "error: Response larger than 4194304 bytes"},
        {"huge-chunked", {200, huge, {}, false, Delivery::Chunked}, 0, "error: Response larger than 4194304 bytes"},
        {"truncated", {200, png, {}, false, Delivery::Truncated}, 0, "AssetDownloader attempt failed"},
        {"wrong-md5", {200, png, {{"Content-MD5", HttpTestServer::ContentMd5("another body")}}, false}, 0,
         "does not match its Content-MD5"},
        {"empty", {200, "", {}, false}, 0, "the body is empty"},
        {"not-modified-uncached", {304, "", {}, false}, 0, "the body is empty"},
        {"not-a-picture", {200, "<html>hello</html>", {}, false}, 0, "not a PNG or JPEG picture"},
        {"undecodable", {200, corrupt, {}, false}, 0, "the picture does not decode"},
        {"too-wide", {200, Png(2049, 1), {}, false}, 0, "2049 x 1 pixels, more than 2048 a side"},
    };
    std::map<std::string, Reply> routes;
    for (const Fault& fault : faults) {
        routes[std::string("/fault/") + fault.name] = fault.reply;
        routes[std::string("/good/") + fault.name] = {200, png, {}, false};
    }
    HttpTestServer server(routes);
    const std::string unreachable = "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/fault";

    // The cache is not emptied between the cases, so this set grows by one good file each time.
    std::set<std::string> goodFiles;
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.name);
        const std::string faultPath = std::string("/fault/") + fault.name;
        const std::string faultUrl = fault.unreachable ? unreachable : server.Url(faultPath);
        const std::string goodUrl = server.Url(std::string("/good/") + fault.name);
        // Log and calls start empty for each case, since several cases expect the same line.
        log.Clear();
        calls.clear();
        downloader->DownloadFile(faultUrl, AssetDownloader::Policy{0, fault.retry}, Record("fault"));
        downloader->DownloadFile(goodUrl, AssetDownloader::kIcon, Record("good"));
        ASSERT_TRUE(RunUntilIdle());

        if (!fault.unreachable) {
            EXPECT_EQ(server.Hits(faultPath), fault.retry + 1);
        }
        EXPECT_EQ(log.Count(fault.logged), static_cast<size_t>(fault.retry + 1));
        EXPECT_FALSE(downloader->IsAssetCached(faultUrl));
        EXPECT_EQ(calls, (std::vector<std::string>{"good:" + AssetDownloader::CacheFilePath(goodUrl)}));
        goodFiles.insert(Utils::Md5Sum(goodUrl));
        auto entries = CacheEntries();
        // Comparing the whole folder also catches a partly written file left under some other
        // name.
        EXPECT_EQ(std::set<std::string>(entries.begin(), entries.end()), goodFiles);  // no stray temporary file
    }
}

// A picture that cannot be written is retried like a failed transfer, and its callback never gets
// a path to a file that is not there.
TEST_F(AssetDownloaderTest, AFailedWriteIsAFailedAttemptAndHandsOutNoPath) {
    const std::string png = Png(16, 16);
    HttpTestServer server({{"/pic.png", {200, png, {}, false}}, {"/conf", {200, "{}", {}, false}}});
    const std::string url = server.Url("/pic.png");
    // The cache folder cannot be made: a file is in its way, as good as a full disk for the writer.
    std::ofstream(env.dataDir() / "cache") << "in the way";

    downloader->DownloadFile(url, AssetDownloader::kIcon, Record("pic"));
    downloader->DownloadContent(server.Url("/conf"), AssetDownloader::kCatalogue, Record("conf"));
    ASSERT_TRUE(RunUntilIdle());
    // An icon gets two attempts. The transfer itself succeeds both times, so the second hit comes
    // from the failed write alone.
    EXPECT_EQ(server.Hits("/pic.png"), 2);
    EXPECT_EQ(log.Count("AssetDownloader could not store " + url), 2u);
    // The text still arrives, because it is handed over directly and needs no cache folder.
    EXPECT_EQ(calls, (std::vector<std::string>{"conf:{}"}));
    EXPECT_FALSE(downloader->IsAssetCached(url));

    // With the obstacle gone the same downloader recovers: it makes the folder itself and stores
    // the picture.
    fs::remove(env.dataDir() / "cache");
    downloader->DownloadFile(url, AssetDownloader::kIcon, Record("pic"));
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(ReadFile(downloader->GetCachedAssetFilePath(url)), png);
}

// A 304 answer has no body. With a file already cached for the address it counts as success; the
// earlier case without one is refused as empty.
TEST_F(AssetDownloaderTest, NotModifiedHandsOutTheFileAlreadyCached) {
    HttpTestServer server({{"/pic.png", {304, "", {}, false}}});
    const std::string url = server.Url("/pic.png");
    const std::string cached = Png(4, 4);
    fs::create_directories(env.dataDir() / "cache");
    // Puts the file where the downloader looks for this address, as if an earlier run had fetched
    // it.
    std::ofstream(AssetDownloader::CacheFilePath(url), std::ios::binary) << cached;

    downloader->DownloadFile(url, AssetDownloader::kIcon, Record("pic"));
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(calls, (std::vector<std::string>{"pic:" + AssetDownloader::CacheFilePath(url)}));
    EXPECT_EQ(ReadFile(AssetDownloader::CacheFilePath(url)), cached);
}

// Tries other schemes, a missing scheme, a missing host, and a space and a control character that
// would need escaping.
TEST_F(AssetDownloaderTest, OnlyHttpAndHttpsAddressesAreQueued) {
    HttpTestServer server({{"/conf", {200, "yes", {}, false}}});
    for (const std::string url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "", "127.0.0.1/conf",
                                  "javascript:alert(1)", "http://", "https:///conf", "http://127.0.0.1/a b",
                                  "http://127.0.0.1/\x01"}) {
        SCOPED_TRACE(url);
        log.Clear();
        downloader->DownloadContent(url, AssetDownloader::kCatalogue, Record("refused"));
        EXPECT_EQ(log.Count("AssetDownloader refused the address (http or https only, with nothing to escape): "), 1u);
        EXPECT_FALSE(downloader->IsTaskExisted(Utils::Md5Sum(url)));
        // Checked without running a frame: a refused address is turned away in the call and never
        // enters a queue.
        EXPECT_TRUE(downloader->IsIdle());
    }
    // The log still holds the last address of the loop, because it is cleared only at the start of
    // each round. The control character must appear there in escaped form.
    EXPECT_TRUE(log.Contains("http://127.0.0.1/\\x01"));

    std::string upper = server.Url("/conf");
    // The scheme of an address is not case-sensitive, so capitals must be accepted.
    upper.replace(0, 4, "HTTP");
    downloader->DownloadContent(upper, AssetDownloader::kCatalogue, Record("upper"));
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(calls, (std::vector<std::string>{"upper:yes"}));
}

}  // namespace

TEST_F(AssetDownloaderTest, TheCacheIsThePlayersAloneWhateverTheUmask) {
    HttpTestServer server({{"/pic.png", {200, Png(4, 4), {}, false}}});
    const std::string url = server.Url("/pic.png");
    const mode_t before = ::umask(0);   // the most open umask: every bit the game asks for is kept
    downloader->DownloadFile(url, AssetDownloader::kIcon, Record("pic"));
    // The result is kept and checked only after the umask is restored. The umask belongs to the
    // whole process, and an ASSERT failing here would return with it still open for the later
    // tests.
    const bool idle = RunUntilIdle();
    ::umask(before);
    ASSERT_TRUE(idle);
    ASSERT_EQ(calls, (std::vector<std::string>{"pic:" + AssetDownloader::CacheFilePath(url)}));
    struct stat file {}, folder {};
    ASSERT_EQ(::stat(AssetDownloader::CacheFilePath(url).c_str(), &file), 0);
    ASSERT_EQ(::stat((env.dataDir() / "cache").c_str(), &folder), 0);
    // The mask drops the file type and keeps the permission bits. With a umask of 0 these are
    // exactly the bits the game set: read and write for the owner on the file, plus search on the
    // folder.
    EXPECT_EQ(file.st_mode & 0777, 0600u);
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
}
