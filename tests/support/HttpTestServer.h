#pragma once
// A real HTTP server on 127.0.0.1 for tests (cpp-httplib on a free port, its own thread). Each path
// answers with a fixed reply, optionally never (a stall, released when the server stops), cut short (the
// announced length is the whole body, half of it is sent), in chunks without a length, a byte at a time,
// or a byte at a time for ever. Unknown paths answer 404. The server stops and joins its thread when
// destroyed.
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
    enum class Delivery {
        Whole,      // the body with its length
        Truncated,  // announces the whole length, sends the first half, then closes the connection
        Chunked,    // the body in chunks, with no length announced beforehand
        Drip,       // one byte every `dripMilliseconds`, chunked, until done or the server stops
        DripForever,  // one byte every `dripMilliseconds`, going round the body, until the server stops
    };
    struct Reply {
        int status = 200;
        std::string body;
        std::map<std::string, std::string> headers;
        bool stall = false;
        Delivery delivery = Delivery::Whole;
        int dripMilliseconds = 50;

        static Reply With(int status, std::string body) {
            Reply r;
            r.status = status;
            r.body = std::move(body);
            return r;
        }
        static Reply Stalled(std::string body) {
            Reply r = With(200, std::move(body));
            r.stall = true;
            return r;
        }
        static Reply Truncated(std::string body) {
            Reply r = With(200, std::move(body));
            r.delivery = Delivery::Truncated;
            return r;
        }
        // One byte of the body per interval, round and round, never ending: a stall that keeps talking.
        static Reply Dripped(std::string body, int milliseconds) {
            Reply r = With(200, std::move(body));
            r.delivery = Delivery::DripForever;
            r.dripMilliseconds = milliseconds;
            return r;
        }
    };

    // The Content-MD5 header value of a body: the base64 of its MD5 digest.
    static std::string ContentMd5(const std::string& body);

    explicit HttpTestServer(std::map<std::string, Reply> routes);
    ~HttpTestServer();
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    std::string Url(const std::string& path) const;
    int port() const { return port_; }
    // Blocks until a request for `path` has arrived; false if none within a minute.
    bool WaitForHit(const std::string& path);
    // Blocks until a never-ending drip on `path` has sent `bytes` bytes; false if not within a minute.
    bool WaitForDrips(const std::string& path, int bytes);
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
    std::map<std::string, int> dripped_;
};
