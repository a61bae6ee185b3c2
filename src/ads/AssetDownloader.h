#pragma once
// Fetches remote texts and files over http(s), one attempt at a time, in request order. A text download
// hands the body to its callers; a file download stores it in the cache folder under the MD5 of the
// address and hands out the file's path. A request for an address that already has a task of the same
// kind (text or file) joins it, so the address is fetched once and every caller is told, in order.
// Each attempt waits the request's delay first (game time; a frame when 0); a failed attempt is
// retried while retries are left, after which the request is dropped and its callers hear nothing.
//
// Only sound bodies reach the cache, because a cache file counts by its existence alone and is never
// expired: a file body must be a picture (every file this game downloads is one) of at most
// kMaxPictureBytes and kMaxPictureSide pixels a side, not empty, not cut short and matching its
// Content-MD5 header when there is one; it is written atomically, and a failed write is a failed attempt.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Singleton.h"
#include "engine/core/Routine.h"

namespace engine {
class WebRequest;
}

class AssetDownloader : public Singleton<AssetDownloader> {
public:
    using Callback = std::function<void(const std::string&)>;

    AssetDownloader();

    struct DownloadTask {
        std::string url;
        bool isContent = false;  // true: text, false: file
        Callback callback;       // the first caller's
        float delay = 0;         // seconds before each attempt
        std::int32_t retry = 0;  // attempts left after the current one
        std::string hashKey;     // MD5 of the address, also the cache file's name
    };

    // How the callers ask: the delay before each attempt and the retries after the first.
    struct Policy {
        float delay;
        std::int32_t retry;
    };
    static constexpr Policy kFilterCheck{0.0f, 3};
    static constexpr Policy kCatalogue{0.0f, 3};
    static constexpr Policy kIcon{0.2f, 1};
    static constexpr Policy kPicture{2.5f, 1};

    static constexpr std::size_t kMaxContentBytes = 1u << 20;
    static constexpr std::size_t kMaxPictureBytes = 4u << 20;
    static constexpr int kMaxPictureSide = 2048;

    // Queues a request; an address that is not http(s) is refused with a log line and queues nothing.
    void Download(bool isContent, const std::string& url, float delay, std::int32_t retry, Callback callback);
    void DownloadContent(const std::string& url, float delay, std::int32_t retry, Callback callback);
    void DownloadFile(const std::string& url, float delay, std::int32_t retry, Callback callback);
    void DownloadContent(const std::string& url, Policy policy, Callback callback);
    void DownloadFile(const std::string& url, Policy policy, Callback callback);

    // A request of either kind for the address with this key is waiting or in progress.
    bool IsTaskExisted(const std::string& hashKey) const;
    bool IsAssetCached(const std::string& url) const;
    // The cache file of the address when it exists, else "".
    std::string GetCachedAssetFilePath(const std::string& url) const;
    // The cache file the address would have, whether it exists or not.
    static std::string CacheFilePath(const std::string& url);

    // Drops the task at the head of the queue with its waiting callbacks, uncalled.
    void RemoveCurrentTask();
    // The web fetch's completion for the attempt in progress.
    void OnDownlaodCompleted(engine::WebRequest& request);
    // Logs an answer with an error status the way the downloader does (the filter check says it too).
    static void LogErrorStatus(const engine::WebRequest& request);

    // Time-outs of each attempt from now on (tests shorten them).
    void SetTimeouts(double connectSeconds, double transferSeconds);
    bool IsIdle() const { return taskList.empty() && !isRunning; }
    // The addresses waiting or in progress, in order (for the automation's dump).
    std::vector<std::string> QueuedUrls() const {
        std::vector<std::string> urls;
        for (const DownloadTask& task : taskList) urls.push_back(task.url);
        return urls;
    }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    static std::string TaskKey(bool isContent, const std::string& hashKey);
    void StartQueue();
    engine::Routine RunQueue();
    // The body's text for a text task or the written file's path for a file task; nothing when the
    // body may not be handed out (logged).
    std::optional<std::string> Accept(const DownloadTask& task, engine::WebRequest& request);
    void FailAttempt();

    std::deque<DownloadTask> taskList;                  // the head is the one in progress
    std::map<std::string, std::vector<Callback>> taskDict;  // by TaskKey, in registration order
    bool isRunning = false;
    std::optional<DownloadTask> currentTask;

    std::shared_ptr<engine::WebRequest> request_;  // the attempt in progress
    bool sent_ = false;  // the attempt in progress has left its delay behind
    engine::RoutineId routineId_ = 0;
    double connectTimeout_;
    double transferTimeout_;
};
