#pragma once
// A real HTTP server on 127.0.0.1 for tests (cpp-httplib on a free port, its own thread). Each path
// answers with a fixed reply, optionally never (a stall, released when the server stops), cut short (the
// announced length is the whole body, half of it is sent) or dripped a byte at a time. Unknown paths
// answer 404. The server stops and joins its thread when destroyed.
#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

class HttpTestServer {
public:
    struct Reply {
        int status = 200;
        std::string body;
        std::map<std::string, std::string> headers;
        bool stall = false;
        bool truncate = false;        // announces the whole body, sends half and closes
        int dripMilliseconds = 0;     // above 0: one byte of the body per interval, then the rest forever

        static Reply With(int status, std::string body) {
            Reply r;
            r.status = status;
            r.body = std::move(body);
            return r;
        }
        static Reply Stalled(std::string body) { return Flagged(std::move(body), &Reply::stall); }
        static Reply Truncated(std::string body) { return Flagged(std::move(body), &Reply::truncate); }
        static Reply Dripped(std::string body, int milliseconds) {
            Reply r = With(200, std::move(body));
            r.dripMilliseconds = milliseconds;
            return r;
        }

    private:
        static Reply Flagged(std::string body, bool Reply::*flag) {
            Reply r = With(200, std::move(body));
            r.*flag = true;
            return r;
        }
    };

    explicit HttpTestServer(std::map<std::string, Reply> routes);
    ~HttpTestServer();
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    std::string Url(const std::string& path) const;
    int port() const { return port_; }
    // Blocks until a request for `path` has arrived; false if none within ten seconds.
    bool WaitForHit(const std::string& path);
    int Hits(const std::string& path);
    // The query string of the last request for `path` ("" when none came).
    std::string LastQuery(const std::string& path);

private:
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::condition_variable hitArrived_;
    std::map<std::string, int> hits_;
    std::map<std::string, std::string> queries_;
};
