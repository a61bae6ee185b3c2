#pragma once
// Link sharing on the social network, with the same gift as a finished rewarded video when a share
// succeeds. The link comes from the remote configuration and falls back to the store page when it is
// not a web or store address. One share is open at a time and its result is taken once; a success
// records the day's share, so the share buttons hide until the next day and a share pays once a day.
// Off the phone there is no client: the buttons stay hidden and a share ends at once in the error.
#include <cstdint>
#include <string>

#include "base/Singleton.h"

class FBSdk : public Singleton<FBSdk> {
public:
    static constexpr const char* kShareEvent = "FaceBookShare";

    bool shareSuccess = false;   // a share succeeded in this run; not persisted

    // Initialises the client unless it already is.
    void Init();
    bool IsInitialized() const;
    void Share();
    void ShareOnSuccess(const std::string& msg);
    void ShareOnCancel(const std::string& msg);
    void ShareOnError(const std::string& msg);
    bool TodayShareSuccess() const { return shareSuccess; }
    void FinishTodayShareTask() { shareSuccess = false; }

    // Whether a share button is shown: the client is initialised and today's share is still to come.
    bool IsShareOffered() const;
    // A share is waiting for its result.
    bool IsSharing() const { return openShare_ != 0; }
    // The link a share uses now: the configured one when it may be shared, else the default.
    static std::string ShareUrl();

private:
    void OnResult(std::uint64_t share, const std::string& error, bool cancelled);

    std::uint64_t openShare_ = 0;   // the open share's number, 0 when none is open
    std::uint64_t lastShare_ = 0;
};
