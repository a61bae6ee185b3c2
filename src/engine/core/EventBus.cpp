/*
 * Keeps the listeners of all events in one process-wide list, in order of registration.
 * AddListener stores an entry and returns a Subscription with its id; Reset erases the entry by
 * that id. There is no lock, so calls from different threads must not overlap.
 */
#include "engine/core/EventBus.h"

#include <algorithm>
#include <map>
#include <vector>

namespace engine {

namespace {
struct Listener {
    unsigned long long id;
    std::string name;
    EventBus::Handler handler;
};
std::vector<Listener>& Listeners() {
    static std::vector<Listener> listeners;
    return listeners;
}
// Starts at 1 because id 0 marks an empty Subscription.
unsigned long long g_next = 1;
}  // namespace

void Subscription::Reset() {
    if (!id_) return;
    std::erase_if(Listeners(), [&](const Listener& l) { return l.id == id_; });
    id_ = 0;
}

Subscription EventBus::AddListener(const std::string& name, Handler handler) {
    unsigned long long id = g_next++;
    Listeners().push_back({id, name, std::move(handler)});
    return Subscription(id);
}

void EventBus::Send(const std::string& name, const std::any& argument) {
    // Collected up front, so a listener added during this send waits for the next one.
    std::vector<unsigned long long> ids;
    for (auto& l : Listeners())
        if (l.name == name) ids.push_back(l.id);
    for (auto id : ids) {
        // A listener may remove others (or itself) while running: look each one up again.
        auto& all = Listeners();
        auto it = std::find_if(all.begin(), all.end(), [&](const Listener& l) { return l.id == id; });
        if (it == all.end()) continue;
        // A copy, because the handler may erase its own entry or make the vector reallocate while
        // it runs.
        auto handler = it->handler;
        if (handler) handler(argument);
    }
}

size_t EventBus::ListenerCount(const std::string& name) {
    return static_cast<size_t>(std::count_if(Listeners().begin(), Listeners().end(),
                                             [&](const Listener& l) { return l.name == name; }));
}

}  // namespace engine
