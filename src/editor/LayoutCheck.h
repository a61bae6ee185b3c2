#pragma once
// The live check of the layout being edited: LayoutVerdict's judgement on a worker thread of its own,
// so that the frame never waits for it. Each Start stops the check still running (its answer would be
// for tiles that are gone) and begins one on the new tiles; an answer needing no search (no tiles, an odd
// count) is there at once. Current() is read by the frame: the latest Start's answer, or Checking.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "editor/LayoutVerdict.h"

class LayoutCheck {
public:
    LayoutCheck();
    ~LayoutCheck();
    LayoutCheck(const LayoutCheck&) = delete;
    LayoutCheck& operator=(const LayoutCheck&) = delete;

    void Start(std::vector<PeerTile> tiles);
    LayoutVerdict Current() const;
    bool Pending() const;
    // Milliseconds the last answer took from its Start (0 for one needing no search).
    double LastMilliseconds() const;
    // Checks started, and those stopped by a later Start before they answered.
    long Started() const;
    long Cancelled() const;

private:
    void Work();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::atomic<bool> stop_{false};
    bool quit_ = false;
    long request_ = 0;    // the latest Start
    long answered_ = 0;   // the Start that `verdict_` answers
    long started_ = 0, cancelled_ = 0;
    std::vector<PeerTile> tiles_;
    LayoutVerdict verdict_;
    std::chrono::steady_clock::time_point startedAt_;
    double milliseconds_ = 0;
    std::thread worker_;
};
