#include "engine/io/WebRequest.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/fetch.h>
#else
#include <curl/curl.h>
#endif
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <limits>
#include <mutex>
#include <thread>

#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr double kDefaultTimeoutSeconds = 30.0;
constexpr double kDefaultConnectTimeoutSeconds = 10.0;
constexpr size_t kMaxWorkers = 4;
constexpr long kMaxRedirects = 5;
// The default body cap: nothing the game fetches comes near it; it only stops a runaway response from
// eating memory. Callers that know their bodies are small set a tighter one.
constexpr size_t kMaxBodyBytes = 64u << 20;
constexpr const char* kAllowedProtocols = "http,https,file";
// "file" is left out here, so a web server cannot redirect a request to a file on this machine; a
// file address works only as the request's own.
constexpr const char* kAllowedRedirectProtocols = "http,https";
constexpr const char* kUserAgent = "Tilestack";

// Set once the pool has been torn down at exit; plain global so it is still readable afterwards.
std::atomic<bool> gPoolGone{false};

bool HasAllowedScheme(const std::string& url) {
    size_t colon = url.find("://");
    if (colon == std::string::npos) return false;
    std::string scheme = url.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return scheme == "http" || scheme == "https" || scheme == "file";
}

std::string LowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string Trimmed(const std::string& text) {
    size_t a = text.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return {};
    size_t b = text.find_last_not_of(" \t\r\n");
    return text.substr(a, b - a + 1);
}

// Each response of a redirect chain starts with its status line; only the last one's headers stay.
size_t CollectHeader(char* data, size_t size, size_t count, void* user) {
    auto* headers = static_cast<std::vector<std::pair<std::string, std::string>>*>(user);
    size_t length = size * count;
    std::string line(data, length);
    if (line.rfind("HTTP/", 0) == 0) {
        headers->clear();
    } else if (size_t colon = line.find(':'); colon != std::string::npos) {
        headers->emplace_back(LowerCase(Trimmed(line.substr(0, colon))), Trimmed(line.substr(colon + 1)));
    }
    // Returning anything but the full length would make curl fail the transfer.
    return length;
}

long ToMilliseconds(double seconds) {
    // Written as a negated test so that NaN also gives 0. For curl's total timeout 0 means no
    // limit; for the connect timeout it means curl's built-in default.
    if (!(seconds > 0)) return 0;
    double ms = seconds * 1000.0;
    // A tiny positive time must not be cut to 0, which would lift the limit: 0.0004 s is 0.4 ms
    // and becomes 1. Huge values are caught before the cast, since converting an out-of-range
    // double to long is undefined.
    return ms >= static_cast<double>(LONG_MAX) ? LONG_MAX : std::max(1L, static_cast<long>(ms));
}

}  // namespace

// Owns every request from Send until it has been dispatched, and the worker threads that run them.
class WebRequest::Pool {
public:
    static Pool& Instance() {
        static Pool pool;
        return pool;
    }

    void Submit(std::shared_ptr<WebRequest> request) {
        std::unique_lock lock(mutex_);
        ++pending_;
#ifdef __EMSCRIPTEN__
        // The page has no threads: the browser's fetch runs the transfer and hands it back in Done.
        fetching_.push_back(request);
        lock.unlock();
        request->Transfer();
        return;
#endif
        queue_.push_back(std::move(request));
        if (queue_.size() > idle_ && workers_.size() < kMaxWorkers)
            workers_.emplace_back([this] { WorkerLoop(); });
        else
            work_.notify_one();
    }

    // The page's transfer has ended (its fetch called back).
    void Done(WebRequest* request) {
        std::lock_guard lock(mutex_);
        auto it = std::find_if(fetching_.begin(), fetching_.end(), [&](auto& r) { return r.get() == request; });
        if (it == fetching_.end()) return;
        finished_.push_back(std::move(*it));
        fetching_.erase(it);
    }

