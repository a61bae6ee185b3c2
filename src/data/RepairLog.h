#pragma once
// What the repair of one stored record changed, said in one log line however much of it was damaged:
// how many changes, then the first few. A stored record is outside text of any length, so a line for
// each of its entries would let one damaged record fill the log.
#include <cstddef>
#include <string>
#include <vector>

class RepairLog {
public:
    static constexpr std::size_t kShown = 3;   // changes written out; the rest only counted

    // `head` starts the line ("BestTimes repair"); `things` names several changes ("changes").
    explicit RepairLog(std::string head, std::string things = "changes");
    // One change, already fit for a log line (outside text escaped and bounded by the caller).
    void Add(std::string change);
    std::size_t Count() const { return count_; }
    bool Any() const { return count_ > 0; }

    // "" without a change; "HEAD: CHANGE" for one; "HEAD: N THINGS: A; B; C; and N-3 more" for more.
    std::string Line() const;
    void Warn() const;   // Line() as a warning, when there is one
    void Tell() const;   // Line() as information, when there is one

private:
    std::string head_;
    std::string things_;
    std::vector<std::string> shown_;
    std::size_t count_ = 0;
};
