/*
 * Runs WebRequest against local peers only: a scripted HTTP server, raw loopback sockets and files
 * in a temporary directory. A request is made with Get, set up, then sent; workers carry it out,
 * and its result shows once it has been dispatched on the calling side, by DispatchCompleted or
 * inside WaitAll. The tests cover how answers and failures map to WebResult, how aborting and
 * quitting end a transfer, and which addresses are refused. Pending and finished requests are
 * counted for the whole process, so each test has to leave none behind.
 */
#include "engine/io/WebRequest.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>

#include "support/HttpTestServer.h"
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>

namespace fs = std::filesystem;
using engine::WebRequest;
using engine::WebResult;

namespace {

// A ceiling for slow machines, not an expected duration: the polling loops leave as soon as the
// state they wait for appears.
constexpr double kGenerousWaitSeconds = 60.0;

// The port stays 0, so the system picks a free one and parallel runs don't collide; PortOf reads
// it back. Returns -1 if bind or listen fails, otherwise the caller closes the socket.
int ListeningSocket(int backlog) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, backlog) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Needs a bound socket. The port comes back in network byte order, hence ntohs.
int PortOf(int fd) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

// Non-blocking, because the handshake with a full listener may never complete and a plain connect
// would hang the test. The outcome of connect is ignored on purpose: starting the attempt is
// enough to take up queue room. The caller closes the socket.
int ConnectNonBlocking(int port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    fcntl(fd, F_SETFL, O_NONBLOCK);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    return fd;
}

using TestServer = HttpTestServer;

class WebRequestTest : public ::testing::Test {
protected:
    // Drains whatever the test left running, since a leftover request would turn up in the next
    // test's PendingCount.
    void TearDown() override {
        WebRequest::WaitAll(kGenerousWaitSeconds);
        EXPECT_EQ(WebRequest::PendingCount(), 0u);
    }
};

// One path on the test server and what the finished request must show. A code of 0 means that no
// HTTP status is reported.
struct HttpCase {
    const char* path;
    WebResult result;
    long code;
    const char* body;
    const char* error;  // nullptr: any non-empty text
};

TEST_F(WebRequestTest, HttpAnswersMapToResults) {
    // The last field of a reply is the stall flag, set for "/stall" in later tests; here each path
    // answers.
    TestServer server({
        {"/hello", {200, "hello world", {}, false}},
        {"/missing", {404, "no such page", {}, false}},
        {"/broken", {500, "oops", {}, false}},
        {"/moved", {302, "", {{"Location", "/hello"}}, false}},
        {"/to-ftp", {302, "", {{"Location", "ftp://127.0.0.1/secret"}}, false}},
        {"/to-file", {302, "", {{"Location", "file:///etc/passwd"}}, false}},
        {"/loop", {302, "", {{"Location", "/loop"}}, false}},
    });
    // A redirect that is followed shows only its end: "/moved" reports 200 and the body of
    // "/hello", not 302. One that leads to ftp or file is a ConnectionError with code 0, so a web
    // server cannot steer a fetch to a local file. The endless loop is given up as a
    // ProtocolError, also with code 0.
    const std::vector<HttpCase> cases = {
        {"/hello", WebResult::Success, 200, "hello world", ""},
        {"/missing", WebResult::ProtocolError, 404, "no such page", "HTTP 404"},
        {"/broken", WebResult::ProtocolError, 500, "oops", "HTTP 500"},
        {"/moved", WebResult::Success, 200, "hello world", ""},
        {"/to-ftp", WebResult::ConnectionError, 0, "", nullptr},
        {"/to-file", WebResult::ConnectionError, 0, "", nullptr},
        {"/loop", WebResult::ProtocolError, 0, "", nullptr},
    };
    // All at once: more requests than workers.
    std::vector<std::shared_ptr<WebRequest>> requests;
    for (const HttpCase& c : cases) {
        requests.push_back(WebRequest::Get(server.Url(c.path)));
        requests.back()->Send();
    }
    WebRequest::WaitAll(kGenerousWaitSeconds);
    // Requests may finish in any order; requests[i] still belongs to cases[i] because both were
    // filled in the same order.
    for (size_t i = 0; i < cases.size(); ++i) {
        const HttpCase& c = cases[i];
        const WebRequest& request = *requests[i];
        SCOPED_TRACE(c.path);
        ASSERT_TRUE(request.isDone());
        EXPECT_EQ(request.result(), c.result);
        EXPECT_EQ(request.responseCode(), c.code);
        EXPECT_EQ(request.text(), c.body);
        if (c.error != nullptr) EXPECT_EQ(request.error(), c.error);
        else EXPECT_FALSE(request.error().empty());
    }
}