    // A request that never needs a transfer (refused address, aborted before sending).
    void Finish(std::shared_ptr<WebRequest> request) {
        std::lock_guard lock(mutex_);
        // Counted like a submitted request, because TakeFinished subtracts every entry it hands
        // out and pending_ would otherwise wrap below zero.
        ++pending_;
        finished_.push_back(std::move(request));
        finishedChanged_.notify_all();
    }

    std::vector<std::shared_ptr<WebRequest>> TakeFinished() {
        std::lock_guard lock(mutex_);
        std::vector<std::shared_ptr<WebRequest>> taken;
        // Swapping empties the list under the lock, and the callbacks run later without it, so
        // they may call Send. The count drops here, so a callback that asks PendingCount no longer
        // sees its own request.
        taken.swap(finished_);
        pending_ -= taken.size();
        return taken;
    }

    size_t Pending() {
        std::lock_guard lock(mutex_);
        return pending_;
    }

    size_t Finished() {
        std::lock_guard lock(mutex_);
        return finished_.size();
    }

    // True when every sent request has finished its transfer (not necessarily dispatched).
    bool WaitUntilIdle(std::chrono::steady_clock::time_point deadline) {
        std::unique_lock lock(mutex_);
        // A timed wait on the condition would hand the system an absolute time, which a shifted clock
        // (libfaketime in the tests) puts days away; short relative sleeps keep the limit whatever the clock.
        while (finished_.size() != pending_) {
            // pending_ covers queued, running and finished requests, so the two sizes match only
            // when nothing is queued or running. With 3 sent and 2 finished, the loop goes on.
            if (std::chrono::steady_clock::now() >= deadline) return false;
            lock.unlock();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            lock.lock();
        }
        return true;
    }

    // Aborts every transfer queued or running and wakes the running ones.
    void AbortAll() {
        std::lock_guard lock(mutex_);
        // Queued requests stay in the queue. Workers still pick them up, so they reach finished_
        // and their callbacks hear of the abort.
        for (auto& request : queue_) request->abort_ = true;
        for (WebRequest* request : running_) {
            request->abort_ = true;
            request->BreakConnections();
        }
    }

    ~Pool() {
        std::deque<std::shared_ptr<WebRequest>> neverStarted;
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            for (WebRequest* request : running_) {
                request->abort_ = true;
                request->BreakConnections();
            }
            neverStarted.swap(queue_);
        }
        neverStarted.clear();
        work_.notify_all();
        for (std::thread& worker : workers_) worker.join();
        gPoolGone = true;
#ifndef __EMSCRIPTEN__
        curl_global_cleanup();
#endif
    }

private:
#ifdef __EMSCRIPTEN__
    Pool() = default;
#else
    Pool() { curl_global_init(CURL_GLOBAL_DEFAULT); }
