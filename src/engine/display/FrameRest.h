#pragma once
// When a window's frame loop may sleep on the event queue. Once the screen has been still for half a
// second (kStillFrames frames at 60 a second): changes right after input or an animation often come a
// few frames apart. After a sleep that ended because something was due rather than for an event (a
// routine's wait, a clock's next second), it sleeps again as soon as one frame shows nothing new: the
// due work has drawn its change, and asks anew for whatever comes next; but two frames in a row that
// present are an animation, which gets the half second again. So a shown clock costs about two frames
// a second, not thirty.
namespace engine {

class FrameRest {
public:
    static constexpr int kStillFrames = 30;

    // An event came (input, a window change): the next change may be followed by more.
    void EventCame() {
        wokeForDue_ = false;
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
        return stillFrames_ >= (wokeForDue_ ? 1 : kStillFrames);
    }
    // The loop slept; `byEvent`: an event ended the sleep, else the time it slept for ran out.
    void Woke(bool byEvent) { wokeForDue_ = !byEvent; }

private:
    int stillFrames_ = 0;
    bool wokeForDue_ = false;
    bool lastPresented_ = false;
    int sinceEvent_ = 0;   // frames since the last event, up to kStillFrames
};

}  // namespace engine
