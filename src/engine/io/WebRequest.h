#pragma once
// Web fetch of http://, https:// and file:// addresses through libcurl. Transfers run on a small pool
// of worker threads; their results reach the game only on the main thread, in DispatchCompleted, so
// isDone(), result() and the callback never change under the game's feet in the middle of a frame.
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace engine {

enum class WebResult { InProgress, Success, ConnectionError, ProtocolError, Aborted, ConnectTimeout, Timeout };

class WebRequest : public std::enable_shared_from_this<WebRequest> {
public:
    static std::shared_ptr<WebRequest> Get(std::string url);

    void SetTimeout(double seconds);         // whole transfer; 0 = none (default 30 s)
    void SetConnectTimeout(double seconds);  // default 10 s
    // A body longer than this fails the request (ConnectionError) and none of it is kept; default 64 MiB.
    void SetMaxBodyBytes(size_t bytes);
    void Send();                             // starts the transfer on a worker thread; at most once
    void Abort();                            // any time before isDone(): the result becomes Aborted

    bool isDone() const;                     // only changes in DispatchCompleted
    WebResult result() const;                // InProgress until done
    long responseCode() const;               // HTTP status; 0 for file:// and failures
    const std::string& error() const;        // empty on success; else e.g. "HTTP 404" or curl's text
    const std::vector<unsigned char>& bytes() const;  // body, also kept for an HTTP error status
    std::string text() const;
    const std::string& url() const;
    // A header of the final response (after redirects), by case-insensitive name; empty when absent.
    // Kept along with the body, so none after a failure.
    std::string responseHeader(const std::string& name) const;

    void OnCompleted(std::function<void(WebRequest&)> callback);  // called once, on the main thread

    // Main thread, between frames: marks finished requests done and runs their callbacks.
    static void DispatchCompleted();
    // Requests sent and not yet dispatched.
    static size_t PendingCount();
    // Of those, the ones whose transfer has ended on a worker and that wait for DispatchCompleted.
    static size_t FinishedCount();
    // Blocks up to `seconds` for the running transfers to finish, then dispatches.
    static void WaitAll(double seconds);
    // Quitting: gives the transfers in flight up to `seconds` to finish, then aborts the rest and breaks
    // their connections, so that neither a stalled server nor one that drips a byte at a time holds the
    // quit; dispatches what finished. Returns within about `seconds` plus a few milliseconds.
    static void FinishForQuit(double seconds);

    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

private:
    struct Outcome {
        WebResult result = WebResult::InProgress;
        long responseCode = 0;
        std::string error;
        std::vector<unsigned char> bytes;
        std::vector<std::pair<std::string, std::string>> headers;  // names in lower case
    };
    class Pool;
    friend class Pool;

    explicit WebRequest(std::string url);
    void Transfer();  // worker thread: fills staged_
    void Publish();   // main thread: staged_ becomes the visible result

    std::string url_;
    double timeout_;
    double connectTimeout_;
    size_t maxBodyBytes_;
    bool sent_ = false;
    std::atomic<bool> abort_{false};
    // The transfer's open sockets, so that an abort can wake a transfer waiting on a silent server (curl
    // looks at the abort flag only about once a second then).
    std::mutex socketsMutex_;
    std::vector<int> sockets_;
    void BreakConnections();
    std::function<void(WebRequest&)> callback_;

    Outcome staged_;   // written by the worker only, read after the pool hands it back
    Outcome visible_;  // main thread only
    bool done_ = false;
};

}  // namespace engine