#endif

    void WorkerLoop() {
        std::unique_lock lock(mutex_);
        while (true) {
            ++idle_;
            work_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            --idle_;
            // Tested before the queue, so a stopping pool starts no further transfer.
            if (stopping_) return;
            std::shared_ptr<WebRequest> request = std::move(queue_.front());
            queue_.pop_front();
            running_.push_back(request.get());
            lock.unlock();
            // Runs without the lock, so other transfers, Send and DispatchCompleted go on
            // meanwhile. The local shared_ptr keeps the request alive even if the caller has
            // dropped its own.
            request->Transfer();
            lock.lock();
            // The raw pointer must leave running_ before the move below empties request and gives
            // up this thread's hold on it.
            running_.erase(std::find(running_.begin(), running_.end(), request.get()));
            finished_.push_back(std::move(request));
            finishedChanged_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable work_;
    std::condition_variable finishedChanged_;
    std::deque<std::shared_ptr<WebRequest>> queue_;
    std::vector<WebRequest*> running_;
    std::vector<std::shared_ptr<WebRequest>> finished_;
    std::vector<std::shared_ptr<WebRequest>> fetching_;   // the page's transfers in the browser's hands
    size_t pending_ = 0;  // sent and not yet taken for dispatch
    size_t idle_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

WebRequest::WebRequest(std::string url)
    : url_(std::move(url)),
      timeout_(kDefaultTimeoutSeconds),
      connectTimeout_(kDefaultConnectTimeoutSeconds),
      maxBodyBytes_(kMaxBodyBytes) {}

WebRequest::~WebRequest() = default;

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
    // Send calls shared_from_this, which needs a request already owned by a shared_ptr; creating
    // it here ensures that.
    return std::shared_ptr<WebRequest>(new WebRequest(std::move(url)));
}

void WebRequest::SetTimeout(double seconds) {
    // Ignored once sent, because a worker may be reading the value without a lock.
    if (!sent_) timeout_ = seconds;
}

void WebRequest::SetConnectTimeout(double seconds) {
    if (!sent_) connectTimeout_ = seconds;
}

void WebRequest::SetMaxBodyBytes(size_t bytes) {
    if (!sent_) maxBodyBytes_ = bytes;
}

void WebRequest::Send() {
    if (sent_) {
        Log::Warning("WebRequest: Send called again for " + url_ + "; ignored");
        return;
    }
    // Returns before sent_ is set: no result and no callback will follow.
    if (gPoolGone) return;
    sent_ = true;
    Pool& pool = Pool::Instance();
    // An early abort or a refused scheme also goes through the pool, so its callback comes from
    // DispatchCompleted like any other and never from inside Send.
    if (abort_) {
        staged_.result = WebResult::Aborted;
        pool.Finish(shared_from_this());
    } else if (!HasAllowedScheme(url_)) {
        staged_.result = WebResult::ConnectionError;
        staged_.error = "Unsupported address scheme (only http, https and file are fetched): " + url_;
        pool.Finish(shared_from_this());
    } else {
        pool.Submit(shared_from_this());
    }
}

void WebRequest::Abort() {
    // Only sets the flag; the transfer notices it when curl next polls the progress callback, and
    // the result still arrives through DispatchCompleted. After completion it does nothing, so a
    // published result stays as it is.
    if (!done_) abort_ = true;
}

void WebRequest::BreakConnections() {
    // shutdown wakes a transfer blocked on the socket but leaves the descriptor open, so curl
    // still closes it through the close callback.
    std::lock_guard lock(socketsMutex_);
    // Under the lock, so that no socket is closed (and its number reused) in between.
    for (int fd : sockets_) ::shutdown(fd, SHUT_RDWR);
}

bool WebRequest::isDone() const { return done_; }
WebResult WebRequest::result() const { return visible_.result; }
long WebRequest::responseCode() const { return visible_.responseCode; }
const std::string& WebRequest::error() const { return visible_.error; }
const std::vector<unsigned char>& WebRequest::bytes() const { return visible_.bytes; }
std::string WebRequest::text() const { return std::string(visible_.bytes.begin(), visible_.bytes.end()); }
const std::string& WebRequest::url() const { return url_; }

std::string WebRequest::responseHeader(const std::string& name) const {
    std::string wanted = LowerCase(name);
    // When a header was sent more than once, the first one is returned.
    for (const auto& [key, value] : visible_.headers)
        if (key == wanted) return value;
    return {};
}

void WebRequest::OnCompleted(std::function<void(WebRequest&)> callback) {
    if (done_) {
        if (callback) callback(*this);
        return;
    }
    callback_ = std::move(callback);
}

#ifdef __EMSCRIPTEN__
// The page's transfer: a file:// address is read from the page's own files, an http(s) one is the
// browser's fetch (which follows redirects itself, and reaches another origin only where it allows).
// The limits are the desktop's: the body cap, the whole transfer's timeout, the same results.
void WebRequest::Transfer() {
    if (url_.size() >= 7 && LowerCase(url_.substr(0, 7)) == "file://") {
        std::string path;
        for (size_t i = 7; i < url_.size(); ++i) {
            if (url_[i] == '%' && i + 2 < url_.size() && std::isxdigit(static_cast<unsigned char>(url_[i + 1])) &&
                std::isxdigit(static_cast<unsigned char>(url_[i + 2]))) {
                path += static_cast<char>(std::stoi(url_.substr(i + 1, 2), nullptr, 16));
                i += 2;
            } else {
                path += url_[i];
            }
        }
        struct stat info {};
        staged_.result = WebResult::ConnectionError;
        if (::stat(path.c_str(), &info) != 0) staged_.error = "Couldn't read a file:// file";
        else if (!S_ISREG(info.st_mode)) staged_.error = path + " is not a regular file";
        else if (static_cast<size_t>(info.st_size) > maxBodyBytes_)
            staged_.error = "Response larger than " + std::to_string(maxBodyBytes_) + " bytes";
        else if (FILE* in = std::fopen(path.c_str(), "rb")) {
            staged_.bytes.resize(static_cast<size_t>(info.st_size));
            staged_.bytes.resize(std::fread(staged_.bytes.data(), 1, staged_.bytes.size(), in));
            std::fclose(in);
            staged_.result = WebResult::Success;
        } else {
            staged_.error = "Couldn't open file " + path;
        }
        Pool::Instance().Done(this);
        return;
    }
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(ToMilliseconds(timeout_));
    attr.userData = this;
    auto ended = [](emscripten_fetch_t* fetch) {
        auto* request = static_cast<WebRequest*>(fetch->userData);
        Outcome& out = request->staged_;
        const auto size = static_cast<size_t>(fetch->numBytes);
        if (fetch->status == 0) {
            out.result = WebResult::ConnectionError;
            out.error = "The browser's fetch failed" + (fetch->statusText[0] ? std::string(": ") + fetch->statusText : "");
        } else if (size > request->maxBodyBytes_) {
            out.result = WebResult::ConnectionError;
            out.error = "Response larger than " + std::to_string(request->maxBodyBytes_) + " bytes";
        } else {
            out.responseCode = fetch->status;
            out.result = fetch->status >= 400 ? WebResult::ProtocolError : WebResult::Success;
            if (fetch->status >= 400) out.error = "HTTP " + std::to_string(fetch->status);
            out.bytes.assign(fetch->data, fetch->data + size);
            std::string headers(emscripten_fetch_get_response_headers_length(fetch) + 1, '\0');
            emscripten_fetch_get_response_headers(fetch, headers.data(), headers.size());
            for (size_t from = 0; from < headers.size();) {
                size_t end = headers.find('\n', from);
                if (end == std::string::npos) end = headers.size();
                const std::string line = headers.substr(from, end - from);
                if (size_t colon = line.find(':'); colon != std::string::npos)
                    out.headers.emplace_back(LowerCase(Trimmed(line.substr(0, colon))), Trimmed(line.substr(colon + 1)));
                from = end + 1;
            }
        }
        emscripten_fetch_close(fetch);
        Pool::Instance().Done(request);
    };
    attr.onsuccess = ended;
    attr.onerror = ended;
    emscripten_fetch(&attr, url_.c_str());
}
#else
namespace {
bool IsFileAddress(const std::string& url) { return url.size() >= 7 && LowerCase(url.substr(0, 7)) == "file://"; }

// The game makes file:// addresses of plain paths ("file://" + path), and a path may hold what an address
// may not: curl refuses a space (a home folder "/home/Ann Lee") and takes "#" or "?" as the end of the
// path. Those are written as %XX for curl; "%" itself is left, so an address already escaped stays so.
std::string CurlAddress(const std::string& url) {
    if (!IsFileAddress(url)) return url;
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out = url.substr(0, 7);
    for (size_t i = 7; i < url.size(); ++i) {
        const auto c = static_cast<unsigned char>(url[i]);
        if (c <= 0x20 || c >= 0x7f || std::strchr("\"#<>?\\^`{|}", c)) {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// A file:// address that names a FIFO, a device or a folder: curl would wait on the FIFO for ever (and
// hold the quit) or read a device without end. Empty when the address is fine to hand to curl.
std::string NotARegularFile(const std::string& url) {
    if (!IsFileAddress(url)) return {};
    CURLU* parsed = curl_url();
    char* path = nullptr;
    std::string why;
    if (parsed && curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
        curl_url_get(parsed, CURLUPART_PATH, &path, CURLU_URLDECODE) == CURLUE_OK && path) {
        struct stat info {};
        if (::stat(path, &info) == 0 && !S_ISREG(info.st_mode)) why = std::string(path) + " is not a regular file";
    }
    curl_free(path);
    curl_url_cleanup(parsed);
    return why;
}
}  // namespace

void WebRequest::Transfer() {
    const std::string address = CurlAddress(url_);
    if (std::string why = NotARegularFile(address); !why.empty()) {
        staged_.result = WebResult::ConnectionError;
        staged_.error = why;
        return;
    }
    struct Sink {
        WebRequest* request;
        bool tooLarge = false;
    } sink{this};

    CURL* curl = curl_easy_init();
    if (curl == nullptr) {
        staged_.result = WebResult::ConnectionError;
        staged_.error = "Could not start a transfer";
        return;
    }
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, kAllowedProtocols);
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, kAllowedRedirectProtocols);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, ToMilliseconds(timeout_));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, ToMilliseconds(connectTimeout_));
    curl_easy_setopt(curl, CURLOPT_USERAGENT, kUserAgent);
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, +[](char* data, size_t size, size_t count, void* user) -> size_t {
        auto* target = static_cast<Sink*>(user);
        std::vector<unsigned char>& bytes = target->request->staged_.bytes;
        size_t length = size * count;
        if (length > target->request->maxBodyBytes_ - bytes.size()) {
            target->tooLarge = true;
            return 0;
        }
        bytes.insert(bytes.end(), data, data + length);
        return length;
    });
    // A length announced beyond the cap fails before any of the body arrives.
    const size_t announcedCap = std::min<size_t>(maxBodyBytes_, static_cast<size_t>(std::numeric_limits<curl_off_t>::max()));
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(announcedCap));
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &staged_.headers);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, CollectHeader);
    // Polled by curl while it waits, so an abort (or the shutdown at exit) ends a stalled transfer.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION,
                     +[](void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) -> int {
                         return static_cast<WebRequest*>(user)->abort_ ? 1 : 0;
                     });

    // The sockets are the transfer's own, so that an abort can shut them down from another thread.
    curl_easy_setopt(curl, CURLOPT_OPENSOCKETDATA, this);
    curl_easy_setopt(curl, CURLOPT_OPENSOCKETFUNCTION,
                     +[](void* user, curlsocktype, struct curl_sockaddr* address) -> curl_socket_t {
                         auto* request = static_cast<WebRequest*>(user);
                         const int fd = ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
                         if (fd < 0) return CURL_SOCKET_BAD;
                         std::lock_guard lock(request->socketsMutex_);
                         request->sockets_.push_back(fd);
                         if (request->abort_) ::shutdown(fd, SHUT_RDWR);
                         return fd;
                     });
    curl_easy_setopt(curl, CURLOPT_CLOSESOCKETDATA, this);
    curl_easy_setopt(curl, CURLOPT_CLOSESOCKETFUNCTION, +[](void* user, curl_socket_t fd) -> int {
        auto* request = static_cast<WebRequest*>(user);
        std::lock_guard lock(request->socketsMutex_);
        auto& open = request->sockets_;
        open.erase(std::remove(open.begin(), open.end(), fd), open.end());
        return ::close(fd);
    });

    CURLcode rc = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_off_t connectTime = 0;
    curl_easy_getinfo(curl, CURLINFO_CONNECT_TIME_T, &connectTime);
    curl_easy_cleanup(curl);

    std::string curlText = errorText[0] != '\0' ? errorText : curl_easy_strerror(rc);
    staged_.responseCode = 0;
    switch (rc) {
        case CURLE_OK:
            if (status >= 400) {
                staged_.result = WebResult::ProtocolError;
                staged_.responseCode = status;
                staged_.error = "HTTP " + std::to_string(status);
            } else {
                staged_.result = WebResult::Success;
                staged_.responseCode = status;
            }
            return;
        case CURLE_ABORTED_BY_CALLBACK:
            staged_.result = WebResult::Aborted;
            staged_.error = "Aborted";
            break;
        case CURLE_FILESIZE_EXCEEDED:
            staged_.result = WebResult::ConnectionError;
            staged_.error = "Response larger than " + std::to_string(maxBodyBytes_) + " bytes";
            break;
        case CURLE_OPERATION_TIMEDOUT:
            staged_.result = connectTime > 0 ? WebResult::Timeout : WebResult::ConnectTimeout;
            staged_.error = curlText;
            break;
        case CURLE_TOO_MANY_REDIRECTS:
        case CURLE_WEIRD_SERVER_REPLY:
        case CURLE_HTTP2:
        case CURLE_HTTP2_STREAM:
        case CURLE_BAD_CONTENT_ENCODING:
            staged_.result = WebResult::ProtocolError;
            staged_.error = curlText;
            break;
        default:
            staged_.result = WebResult::ConnectionError;
            staged_.error = sink.tooLarge
                                ? "Response larger than " + std::to_string(maxBodyBytes_) + " bytes"
                                : curlText;
            break;
    }
    staged_.bytes.clear();
    staged_.headers.clear();
}
#endif