TEST_F(WebRequestTest, RefusedConnectionAndTimeoutsAreTold) {
    TestServer server({{"/stall", {200, "late", {}, true}}});
    int closedPort = 0;
    {
        // Binding and then closing yields a port number that nothing listens on, so connecting to
        // it is refused at once.
        int fd = ListeningSocket(1);
        closedPort = PortOf(fd);
        close(fd);
    }
    // A listener that never accepts, with its queue already full: new connections never complete.
    int full = ListeningSocket(0);
    // Linux still queues one connection for a backlog of 0, so a single filler only takes that
    // place; the second makes sure there is no room left.
    std::vector<int> fillers = {ConnectNonBlocking(PortOf(full)), ConnectNonBlocking(PortOf(full))};

    auto refused = WebRequest::Get("http://127.0.0.1:" + std::to_string(closedPort) + "/");
    auto slow = WebRequest::Get(server.Url("/stall"));
    // This server does accept, so the connect phase succeeds and the limit on the whole request
    // runs out: Timeout.
    slow->SetTimeout(0.3);
    auto unreachable = WebRequest::Get("http://127.0.0.1:" + std::to_string(PortOf(full)) + "/");
    // Only the connect limit is shortened here, which is what sets ConnectTimeout apart from the
    // Timeout above.
    unreachable->SetConnectTimeout(0.3);
    for (auto* request : {&refused, &slow, &unreachable}) (*request)->Send();
    WebRequest::WaitAll(kGenerousWaitSeconds);

    EXPECT_EQ(refused->result(), WebResult::ConnectionError);
    EXPECT_EQ(slow->result(), WebResult::Timeout);
    EXPECT_EQ(unreachable->result(), WebResult::ConnectTimeout);
    for (auto* request : {&refused, &slow, &unreachable}) {
        EXPECT_TRUE((*request)->isDone());
        EXPECT_EQ((*request)->responseCode(), 0);
        EXPECT_FALSE((*request)->error().empty());
        EXPECT_TRUE((*request)->bytes().empty());
    }
    for (int fd : fillers) close(fd);
    close(full);
}

TEST_F(WebRequestTest, AbortEndsTheRequestAsAborted) {
    TestServer server({{"/stall", {200, "late", {}, true}}});
    auto inFlight = WebRequest::Get(server.Url("/stall"));
    // 0 switches the time limit off, so nothing but Abort can end this request.
    inFlight->SetTimeout(0);
    inFlight->Send();
    // Once the server has seen the request, the abort is sure to hit a running transfer and not
    // one still waiting for a worker.
    ASSERT_TRUE(server.WaitForHit("/stall"));
    inFlight->Abort();

    // An abort before Send sticks: the later Send must not start a fetch, yet the request still
    // ends as done and Aborted.
    auto neverSent = WebRequest::Get(server.Url("/stall"));
    neverSent->Abort();
    neverSent->Send();

    WebRequest::WaitAll(kGenerousWaitSeconds);
    for (auto* request : {&inFlight, &neverSent}) {
        EXPECT_TRUE((*request)->isDone());
        EXPECT_EQ((*request)->result(), WebResult::Aborted);
        EXPECT_TRUE((*request)->bytes().empty());
    }
}

