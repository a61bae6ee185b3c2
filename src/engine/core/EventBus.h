#pragma once
// Named events with an optional argument. A listener stays registered while its Subscription lives.
#include <any>
#include <functional>
#include <string>
#include <utility>

namespace engine {

class Subscription {
public:
    Subscription() = default;
    Subscription(Subscription&& o) noexcept : id_(std::exchange(o.id_, 0)) {}
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) { Reset(); id_ = std::exchange(o.id_, 0); }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }
    void Reset();
    bool active() const { return id_ != 0; }

private:
    friend class EventBus;
    explicit Subscription(unsigned long long id) : id_(id) {}
    unsigned long long id_ = 0;
};

class EventBus {
public:
    using Handler = std::function<void(const std::any& argument)>;
    [[nodiscard]] static Subscription AddListener(const std::string& name, Handler handler);
    // Calls every listener of `name` registered at the time of the call, in registration order.
    static void Send(const std::string& name, const std::any& argument = {});
    static size_t ListenerCount(const std::string& name);
};

}  // namespace engine
