/*
 * Boots the whole game inside a test and drives it frame by frame. Each constructor installs the
 * device first and then boots, which loads the loading scene and steps until the main scene is
 * active. Input calls such as taps, back and pause step one frame afterwards, so the game has
 * reacted before the test looks; calls that set up a board step until it is settled. The harness
 * keeps the device options, the boot hook and the last grid, because Relaunch and SetFaces build
 * from them again.
 */
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <thread>
#include <stdexcept>

#include "controller/GameScenes.h"
#include "controller/UIControl.h"
#include "controller/BoardAutomation.h"
#include "board/UIGame.h"
#include "board/UIMahjong.h"
#include "engine/Application.h"
#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/core/Scene.h"
#include "engine/automation/ScriptRunner.h"
#include "platform/DeviceAnalytics.h"
#include "platform/SimulatedDevice.h"
#include "platform/WallClock.h"

namespace {
// Bounds the frames Settle may take as well as the part of Boot that runs without waiting in real
// time.
constexpr int kMaxBootFrames = 600;
constexpr auto kBootPatience = std::chrono::seconds(60);
}

GameHarness::GameHarness(engine::Date date, std::uint64_t seed) : GameHarness(platform::DeviceOptions{}, date, seed) {}

// The hook is kept as a member, so Boot runs it again on every Relaunch, not just this first time.
GameHarness::GameHarness(std::function<void()> beforeBoot, engine::Date date, std::uint64_t seed)
    : env_(date, seed), beforeBoot_(std::move(beforeBoot)) {
    InstallDevice();
    Boot();
}

GameHarness::GameHarness(platform::DeviceOptions device, engine::Date date, std::uint64_t seed)
    : env_(date, seed), device_(std::move(device)) {
    InstallDevice();
    Boot();
}

// The next test starts on the desktop.
GameHarness::~GameHarness() { platform::Device::Install(platform::DeviceOptions{}); }

// Points analytics_ at whatever records the calls: the simulated phone's own analytics when one is
// active, otherwise a recorder installed here. A simulated phone brings a new object with each
// install, so analytics_ has to be set again then.
void GameHarness::InstallDevice() {
    std::string error;
    EXPECT_TRUE(platform::Device::Install(device_, &error)) << error;
    if (platform::SimulatedDevice* sim = platform::SimulatedDevice::Active()) {
        analytics_ = sim->analytics();
        return;
    }
    auto recorder = std::make_unique<platform::RecordingAnalytics>();
    // The plain pointer must be taken before the move, which leaves recorder empty.
    analytics_ = recorder.get();
    platform::Analytics::SetCurrent(std::move(recorder));
}

UIControl& GameHarness::control() const {
    UIControl* control = UIControl::gUIControl.get();
    if (!control) throw std::runtime_error("GameHarness: no controller");
    return *control;
}

UIGame& GameHarness::game() const {
    UIGame* game = control().uigame.get();
    if (!game) throw std::runtime_error("GameHarness: no game screen");
    return *game;
}

void GameHarness::Play(Define::GameMode kind, int number, int level) {
    EXPECT_EQ(BoardAutomation::Play(kind, number, level), "");
    Settle();
}

// The check comes before each step, so a board already settled costs no frame. One that never
// settles fails the test after 600 frames instead of hanging it.
void GameHarness::Settle() {
    for (int i = 0; i < kMaxBootFrames && !game().IsBoardSettled(); ++i) env_.StepFrames(1);
    EXPECT_TRUE(game().IsBoardSettled());
}

// Each row is a line of cells at layer * kRowsPerLayer + row, and grows only as far as its last
// tile. Columns 2 and 5 of one row give 0 0 1 0 0 1. Layer and row must lie within the board.
BoardRules::Grid GameHarness::Grid(std::initializer_list<TilePos> tiles) {
    BoardRules::Grid grid(BoardRules::kLayers * BoardRules::kRowsPerLayer);
    for (const TilePos& t : tiles) {
        auto& line = grid[t.layer * BoardRules::kRowsPerLayer + t.row];
        if (static_cast<int>(line.size()) <= t.column) line.resize(t.column + 1, 0);
        line[t.column] = 1;
    }
    return grid;
}

void GameHarness::SetBoard(std::initializer_list<TilePos> tiles, std::vector<int> faces) {
    UIGame& g = game();
    g.RecycleAllMj();
    g.mTotalLayers = 0;
    g.mScale = 1.f;
    grid_ = Grid(tiles);
    // SetFaces rebuilds from grid_, so it has to hold the new layout before the faces are set.
    // With no faces given, the ones CreatBoard chose stay.
    g.CreatBoard(grid_);
    if (!faces.empty()) SetFaces(faces);
    Settle();
}

