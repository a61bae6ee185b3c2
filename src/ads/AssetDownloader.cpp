/*
 * Runs a single queue of http(s) downloads on a coroutine and passes each accepted result to every
 * caller that asked for it. Download puts a task in taskList and its callback in taskDict; the two
 * are filled and emptied together. StartQueue launches RunQueue, which builds the request for the
 * head task, waits out the delay and sends it. The completion arrives in OnDownlaodCompleted,
 * where Accept checks the body, or FailAttempt keeps or drops the task, and the queue is started
 * again. isRunning keeps attempts from overlapping, and request_ identifies the one attempt whose
 * completion still counts. The helpers in the unnamed namespace check addresses, digests and
 * pictures and write the cache files.
 */
#include "ads/AssetDownloader.h"

#include <SDL_image.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string_view>

#include "base/Utils.h"
#include "engine/core/DataFile.h"
#include "engine/core/Log.h"
#include "engine/io/WebRequest.h"

namespace {

// Starting values only: the constructor copies both into members that SetTimeouts can replace. One
// attempt runs at a time, so they also limit how long a silent server holds up the tasks behind
// it.
constexpr double kConnectTimeoutSeconds = 10.0;
constexpr double kTransferTimeoutSeconds = 30.0;
// Bodies and addresses come from outside; the log gets a short, printable excerpt.
constexpr const char* kCacheFolder = "cache";

using engine::Log;
using engine::WebRequest;
using engine::WebResult;

// 304 has no new body but counts as success, so that Accept can answer a file task with the copy
// already in the cache.
bool IsSuccessStatus(long code) { return (code >= 200 && code <= 299) || code == 304; }

// Wording for the log line alone; no decision depends on it. A code without an entry reads
// "Unknown".
const char* StatusText(long code) {
    switch (code) {
        case 300: return "Multiple Choices";
        case 400: return "Bad Request";
        case 401: return "Unauthorized";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 405: return "Method Not Allowed";
        case 408: return "Request Timeout";
        case 410: return "Gone";
        case 429: return "Too Many Requests";
        case 500: return "Internal Server Error";
        case 501: return "Not Implemented";
        case 502: return "Bad Gateway";
        case 503: return "Service Unavailable";
        case 504: return "Gateway Timeout";
        default: return "Unknown";
    }
}

// http or https, a host, and nothing that would have to be escaped to be sent: the address is both what
// is fetched and the cache key, so it must never be rewritten on the way.
bool IsFetchableAddress(const std::string& url) {
    size_t colon = url.find("://");
    if (colon == std::string::npos) return false;
    std::string scheme = url.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (scheme != "http" && scheme != "https") return false;
    size_t host = colon + 3;
    if (host >= url.size() || url[host] == '/' || url[host] == '?' || url[host] == '#') return false;
    return std::none_of(url.begin(), url.end(), [](char ch) {
        // char may be signed, which would make bytes from 0x80 up negative and let them slip past
        // the upper comparison. The test refuses control characters, the space, DEL and everything
        // outside ASCII.
        auto c = static_cast<unsigned char>(ch);
        return c <= 0x20 || c >= 0x7F;
    });
}

std::string Md5Of(const std::vector<unsigned char>& bytes, bool base64) {
    const std::vector<unsigned char> digest = Utils::Md5Digest(bytes.data(), bytes.size());
    if (!base64) return Utils::ToHex(digest);
    // Room for the largest digest OpenSSL knows: 64 bytes give 4 * 22 = 88 characters, plus the
    // terminating zero that EVP_EncodeBlock writes. The returned length leaves that zero out; a
    // 16-byte MD5 yields 24 characters.
    unsigned char encoded[4 * ((EVP_MAX_MD_SIZE + 2) / 3) + 1];
    const int written = EVP_EncodeBlock(encoded, digest.data(), static_cast<int>(digest.size()));
    return std::string(reinterpret_cast<const char*>(encoded), static_cast<size_t>(written));
}

// The header is the base64 of the digest; some servers send hex, which is accepted too.
bool ContentMd5Matches(const WebRequest& request, std::string& why) {
    std::string announced = request.responseHeader("Content-MD5");
    // A server that announces no digest is not held to one.
    if (announced.empty()) return true;
    // Only the hex comparison uses the lowered copy, since case carries meaning in base64.
    std::string lowered = announced;
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (announced == Md5Of(request.bytes(), true) || lowered == Md5Of(request.bytes(), false)) return true;
    why = "the body does not match its Content-MD5 " + Log::Outside(announced);
    return false;
}

// The caller must have checked that at + bytes lies within the vector; more than 4 bytes would
// push the first ones out of the result. The bytes 0x08 0x00 give 8 * 256 = 2048.
std::uint32_t BigEndian(const std::vector<unsigned char>& b, size_t at, size_t bytes) {
    std::uint32_t value = 0;
    for (size_t k = 0; k < bytes; ++k) value = (value << 8) | b[at + k];
    return value;
}

// The size a PNG or JPEG says it has, read before decoding so that a small file claiming a huge picture
// is refused without allocating it. False for anything else.
bool PictureSize(const std::vector<unsigned char>& b, std::uint32_t& width, std::uint32_t& height) {
    static constexpr unsigned char kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // A PNG opens with 8 signature bytes, a 4-byte chunk length and the name IHDR at 12, followed
    // by the width at 16 and the height at 20. Hence 24 bytes are the least that can be read.
    if (b.size() >= 24 && std::equal(std::begin(kPng), std::end(kPng), b.begin()) &&
        std::memcmp(b.data() + 12, "IHDR", 4) == 0) {
        width = BigEndian(b, 16, 4);
        height = BigEndian(b, 20, 4);
        return true;
    }
    if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) return false;
    // Walks the JPEG segments after the two opening bytes until a frame header turns up. The loop
    // condition guarantees the marker and its length field; the frame branch checks its further
    // bytes itself.
    size_t at = 2;
    while (at + 4 <= b.size()) {
        if (b[at] != 0xFF) return false;
        unsigned char marker = b[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length
            at += 2;
            continue;
        }
        size_t length = BigEndian(b, at + 2, 2);
        // C4, C8 and CC lie in the same range but do not start a frame, so their contents must not
        // be read as a size.
        bool startOfFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (startOfFrame) {
            // The length counts its own 2 bytes, the precision byte, and 2 each for height and
            // width, which makes 7. Height comes before width here, the reverse of PNG.
            if (length < 7 || at + 9 > b.size()) return false;
            height = BigEndian(b, at + 5, 2);
            width = BigEndian(b, at + 7, 2);
            return true;
        }
        if (marker == 0xDA || length < 2) return false;  // scan data before any frame header
        // The length excludes the 2 marker bytes. A segment at 2 with length 16 puts the next
        // marker at 20. A length under 2 was refused above, so the position always moves past the
        // length field.
        at += 2 + length;
    }
    return false;
}

