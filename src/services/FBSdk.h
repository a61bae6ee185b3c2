#pragma once
// Link sharing on the social network. The desktop has no client for it, so a share always takes the
// error path: the start is reported, the error is logged, and nothing is granted. A success would grant
// the same gift as a finished rewarded video.
#include <string>

#include "app/Singleton.h"

class FBSdk : public Singleton<FBSdk> {
public:
    static constexpr const char* kShareEvent = "FaceBookShare";

    bool shareSuccess = false;   // a share succeeded in this run; not persisted

    void Init();
    bool IsInitialized() const { return initialized_; }
    void Share();
    void ShareOnSuccess(const std::string& msg);
    void ShareOnCancel(const std::string& msg);
    void ShareOnError(const std::string& msg);
    bool TodayShareSuccess() const { return shareSuccess; }
    void FinishTodayShareTask() { shareSuccess = false; }

private:
    bool initialized_ = false;
};
