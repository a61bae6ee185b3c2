/*
 * Gathers change texts one at a time and joins them into a single line on request, keeping memory
 * and log output small however many changes come in.
 */
#include "data/RepairLog.h"

#include <utility>

#include "engine/core/Log.h"

RepairLog::RepairLog(std::string head, std::string things) : head_(std::move(head)), things_(std::move(things)) {}

void RepairLog::Add(std::string change) {
    ++count_;
    // Later texts are dropped, though count_ has already counted them: five changes end in "; and
    // 2 more".
    if (shown_.size() < kShown) shown_.push_back(std::move(change));
}

std::string RepairLog::Line() const {
    if (count_ == 0) return "";
    if (count_ == 1) return head_ + ": " + shown_.front();
    std::string line = head_ + ": " + std::to_string(count_) + " " + things_ + ": ";
    for (std::size_t i = 0; i < shown_.size(); ++i) line += (i ? "; " : "") + shown_[i];
    if (count_ > shown_.size()) line += "; and " + std::to_string(count_ - shown_.size()) + " more";
    return line;
}

void RepairLog::Warn() const {
    if (Any()) engine::Log::Warning(Line());
}

void RepairLog::Tell() const {
    if (Any()) engine::Log::Info(Line());
}