bool IsAcceptablePicture(const std::vector<unsigned char>& bytes, std::string& why) {
    // The INT_MAX test guards the cast below, as SDL takes the size as an int.
    if (bytes.size() > AssetDownloader::kMaxPictureBytes || bytes.size() > static_cast<size_t>(INT_MAX)) {
        why = "the picture is larger than " + std::to_string(AssetDownloader::kMaxPictureBytes) + " bytes";
        return false;
    }
    const auto side = static_cast<std::uint32_t>(AssetDownloader::kMaxPictureSide);
    std::uint32_t width = 0, height = 0;
    if (!PictureSize(bytes, width, height)) {
        why = "the body is not a PNG or JPEG picture";
        return false;
    }
    if (width == 0 || height == 0 || width > side || height > side) {
        why = "the picture is " + std::to_string(width) + " x " + std::to_string(height) + " pixels, more than " +
              std::to_string(side) + " a side";
        return false;
    }
    // The header alone does not prove that the rest is intact, so the picture is decoded once in
    // full and the surface thrown away. The 1 makes IMG_Load_RW close the stream, even when
    // decoding fails.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* surface = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (surface == nullptr) {
        why = std::string("the picture does not decode: ") + IMG_GetError();
        return false;
    }
    // The decoder's own dimensions are checked again, because they need not agree with those
    // PictureSize read.
    bool fits = surface->w > 0 && surface->h > 0 && surface->w <= AssetDownloader::kMaxPictureSide &&
                surface->h <= AssetDownloader::kMaxPictureSide;
    SDL_FreeSurface(surface);
    if (!fits) why = "the decoded picture is larger than its header said";
    return fits;
}

