#pragma once
// A list of listeners called in the order added: a button's onClick, a toggle's onValueChanged.
// Invoke works on a copy, so a listener may add or remove listeners (or destroy the widget) safely.
#include <functional>
#include <vector>

namespace engine {

template <class... Args>
class Signal {
public:
    using Listener = std::function<void(Args...)>;

    void AddListener(Listener listener) {
        if (listener) listeners_.push_back(std::move(listener));
    }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }
    void Invoke(Args... args) const {
        auto copy = listeners_;
        for (auto& listener : copy) listener(args...);
    }

private:
    std::vector<Listener> listeners_;
};

}  // namespace engine