void GameHarness::SetFaces(const std::vector<int>& faces) {
    // The board is built again from its own record with these faces, as a continued board is.
    UIGame& g = game();
    // Captured before RecycleAllMj, while the board it describes still stands. Faces follow the
    // order of the record's tiles, one for each.
    SavedBoard::Record record = g.CaptureBoard();
    ASSERT_EQ(faces.size(), record.tiles.size());
    for (size_t i = 0; i < faces.size(); ++i) record.tiles[i].face = faces[i];
    g.RecycleAllMj();
    g.mTotalLayers = 0;
    g.mScale = 1.f;
    g.CreatBoard(grid_, &record);
    ASSERT_EQ(g.uiMjList.size(), faces.size()) << "the board with these faces was not taken";
    Settle();
}

// An empty place fails the test but still returns null, so a caller has to check before using the
// tile.
UIMahjong* GameHarness::Tile(int layer, int row, int column) const {
    UIMahjong* mj = game().TileAt(layer, row, column);
    EXPECT_NE(mj, nullptr) << "no tile at " << layer << "/" << row << "/" << column;
    return mj;
}

void GameHarness::TapTile(int layer, int row, int column) {
    EXPECT_EQ(BoardAutomation::TapTile(layer, row, column), "");
    env_.StepFrames(1);
}

// Calls the tile's click handler directly, whereas the version taking a position goes through
// BoardAutomation and expects no error text back.
void GameHarness::TapTile(UIMahjong* mj) {
    ASSERT_NE(mj, nullptr);
    mj->Onclick();
    env_.StepFrames(1);
}

nlohmann::ordered_json GameHarness::Board() const { return BoardAutomation::Dump(); }

void GameHarness::Boot() {
    if (beforeBoot_) beforeBoot_();
    GameScenes::Register();
    engine::SceneManager::LoadScene(GameScenes::kLoadingScene);
    // The main scene is prepared on a worker thread; on a loaded machine it may need more than the frames
    // the loading takes, so past them wait in real time too.
    const auto deadline = std::chrono::steady_clock::now() + kBootPatience;
    for (int i = 0; engine::SceneManager::Active().name() != GameScenes::kMainScene; ++i) {
        // The first 600 rounds run at full speed; after that each one sleeps a millisecond, until
        // 60 seconds have passed since loading began. Giving up only leaves the loop, so the check
        // at the end reports the scene it was stuck in.
        if (i >= kMaxBootFrames) {
            if (std::chrono::steady_clock::now() > deadline) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        env_.StepFrames(1);
    }
    env_.StepFrames(1);   // the main scene's first frame: its Start hooks have run
    EXPECT_EQ(engine::SceneManager::Active().name(), GameScenes::kMainScene);
}

engine::GameObject* GameHarness::Find(const std::string& path) const { return engine::SceneManager::FindPath(path); }

// False for a path that finds nothing, and for an object that is itself on but has a parent
// switched off.
bool GameHarness::IsActive(const std::string& path) const {
    auto* object = Find(path);
    return object && object->activeInHierarchy();
}

void GameHarness::Tap(const std::string& path) {
    std::string error = engine::ScriptRunner::Tap(path);
    EXPECT_EQ(error, "");
    env_.StepFrames(1);
}

void GameHarness::Back() {
    // Press and release are both queued before the frame is stepped, so no key stays held for
    // later steps.
    engine::Input::QueueKeyDown(engine::KeyCode::Escape);
    engine::Input::QueueKeyUp(engine::KeyCode::Escape);
    env_.StepFrames(1);
}

void GameHarness::Pause() {
    engine::Application::SetPaused(true);
    env_.StepFrames(1);
}

void GameHarness::Resume() {
    engine::Application::SetPaused(false);
    env_.StepFrames(1);
}

nlohmann::ordered_json GameHarness::Dump() const {
    // The runner needs a stream to write to; this one is dropped and only the returned JSON is
    // used.
    std::ostringstream sink;
    engine::ScriptRunner runner(sink);
    return runner.Dump();
}

void GameHarness::Relaunch() {
    // The clock is read before the restart and put back before Boot, so the new run starts at the
    // time the old one ended. A clock that was not set is left that way.
    const bool clockSet = platform::WallClock::IsSet();
    const engine::LocalDateTime now = platform::WallClock::Now();
    env_.Restart();
    // A new run on the phone starts its services afresh; the desktop's recorder keeps the calls.
    if (device_.simulated()) InstallDevice();
    if (clockSet) platform::WallClock::SetNow(now);
    Boot();
}

size_t GameHarness::Played(const std::string& clip) {
    size_t n = 0;
    for (const engine::AudioRecord& r : engine::Audio::Recorded())
        if (r.clip == clip && r.action == engine::AudioAction::Play) ++n;
    return n;
}
