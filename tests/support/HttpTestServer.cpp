/*
 * Answers GET requests from a fixed table of replies on a background thread, while the test waits
 * for and looks up what arrived. The handler records the hit and query, wakes waiters through
 * hitArrived_, holds a stalled reply, then picks how the body goes out. The counters are shared
 * between the server's threads and the test, so they are touched only under mutex_. stopping_ ends
 * the open-ended replies at shutdown.
 */
#include "support/HttpTestServer.h"

#include <httplib.h>
#include <openssl/evp.h>

#include <algorithm>
#include <chrono>

namespace {
constexpr auto kStallPoll = std::chrono::milliseconds(10);
// Only a broken server or client meets this, not a machine whose cores are all busy.
constexpr auto kHitWait = std::chrono::seconds(60);
constexpr size_t kChunkBytes = 64 * 1024;
}  // namespace

HttpTestServer::HttpTestServer(std::map<std::string, Reply> routes) : server_(std::make_unique<httplib::Server>()) {
    server_->Get(".*", [this, routes = std::move(routes)](const httplib::Request& request, httplib::Response& response) {
        {
            // Recorded before any stall, so WaitForHit can return while the request is still
            // hanging.
            std::lock_guard lock(mutex_);
            ++hits_[request.path];
            std::string query;
            for (const auto& [name, value] : request.params) query += (query.empty() ? "" : "&") + name + "=" + value;
            queries_[request.path] = query;
        }
        hitArrived_.notify_all();
        auto route = routes.find(request.path);
        Reply reply = route != routes.end() ? route->second : Reply{404, "unknown path", {}, false};
        while (reply.stall && !stopping_) std::this_thread::sleep_for(kStallPoll);
        response.status = reply.status;
        for (const auto& [name, value] : reply.headers) response.set_header(name, value);
        // The content providers run after this handler has returned, so they capture their own
        // copy of the body.
        const std::string body = reply.body;
        switch (reply.delivery) {
            case Delivery::Whole:
                response.set_content(body, "text/plain");
                break;
            case Delivery::Truncated:
                response.set_content_provider(body.size(), "text/plain",
                                              [body](size_t offset, size_t, httplib::DataSink& sink) {
                                                  if (offset == 0) sink.write(body.data(), body.size() / 2);
                                                  return false;  // drops the connection mid-body
                                              });
                break;
            case Delivery::Chunked:
                response.set_chunked_content_provider("text/plain", [body](size_t offset, httplib::DataSink& sink) {
                    if (offset >= body.size()) {
                        sink.done();
                        return true;
                    }
                    // offset counts the bytes already sent: a body of 150000 bytes goes out as
                    // 65536, 65536 and 18928.
                    return sink.write(body.data() + offset, std::min(kChunkBytes, body.size() - offset));
                });
                break;
            case Delivery::Drip:
                response.set_chunked_content_provider(
                    "text/plain", [this, body, pause = std::chrono::milliseconds(reply.dripMilliseconds)](
                                      size_t offset, httplib::DataSink& sink) {
                        if (offset >= body.size()) {
                            sink.done();
                            return true;
                        }
                        if (!sink.write(body.data() + offset, 1)) return false;
                        // The pause is slept in kStallPoll slices so that a stop is noticed early;
                        // it rounds up, so 25 ms becomes three slices, 30 ms.
                        for (auto waited = std::chrono::milliseconds(0); waited < pause && !stopping_;
                             waited += kStallPoll)
                            std::this_thread::sleep_for(kStallPoll);
                        return !stopping_;
                    });
                break;
            case Delivery::DripForever: {
                // An empty body would make the modulo below divide by zero. With "abc", offset 4
                // sends "b".
                const std::string looped = body.empty() ? std::string("0") : body;
                const auto interval = std::chrono::milliseconds(reply.dripMilliseconds);
                response.set_chunked_content_provider("text/plain", [this, looped, interval, path = request.path](size_t offset, httplib::DataSink& sink) {
                    if (stopping_) return false;
                    std::this_thread::sleep_for(interval);
                    if (!sink.write(looped.data() + (offset % looped.size()), 1)) return false;
                    {
                        std::lock_guard lock(mutex_);
                        ++dripped_[path];
                    }
                    hitArrived_.notify_all();
                    return true;
                });
                break;
            }
        }
    });
    // Binding before the thread starts means port_ is set before anyone can ask for a Url.
    port_ = server_->bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // Waits for the listening loop to run, at most kHitWait, so that a server destroyed straight
    // away has a loop for stop() to end.
    const auto deadline = std::chrono::steady_clock::now() + kHitWait;
    while (!server_->is_running() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(kStallPoll);
}

HttpTestServer::~HttpTestServer() {
    // Set before stop() and join(): a handler in a stall or drip leaves its loop only on this
    // flag, and the join would otherwise wait on it.
    stopping_ = true;
    server_->stop();
    thread_.join();
}

std::string HttpTestServer::ContentMd5(const std::string& body) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(body.data(), body.size(), digest, &length, EVP_md5(), nullptr);
    // Base64 writes 4 characters for every 3 bytes begun, plus a terminating NUL; the 16 bytes of
    // an MD5 digest give 24 characters.
    unsigned char encoded[4 * ((EVP_MAX_MD_SIZE + 2) / 3) + 1];
    int written = EVP_EncodeBlock(encoded, digest, static_cast<int>(length));
    return std::string(reinterpret_cast<const char*>(encoded), static_cast<size_t>(written));
}

std::string HttpTestServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

bool HttpTestServer::WaitForHit(const std::string& path) {
    std::unique_lock lock(mutex_);
    // Hits count from the server's start, so a request that came before this call satisfies it at
    // once.
    return hitArrived_.wait_for(lock, kHitWait, [&] { return hits_[path] > 0; });
}

bool HttpTestServer::WaitForDrips(const std::string& path, int bytes) {
    std::unique_lock lock(mutex_);
    return hitArrived_.wait_for(lock, kHitWait, [&] { return dripped_[path] >= bytes; });
}

int HttpTestServer::Hits(const std::string& path) {
    std::lock_guard lock(mutex_);
    // A path not requested yet reads as 0; the lookup inserts that entry, so the lock is needed
    // here too.
    return hits_[path];
}

std::string HttpTestServer::LastQuery(const std::string& path) {
    std::lock_guard lock(mutex_);
    return queries_[path];
}