// Quitting with fetches that never end: a server that answers nothing, one that sends a byte every 50 ms
// for ever, a peer that never even accepts. None of them may hold the quit.
TEST_F(WebRequestTest, QuitEndsStalledAndDrippingFetches) {
    TestServer server({{"/stall", TestServer::Reply::Stalled("late")},
                       {"/drip", TestServer::Reply::Dripped("abcdef", 50)},
                       {"/quick", TestServer::Reply::With(200, "done")}});
    // Nobody calls accept, but the system completes the handshake for queued connections, so the
    // client connects and then waits for an answer.
    int silent = ListeningSocket(4);
    ASSERT_GE(silent, 0);
    std::vector<std::shared_ptr<WebRequest>> endless;
    for (const std::string& url : {server.Url("/stall"), server.Url("/drip"),
                                  "http://127.0.0.1:" + std::to_string(PortOf(silent)) + "/"}) {
        endless.push_back(WebRequest::Get(url));
        endless.back()->SetTimeout(0);
        endless.back()->Send();
    }
    auto quick = WebRequest::Get(server.Url("/quick"));
    quick->Send();
    ASSERT_TRUE(server.WaitForHit("/stall"));
    // Three drips prove that the body is already arriving, so the quit has to break a transfer
    // that keeps making progress, not just an idle one.
    ASSERT_TRUE(server.WaitForDrips("/drip", 3));
    // The quick fetch has finished before the quit, however busy the machine: the quit must keep it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kGenerousWaitSeconds);
    // Dispatches in a loop instead of calling WaitAll, which would also wait for the three endless
    // fetches.
    while (!quick->isDone() && std::chrono::steady_clock::now() < deadline) {
        WebRequest::DispatchCompleted();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(quick->isDone());

    const auto start = std::chrono::steady_clock::now();
    // 0.2 is the quit's budget in seconds. The time measured around it goes to the test report and
    // the output.
    WebRequest::FinishForQuit(0.2);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    RecordProperty("quit_seconds", std::to_string(seconds));
    std::printf("quit with three endless fetches took %.3f s\n", seconds);

    // Aborted, their connections broken: on a busy machine the workers may see it only after the quit's
    // budget, but they do see it (a transfer left running would hold this wait to its end).
    WebRequest::WaitAll(kGenerousWaitSeconds);
    EXPECT_EQ(WebRequest::PendingCount(), 0u);
    for (const auto& request : endless) {
        EXPECT_TRUE(request->isDone()) << request->url();
        EXPECT_EQ(request->result(), WebResult::Aborted) << request->url();
    }
    // The quit aborts what is unfinished and leaves a result that was already delivered as it is.
    EXPECT_EQ(quick->result(), WebResult::Success);
    close(silent);
}

// Adds a fresh temporary directory for each test, for the requests that read files.
class WebRequestFileTest : public WebRequestTest {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X's in place, so it needs a writable string, and dir_ is
        // taken from that string afterwards.
        std::string pattern = (fs::temp_directory_path() / "tilestack-web-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        // The base class waits for pending requests first; removing the directory before that
        // could pull files from under a worker.
        WebRequestTest::TearDown();
        fs::remove_all(dir_);
    }
    fs::path dir_;
};

TEST_F(WebRequestFileTest, ReadsLocalFilesAndReportsMissingOnes) {
    // The length is given because the text holds a NUL at index 8, where a constructor taking only
    // the pointer would stop. 16 covers the 15 characters written and the literal's closing NUL.
    const std::string bytes("\x89PNG\r\n\x1a\n\0\xff data", 16);
    fs::path file = dir_ / "x.png";
    std::ofstream(file, std::ios::binary) << bytes;
    // The path has to start with a slash for the addresses below to have the three and four
    // slashes their names promise.
    ASSERT_EQ(file.string().front(), '/');

    // A plain path put after "file://" as the game does, with what an address may not hold as it is.
    fs::create_directory(dir_ / "Ann Lee #1?");
    // In an address '#' starts a fragment and '?' a query, so reading this one as an ordinary URL
    // would cut the path short; spaces and braces are not allowed there unescaped.
    const fs::path awkward = dir_ / "Ann Lee #1?" / "x {y}.png";
    std::ofstream(awkward, std::ios::binary) << bytes;

    auto threeSlashes = WebRequest::Get("file://" + file.string());
    auto fourSlashes = WebRequest::Get("file:///" + file.string());
    auto awkwardPath = WebRequest::Get("file://" + awkward.string());
    auto missing = WebRequest::Get("file://" + (dir_ / "absent.png").string());
    for (auto* request : {&threeSlashes, &fourSlashes, &awkwardPath, &missing}) (*request)->Send();
    WebRequest::WaitAll(kGenerousWaitSeconds);

    for (auto* request : {&threeSlashes, &fourSlashes, &awkwardPath}) {
        SCOPED_TRACE((*request)->url());
        EXPECT_EQ((*request)->result(), WebResult::Success);
        // A file has no HTTP status, so the code is 0 even on success; callers must go by
        // result().
        EXPECT_EQ((*request)->responseCode(), 0);
        EXPECT_EQ((*request)->error(), "");
        EXPECT_EQ((*request)->text(), bytes);
    }
    EXPECT_EQ(missing->result(), WebResult::ConnectionError);
    EXPECT_FALSE(missing->error().empty());
    EXPECT_TRUE(missing->bytes().empty());
}

// A FIFO nobody writes (curl would wait on it for ever, and the quit with it), an endless device.
TEST_F(WebRequestFileTest, FileAddressesReadRegularFilesOnly) {
    ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0600), 0);
    // The link makes the check look at what the name leads to. Its space shows that the error
    // below quotes the plain path, not an escaped one.
    fs::create_symlink("/dev/zero", dir_ / "ze ro");
    for (const char* name : {"fifo", "ze ro"}) {
        auto request = WebRequest::Get("file://" + (dir_ / name).string());
        request->Send();
        WebRequest::WaitAll(kGenerousWaitSeconds);
        ASSERT_TRUE(request->isDone()) << name;
        EXPECT_EQ(request->result(), WebResult::ConnectionError) << name;
        EXPECT_EQ(request->error(), (dir_ / name).string() + " is not a regular file");
        EXPECT_TRUE(request->bytes().empty());
    }
}

