#pragma once
// The whole game on the simulated phone with a remote configuration file, for the services' tests: boot,
// run until something has happened, read what the device recorded.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/Application.h"
#include "engine/io/WebRequest.h"
#include "platform/SimOnlineConfig.h"
#include "platform/SimulatedDevice.h"
#include "support/GameHarness.h"

class DeviceGame {
public:
    static constexpr double kRealLimitSeconds = 60;

    std::map<std::string, std::string> params = {{"ad_provider", "admob=1"}};
    std::unique_ptr<GameHarness> game;

    DeviceGame()
        : configFile_(std::filesystem::temp_directory_path() /
                      ("tilestack-services-" + std::to_string(::getpid()) + "-" +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".json")) {}
    ~DeviceGame() {
        game.reset();
        std::filesystem::remove(configFile_);
    }

    // Writes the parameters and boots (or relaunches on the same data), then waits for the configuration.
    void Boot() {
        WriteConfig();
        if (game) {
            game->Relaunch();
        } else {
            platform::DeviceOptions options;
            options.name = "android-sim";
            options.remoteConfig = configFile_.string();
            game = std::make_unique<GameHarness>(options);
        }
        EXPECT_TRUE(RunUntil([] {
            auto* d = platform::SimulatedDevice::Active();
            return d && d->config() && d->config()->Arrived();
        }));
        game->Advance(1.5);   // the ad manager's next poll sees it
    }

    // Runs frames until `done`, giving file reads real time to finish.
    bool RunUntil(const std::function<bool()>& done) {
        const auto start = std::chrono::steady_clock::now();
        while (!done()) {
            if (std::chrono::steady_clock::now() - start > std::chrono::duration<double>(kRealLimitSeconds)) return false;
            game->Step(1);
            if (engine::WebRequest::PendingCount() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    static platform::SimulatedDevice& Device() { return *platform::SimulatedDevice::Active(); }

    // The device's analytics file, one JSON object a line.
    std::vector<nlohmann::json> Recorded() const {
        std::vector<nlohmann::json> out;
        std::ifstream in(engine::Application::persistentDataPath() / platform::SimulatedDevice::kAnalyticsFile);
        std::string line;
        while (std::getline(in, line)) out.push_back(nlohmann::json::parse(line));
        return out;
    }
    // The values of the recorded events of one key, in order.
    std::vector<std::string> Events(const std::string& key) const {
        std::vector<std::string> out;
        for (const auto& line : Recorded())
            if (line["method"] == "onEvent" && line["key"] == key) out.push_back(line["value"]);
        return out;
    }

private:
    void WriteConfig() {
        nlohmann::json doc(params);
        std::ofstream(configFile_) << doc.dump();
    }
    std::filesystem::path configFile_;
};
