#pragma once
// Boots the whole game headless, as `tilestack --headless` does, in a TestEnvironment: the loading scene
// runs and the main scene is up when the constructor returns. Then drive it like a player.
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/Define.h"
#include "board/BoardRules.h"
#include "engine/core/GameObject.h"
#include "platform/Analytics.h"
#include "platform/Device.h"
#include "support/TestEnvironment.h"

class UIControl;
class UIGame;
class UIMahjong;

class GameHarness {
public:
    explicit GameHarness(engine::Date date = {2026, 12, 23}, std::uint64_t seed = 1);
    // Runs `beforeBoot` in the fresh world before the game starts, and again before every relaunch: the
    // place to put stand-ins for the phone's services (see StandInAdSdk).
    GameHarness(std::function<void()> beforeBoot, engine::Date date = {2026, 12, 23}, std::uint64_t seed = 1);
    // On the device the options name (the command line's --device and its options).
    explicit GameHarness(platform::DeviceOptions device, engine::Date date = {2026, 12, 23}, std::uint64_t seed = 1);
    ~GameHarness();
    TestEnvironment& env() { return env_; }
    // Every analytics call of the run (the harness installs a recorder; the simulated device has its own).
    platform::RecordingAnalytics& analytics() { return *analytics_; }
    UIControl& control() const;
    UIGame& game() const;

    engine::GameObject* Find(const std::string& path) const;   // null when missing
    bool IsActive(const std::string& path) const;
    // Clicks the button or toggle at `path` and runs one frame; fails the test when it cannot.
    void Tap(const std::string& path);
    void Back();
    void Pause();
    void Resume();
    void Step(int frames = 1) { env_.StepFrames(frames); }
    void Advance(double seconds) { env_.AdvanceSeconds(seconds); }
    // The automation's state document (scene, dialogs, stores, ...).
    nlohmann::ordered_json Dump() const;
    // Quits and relaunches on the same data folder (and device, whose clock runs on), then boots again.
    void Relaunch();

    // The board. Play chooses a level as the level select or the daily screen does and opens the game
    // screen; the layers are in and at rest when it returns.
    void Play(Define::GameMode kind, int number, int level);
    void Settle();
    // Replaces the board with one built from these tiles (the level's own layout is not used), dealt and
    // settled; with `faces`, the tiles then show those faces in creation order.
    void SetBoard(std::initializer_list<TilePos> tiles, std::vector<int> faces = {});
    static BoardRules::Grid Grid(std::initializer_list<TilePos> tiles);
    // The tiles on the board (of a board from SetBoard) show these faces, in board order; settled.
    void SetFaces(const std::vector<int>& faces);
    // A tile of the board (not of the history); fails the test when there is none.
    UIMahjong* Tile(int layer, int row, int column) const;
    // Taps the tile as a player's tap would and runs one frame.
    void TapTile(int layer, int row, int column);
    void TapTile(UIMahjong* mj);
    // How many times the effect has been played this run.
    static size_t Played(const std::string& clip);
    // The automation's "board" section.
    nlohmann::ordered_json Board() const;

private:
    void Boot();
    void InstallDevice();
    TestEnvironment env_;
    std::function<void()> beforeBoot_;
    platform::DeviceOptions device_;
    platform::RecordingAnalytics* analytics_ = nullptr;
    BoardRules::Grid grid_;   // of the last SetBoard
};