TEST_F(WebRequestTest, OtherSchemesAreRefused) {
    // The empty address and the bare host have no scheme at all and are refused in the same way as
    // a foreign one, through a finished request and not at Get or Send.
    for (const char* url : {"ftp://127.0.0.1/x", "gopher://127.0.0.1/", "javascript:alert(1)", "", "127.0.0.1/x",
                            "data:text/plain,hi"}) {
        SCOPED_TRACE(url);
        auto request = WebRequest::Get(url);
        request->Send();
        WebRequest::WaitAll(kGenerousWaitSeconds);
        EXPECT_EQ(request->result(), WebResult::ConnectionError);
        EXPECT_NE(request->error().find("scheme"), std::string::npos) << request->error();
    }
}

TEST_F(WebRequestFileTest, CompletionReachesTheGameOnlyThroughDispatch) {
    fs::path file = dir_ / "a.txt";
    std::ofstream(file) << "abc";
    auto request = WebRequest::Get("file://" + file.string());
    int calls = 0;
    std::thread::id callbackThread;
    request->OnCompleted([&](WebRequest& done) {
        ++calls;
        callbackThread = std::this_thread::get_id();
        EXPECT_TRUE(done.isDone());
        EXPECT_EQ(done.text(), "abc");
    });
    // InProgress is also the state before Send, so it does not tell whether a request has been
    // sent.
    EXPECT_EQ(request->result(), WebResult::InProgress);
    request->Send();
    request->Send();  // a second send is ignored
    // Two sends, one pending request: otherwise the callback could run twice.
    EXPECT_EQ(WebRequest::PendingCount(), 1u);

    // The worker finishes the local read; nothing visible may change until dispatch.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kGenerousWaitSeconds);
    // FinishedCount sees what the workers have completed but nobody has dispatched. The loop must
    // not dispatch or call WaitAll, as either would publish the result this test wants to find
    // still hidden.
    while (WebRequest::FinishedCount() == 0 && std::chrono::steady_clock::now() < deadline) {
        ASSERT_FALSE(request->isDone());
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(WebRequest::FinishedCount(), 1u);
    EXPECT_FALSE(request->isDone());
    EXPECT_EQ(request->result(), WebResult::InProgress);
    EXPECT_EQ(calls, 0);
    // Finished but not dispatched still counts as pending, so waiting for zero pending also means
    // that the callbacks have run.
    EXPECT_EQ(WebRequest::PendingCount(), 1u);

    WebRequest::DispatchCompleted();
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(calls, 1);
    // The callback runs on the thread that dispatches, never on a worker, which is why it can
    // change calls without a lock.
    EXPECT_EQ(callbackThread, std::this_thread::get_id());
    EXPECT_EQ(WebRequest::PendingCount(), 0u);

    // A completion is delivered once: another dispatch finds nothing, and an abort after the end
    // leaves Success in place.
    WebRequest::DispatchCompleted();
    request->Abort();  // too late to change anything
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(request->result(), WebResult::Success);
}

TEST(WebRequestShutdownTest, ExitWithATransferInFlightIsClean) {
    // The worker threads are running, so the child must start afresh rather than from a bare fork.
    const std::string previousStyle = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // Connects, sends the request and then waits forever for an answer.
            int silent = ListeningSocket(4);
            auto request = WebRequest::Get("http://127.0.0.1:" + std::to_string(PortOf(silent)) + "/");
            request->SetTimeout(0);
            request->Send();
            // The connection waiting to be accepted makes the socket readable: the transfer is in flight.
            pollfd connected = {};
            connected.fd = silent;
            connected.events = POLLIN;
            if (poll(&connected, 1, 60000) != 1) std::exit(3);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, previousStyle);
}

}  // namespace
