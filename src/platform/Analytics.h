#pragma once
// The analytics service the game reports to: named events, level starts, finishes and failures, and the
// app's pause and resume. The desktop has no such service and drops every call; the recording one keeps
// the calls in order, for tests and the simulated device. "init" and "setDebugMode" start the service and
// are made only where a service exists (the phone).
#include <memory>
#include <string>
#include <vector>

namespace platform {

class Analytics {
public:
    virtual ~Analytics() = default;
    virtual void Init() {}
    virtual void SetDebugMode(bool /*on*/) {}
    virtual void OnEvent(const std::string& key, const std::string& value) = 0;
    virtual void OnEvent(const std::string& key) = 0;
    virtual void StartLevel(const std::string& level) = 0;
    virtual void FinishLevel(const std::string& level) = 0;
    virtual void FailLevel(const std::string& level) = 0;
    virtual void OnPause() = 0;
    virtual void OnResume() = 0;

    static Analytics& Current();
    // Null puts the desktop's back.
    static void SetCurrent(std::unique_ptr<Analytics> service);
};

class DesktopAnalytics : public Analytics {
public:
    void OnEvent(const std::string&, const std::string&) override {}
    void OnEvent(const std::string&) override {}
    void StartLevel(const std::string&) override {}
    void FinishLevel(const std::string&) override {}
    void FailLevel(const std::string&) override {}
    void OnPause() override {}
    void OnResume() override {}
};

class RecordingAnalytics : public Analytics {
public:
    // One call: "init", "setDebugMode" (value "true"), "onEvent", "startLevel", "finishLevel", "failLevel", "onPause" or "onResume", with its
    // key and value (the level number for the level calls; empty where the call has none).
    struct Call {
        std::string method;
        std::string key;
        std::string value;
        bool operator==(const Call&) const = default;
    };
    std::vector<Call> calls;

    // Every call passes here; the device's recording also writes it down.
    virtual void Add(Call call) { calls.push_back(std::move(call)); }

    void Init() override { Add({"init", {}, {}}); }
    void SetDebugMode(bool on) override { Add({"setDebugMode", {}, on ? "true" : "false"}); }

    void OnEvent(const std::string& key, const std::string& value) override { Add({"onEvent", key, value}); }
    void OnEvent(const std::string& key) override { Add({"onEvent", key, {}}); }
    void StartLevel(const std::string& level) override { Add({"startLevel", {}, level}); }
    void FinishLevel(const std::string& level) override { Add({"finishLevel", {}, level}); }
    void FailLevel(const std::string& level) override { Add({"failLevel", {}, level}); }
    void OnPause() override { Add({"onPause", {}, {}}); }
    void OnResume() override { Add({"onResume", {}, {}}); }
    // The calls of one method, in order.
    std::vector<Call> Of(const std::string& method) const {
        std::vector<Call> out;
        for (const Call& c : calls)
            if (c.method == method) out.push_back(c);
        return out;
    }
};

}  // namespace platform