void WebRequest::Publish() {
    // The worker has let go of the request by now, since it reached this thread through finished_,
    // so staged_ can be moved without a lock.
    visible_ = std::move(staged_);
    if (abort_) {
        // The caller gave up on it; whatever the transfer produced no longer matters.
        visible_ = Outcome{};
        visible_.result = WebResult::Aborted;
        visible_.error = "Aborted";
    }
    // Set after visible_ is complete, so a callback that calls OnCompleted on this request gets
    // the final result at once.
    done_ = true;
    if (visible_.result != WebResult::Success && visible_.result != WebResult::Aborted)
        Log::Warning("WebRequest: " + url_ + " failed: " + visible_.error);
}

void WebRequest::DispatchCompleted() {
    if (gPoolGone) return;
    for (const std::shared_ptr<WebRequest>& request : Pool::Instance().TakeFinished()) {
        request->Publish();
        // Moved out before the call, so a callback that captured its own request's shared_ptr does
        // not keep it alive for ever. A moved-from std::function has no defined content, hence the
        // explicit reset.
        std::function<void(WebRequest&)> callback = std::move(request->callback_);
        request->callback_ = nullptr;
        if (!callback) continue;
        // One throwing callback must not keep the rest of the batch from being published, since
        // those requests have already left the pool.
        try {
            callback(*request);
        } catch (const std::exception& e) {
            Log::Error("WebRequest: completion callback for " + request->url_ + " threw: " + e.what());
        } catch (...) {
            Log::Error("WebRequest: completion callback for " + request->url_ + " threw");
        }
    }
}