// Written under a name of its own beside the target, synced, then renamed over it: a reader sees the old
// file or the whole new one, never part of one, and two writers never share a temporary file.
bool WriteFileAtomically(const std::filesystem::path& path, const std::vector<unsigned char>& bytes, std::string& why) {
    static std::atomic<unsigned> counter{0};
    std::string folderWhy;
    if (!engine::DataFile::MakeFolder(path.parent_path(), &folderWhy)) {
        why = "cannot create the folder " + path.parent_path().string() + ": " + folderWhy;
        return false;
    }
    // The process id separates programs sharing the folder, and the atomic counter separates
    // writes within one. The file sits beside its target because rename cannot cross file systems.
    std::string temp = path.string() + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    // The cache is the player's alone, as the rest of the data folder, whatever the umask.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        why = "cannot create " + temp + ": " + std::strerror(errno);
        return false;
    }
    ::fchmod(fd, 0600);
    int error = 0;
    // write may take only part of the data, so the loop continues from done. An interrupted call
    // is repeated, and a return of 0 becomes EIO so that the loop cannot spin forever.
    for (size_t done = 0; done < bytes.size() && error == 0;) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0) done += static_cast<size_t>(n);
        else if (n < 0 && errno != EINTR) error = errno;
        else if (n == 0) error = EIO;
    }
    // Data is synced before the rename, so that after a crash the final name does not point at
    // contents that never reached the disk. The descriptor is closed even after an error, and the
    // first error is the one reported.
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && ::rename(temp.c_str(), path.c_str()) != 0) error = errno;
    if (error != 0) {
        ::unlink(temp.c_str());
        why = "cannot write " + path.string() + ": " + std::strerror(error);
        return false;
    }
    // The rename itself lasts only once the folder is synced.
    int folder = ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Failing to open or sync the folder is not a failed write: the complete file is already in
    // place under its name.
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

}  // namespace

AssetDownloader::AssetDownloader() : connectTimeout_(kConnectTimeoutSeconds), transferTimeout_(kTransferTimeoutSeconds) {}

// Joins an existing task of the same kind or appends a new one. A refused address returns before
// anything is queued, so its callback is never called.
void AssetDownloader::Download(bool isContent, const std::string& url, float delay, std::int32_t retry,
                               Callback callback) {
    if (!IsFetchableAddress(url)) {
        Log::Warning("AssetDownloader refused the address (http or https only, with nothing to escape): " + Log::Outside(url));
        return;
    }
    // NaN, infinite and negative delays become 0, which RunQueue turns into a wait of one frame.
    if (!std::isfinite(delay) || delay < 0) delay = 0;
    std::string hashKey = Utils::Md5Sum(url);
    std::string key = TaskKey(isContent, hashKey);
    if (auto found = taskDict.find(key); found != taskDict.end()) {
        // The earlier request's delay and retries stay in force.
        found->second.push_back(std::move(callback));
        Log::Info("AssetDownloader Task already existed, url: " + url);
        return;
    }
    // The task takes a copy of the callback first, because the next line moves it away. Delivery
    // goes through the taskDict list, not through this copy.
    taskList.push_back(DownloadTask{url, isContent, callback, delay, retry, hashKey});
    taskDict[key].push_back(std::move(callback));
    StartQueue();
}

void AssetDownloader::DownloadContent(const std::string& url, float delay, std::int32_t retry, Callback callback) {
    Download(true, url, delay, retry, std::move(callback));
}

void AssetDownloader::DownloadFile(const std::string& url, float delay, std::int32_t retry, Callback callback) {
    Download(false, url, delay, retry, std::move(callback));
}

void AssetDownloader::DownloadContent(const std::string& url, Policy policy, Callback callback) {
    Download(true, url, policy.delay, policy.retry, std::move(callback));
}

void AssetDownloader::DownloadFile(const std::string& url, Policy policy, Callback callback) {
    Download(false, url, policy.delay, policy.retry, std::move(callback));
}

// Takes the bare MD5 without the kind prefix, so both kinds have to be looked up.
bool AssetDownloader::IsTaskExisted(const std::string& hashKey) const {
    return taskDict.count(TaskKey(true, hashKey)) > 0 || taskDict.count(TaskKey(false, hashKey)) > 0 ||
           (currentTask && currentTask->hashKey == hashKey);
}

// The name depends on the address alone, so changing this scheme would orphan every file already
// cached. Addresses that differ only in their query get separate files.
std::string AssetDownloader::CacheFilePath(const std::string& url) {
    return (std::filesystem::path(Utils::GetDataPath()) / kCacheFolder / Utils::Md5Sum(url)).string();
}

