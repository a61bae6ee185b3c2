/*
 * Runs LayoutVerdict::Judge on one worker thread and hands callers the answer to the newest
 * request. Start numbers each request under mutex_, and the worker sleeps while answered_ equals
 * request_. Judging runs with the mutex released, so the number is compared again before an answer
 * is stored.
 */
#include "editor/LayoutCheck.h"

// worker_ is declared last, so the mutex, flags and counters exist before Work touches them.
LayoutCheck::LayoutCheck() : worker_([this] { Work(); }) {}

LayoutCheck::~LayoutCheck() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        quit_ = true;
        stop_ = true;
    }
    wake_.notify_all();
    // Joined with mutex_ released, since the worker must lock it to see quit_ and return.
    worker_.join();
}

void LayoutCheck::Start(std::vector<PeerTile> tiles) {
    LayoutVerdict quick = LayoutVerdict::Quick(tiles);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (answered_ != request_) ++cancelled_;
        ++request_;
        ++started_;
        startedAt_ = std::chrono::steady_clock::now();
        if (quick.state != LayoutVerdict::State::Checking) {
            // No search needed: answered now, and the worker has nothing to do.
            verdict_ = std::move(quick);
            // If the worker is still judging request 4 when request 5 is answered here, its result
            // is dropped, as 4 != 5.
            answered_ = request_;
            milliseconds_ = 0;
            tiles_.clear();
        } else {
            tiles_ = std::move(tiles);
            verdict_ = {};
        }
        stop_ = true;   // whatever the worker is judging is out of date
    }
    wake_.notify_all();
}

LayoutVerdict LayoutCheck::Current() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return answered_ == request_ ? verdict_ : LayoutVerdict{};
}

bool LayoutCheck::Pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return answered_ != request_;
}

double LayoutCheck::LastMilliseconds() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return milliseconds_;
}

long LayoutCheck::Started() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return started_;
}

long LayoutCheck::Cancelled() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return cancelled_;
}

void LayoutCheck::Work() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return quit_ || answered_ != request_; });
        if (quit_) return;
        const long request = request_;
        // A copy, because Start may replace tiles_ while Judge runs unlocked.
        std::vector<PeerTile> tiles = tiles_;
        // Cleared under the lock that read request_, so a later Start's stop is not lost.
        stop_ = false;
        lock.unlock();
        LayoutVerdict verdict = LayoutVerdict::Judge(tiles, &stop_);
        lock.lock();
        // A later Start has made this answer stale: the loop takes that one instead.
        if (request != request_ || verdict.state == LayoutVerdict::State::Stopped) continue;
        verdict_ = std::move(verdict);
        answered_ = request;
        milliseconds_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - startedAt_).count();
    }
}
