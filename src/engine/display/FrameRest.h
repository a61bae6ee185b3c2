#pragma once
// When a window's frame loop may sleep on the event queue. Once the screen has been still for half a
// second (kStillFrames frames at 60 a second): changes right after input or an animation often come a
// few frames apart. After a sleep that ended because something was due rather than for an event (a
// routine's wait, a clock's next second), it sleeps again as soon as one frame shows nothing new: the
// due work has drawn its change, and asks anew for whatever comes next; but two frames in a row that
// present are an animation, which gets the half second again. A sleep that ended for a frame asked for
// by time alone (Application::RequestFrameBy: a clock's next second) needs not even that one: the asked
// frame draws its change, asks anew, and the loop sleeps again straight after it. So a shown clock
// costs one frame a second, not thirty.
namespace engine {

class FrameRest {
public:
    static constexpr int kStillFrames = 30;

    // An event came (input, a window change): the next change may be followed by more.
    void EventCame() {
        wokeForDue_ = false;
        wokeForAskedFrame_ = false;
        sinceEvent_ = 0;
    }
    // Input or another event came within the last kStillFrames frames.
    bool EventLately() const { return sinceEvent_ < kStillFrames; }
    // After a frame: whether it presented anything. True when the loop may sleep now.
    bool AfterFrame(bool presented) {
        if (sinceEvent_ < kStillFrames) ++sinceEvent_;
        if (presented && lastPresented_) wokeForDue_ = false;
        lastPresented_ = presented;
        stillFrames_ = presented ? 0 : stillFrames_ + 1;
        const bool asked = wokeForAskedFrame_;
        wokeForAskedFrame_ = false;
        return asked || stillFrames_ >= (wokeForDue_ ? 1 : kStillFrames);
    }
    // The loop slept; `byEvent`: an event ended the sleep, else the time it slept for ran out.
    // `forAskedFrame`: what was due was only a frame asked for by time.
    void Woke(bool byEvent, bool forAskedFrame = false) {
        wokeForDue_ = !byEvent;
        wokeForAskedFrame_ = !byEvent && forAskedFrame;
    }

private:
    int stillFrames_ = 0;
    bool wokeForDue_ = false;
    bool wokeForAskedFrame_ = false;   // until the first frame after that wake
    bool lastPresented_ = false;
    int sinceEvent_ = 0;   // frames since the last event, up to kStillFrames
};

}  // namespace engine