bool AssetDownloader::IsAssetCached(const std::string& url) const { return Utils::isFileExists(CacheFilePath(url)); }

std::string AssetDownloader::GetCachedAssetFilePath(const std::string& url) const {
    std::string path = CacheFilePath(url);
    return Utils::isFileExists(path) ? path : std::string();
}

void AssetDownloader::RemoveCurrentTask() {
    // Called from outside while an attempt is under way, the attempt is abandoned and the queue goes on.
    if (request_) {
        request_->Abort();
        request_.reset();
    }
    // The id is nonzero only while RunQueue waits out its delay; stopping it there keeps the
    // abandoned request from being sent.
    if (routineId_ != 0) {
        StopCoroutine(routineId_);
        routineId_ = 0;
    }
    // Both containers lose the task together. A key left behind in taskDict would make later
    // requests join a task that no longer runs.
    if (!taskList.empty()) {
        const DownloadTask& head = taskList.front();
        taskDict.erase(TaskKey(head.isContent, head.hashKey));
        taskList.pop_front();
    }
    currentTask.reset();
    // True only when an attempt was cut off from outside. The completion handler clears the flag
    // beforehand and restarts the queue itself.
    if (isRunning) {
        isRunning = false;
        StartQueue();
    }
}

void AssetDownloader::OnDownlaodCompleted(engine::WebRequest& request) {
    // An attempt abandoned meanwhile (its task removed) no longer concerns anyone.
    if (!request_ || request_.get() != &request || !currentTask) return;
    // Holds the request alive for the rest of this method, since request_ may have been its last
    // owner. It also empties request_, so RemoveCurrentTask finds nothing to abort.
    std::shared_ptr<WebRequest> finished = std::move(request_);
    // A copy, because currentTask and the head of the queue are gone before the callbacks and
    // their log lines need the address.
    const DownloadTask task = *currentTask;
    long code = request.responseCode();

    std::optional<std::string> delivered;
    if (request.result() == WebResult::Success && IsSuccessStatus(code)) {
        delivered = Accept(task, request);
    } else if (code > 0) {
        LogErrorStatus(request);
    } else {
        Log::Warning("AssetDownloader attempt failed, url: " + task.url + ", error: " + Log::Outside(request.error()));
    }

    // Cleared before the branches below, as StartQueue does nothing while it is set.
    isRunning = false;
    std::vector<Callback> callbacks;
    // Tests whether there is a result, not whether it has text: an empty body of a text task is
    // still delivered.
    if (delivered) {
        // Taken before the callbacks run, so a request they make for the same address is a new task.
        callbacks = std::move(taskDict[TaskKey(task.isContent, task.hashKey)]);
        RemoveCurrentTask();
    } else {
        FailAttempt();
    }
    // The next attempt is arranged before any callback runs, so a callback meets a consistent
    // queue. The finished task has already left it; RemoveCurrentTask called from a callback would
    // drop the following task.
    StartQueue();

    for (const Callback& callback : callbacks) {
        if (!callback) continue;
        // Each callback has its own guard, so one that throws does not keep the later ones from
        // their result.
        try {
            callback(*delivered);
        } catch (const std::exception& e) {
            Log::Error("AssetDownloader callback for " + task.url + " threw: " + e.what());
        } catch (...) {
            Log::Error("AssetDownloader callback for " + task.url + " threw");
        }
    }
}

void AssetDownloader::LogErrorStatus(const engine::WebRequest& request) {
    const long code = request.responseCode();
    Log::Warning("Request finished Successfully, but the server sent an error. Status Code: " + std::to_string(code) + "-" +
                 StatusText(code) + " Message: " + Log::Outside(request.text()));
}