size_t WebRequest::PendingCount() { return gPoolGone ? 0 : Pool::Instance().Pending(); }

size_t WebRequest::FinishedCount() { return gPoolGone ? 0 : Pool::Instance().Finished(); }

void WebRequest::WaitAll(double seconds) {
    if (gPoolGone) return;
    auto deadline = std::chrono::steady_clock::now() +
                    std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                        std::chrono::duration<double>(std::max(0.0, seconds)));
    Pool& pool = Pool::Instance();
    // Callbacks may send follow-up requests; keep going while time is left.
    do {
        // The result is not needed: after a timeout, the requests that did finish are still
        // dispatched. With 0 seconds the body runs once, so finished work is delivered without
        // waiting.
        pool.WaitUntilIdle(deadline);
        DispatchCompleted();
    } while (pool.Pending() > 0 && std::chrono::steady_clock::now() < deadline);
}

void WebRequest::FinishForQuit(double seconds) {
    if (gPoolGone) return;
    // Three quarters of the time go to normal completion and the rest to aborted transfers: with 2
    // seconds, 1.5 and then 0.5. The second wait also dispatches, so callbacks of aborted requests
    // run with the Aborted result.
    WaitAll(seconds * 0.75);
    if (Pool::Instance().Pending() == 0) return;
    Pool::Instance().AbortAll();
    // A broken connection ends its transfer within milliseconds; a name lookup may not, and is left.
    WaitAll(seconds * 0.25);
}

}  // namespace engine