// The digest is checked for both kinds. Text is then returned as it came, while a file has to pass
// the picture test before it is written, because nothing examines it again once it is cached.
std::optional<std::string> AssetDownloader::Accept(const DownloadTask& task, engine::WebRequest& request) {
    std::string why;
    if (!ContentMd5Matches(request, why)) {
        Log::Warning("AssetDownloader refused the answer for " + task.url + ": " + why);
        return std::nullopt;
    }
    if (task.isContent) return request.text();

    std::string path = CacheFilePath(task.url);
    const std::vector<unsigned char>& bytes = request.bytes();
    if (bytes.empty()) {
        // Not modified: the file already cached stands.
        if (request.responseCode() == 304 && Utils::isFileExists(path)) return path;
        Log::Warning("AssetDownloader refused the answer for " + task.url + ": the body is empty");
        return std::nullopt;
    }
    if (!IsAcceptablePicture(bytes, why)) {
        Log::Warning("AssetDownloader refused the answer for " + task.url + ": " + why);
        return std::nullopt;
    }
    if (!WriteFileAtomically(path, bytes, why)) {
        Log::Error("AssetDownloader could not store " + task.url + ": " + why);
        return std::nullopt;
    }
    return path;
}

void AssetDownloader::FailAttempt() {
    currentTask.reset();
    if (taskList.empty()) return;
    DownloadTask& head = taskList.front();
    // The count is lowered in the queue's own entry, since currentTask is just a copy. The task
    // stays at the head and is tried again before those behind it. With retry 3, three failures
    // bring it to 0 and the fourth drops the task.
    if (head.retry > 0) {
        --head.retry;
        return;
    }
    Log::Warning("AssetDownloader gave up on " + head.url + " after its last attempt");
    RemoveCurrentTask();
}

// RunQueue reads these when it builds a request, so an attempt already under way keeps its old
// limits.
void AssetDownloader::SetTimeouts(double connectSeconds, double transferSeconds) {
    connectTimeout_ = connectSeconds;
    transferTimeout_ = transferSeconds;
}

// The prefix keeps a text and a file request for one address apart, as their callbacks expect
// different things: the body or a path.
std::string AssetDownloader::TaskKey(bool isContent, const std::string& hashKey) {
    return (isContent ? "text:" : "file:") + hashKey;
}

void AssetDownloader::StartQueue() {
    // An inactive object runs no routines; OnEnable picks the queue up again.
    if (isRunning || taskList.empty() || !isActiveAndEnabled()) return;
    // The id is kept so that RemoveCurrentTask can stop the routine during its delay.
    routineId_ = StartCoroutine(RunQueue());
}

// Carries out a single attempt and ends; the completion handler starts a new routine for the next.
// The conditions are tested again here because isRunning is set only once the routine itself runs.
engine::Routine AssetDownloader::RunQueue() {
    if (isRunning || taskList.empty()) co_return;
    isRunning = true;
    sent_ = false;
    currentTask = taskList.front();
    auto request = WebRequest::Get(currentTask->url);
    request->SetConnectTimeout(connectTimeout_);
    request->SetTimeout(transferTimeout_);
    request->SetMaxBodyBytes(currentTask->isContent ? kMaxContentBytes : kMaxPictureBytes);
    // The completion handler holds this reference and tests it before the call, rather than
    // relying on a bare this when the answer comes in later.
    engine::Ref<AssetDownloader> self = RefAs<AssetDownloader>();
    request->OnCompleted([self](WebRequest& done) {
        if (self) self->OnDownlaodCompleted(done);
    });
    // Stored before the wait, so that RemoveCurrentTask can abandon the attempt while it is still
    // unsent.
    request_ = request;
    if (currentTask->delay > 0)
        co_await engine::Seconds(currentTask->delay);
    else
        co_await engine::NextFrame{};
    // The wait is over and the routine ends by itself, so there is nothing left to stop. If
    // request_ changed in the meantime, the attempt was abandoned and must not be sent.
    routineId_ = 0;
    if (request_ != request) co_return;
    // Set before Send, so that a completion arriving within that call cannot have its state
    // overwritten. From here on OnDisable leaves the attempt alone.
    sent_ = true;
    request->Send();
}

void AssetDownloader::OnEnable() { StartQueue(); }

void AssetDownloader::OnDisable() {
    // The routine was dropped with the object's deactivation; an attempt not yet sent starts over later.
    if (isRunning && !sent_) {
        // The task stays at the head of taskList with its retries untouched. OnEnable then begins
        // the attempt anew, with the full delay.
        request_.reset();
        currentTask.reset();
        routineId_ = 0;
        isRunning = false;
    }
}

// The request is aborted while request_ still owns it. Once the pointer is empty, a late
// completion is ignored. Callbacks still waiting are not called.
void AssetDownloader::OnDestroy() {
    if (request_) request_->Abort();
    request_.reset();
    Singleton<AssetDownloader>::OnDestroy();
}
