#pragma once
// The automation of the board (docs/automation.md): choosing a level as the level select or the daily
// screen would and opening the game screen, tapping tiles, the hint, undo and shuffle buttons, solving
// the present board, and the "board" section of the dump.
#include <string>

#include <nlohmann/json.hpp>

#include "base/Define.h"

class BoardAutomation {
public:
    static constexpr int kModes = 20;
    static constexpr int kModeLevels = 60;
    static constexpr int kDailyKinds = 3;
    static constexpr int kDailyLevels = 120;

    // Adds the commands and the dump section to the script runner.
    static void Register();

    // Sets the controller's selection and opens the game screen from whatever screen is up. `number` is
    // the mode (1 to 20) or the daily difficulty (1 easy, 2 normal, 3 hard). Returns an error text,
    // empty on success.
    static std::string Play(Define::GameMode kind, int number, int level);
    // Opens a layout or map file (its first layout) as a level, as My layouts does (desktop only).
    static std::string PlayFile(const std::string& path);
    static std::string TapTile(int layer, int row, int column);
    static std::string PressHint();
    static std::string PressUndo();
    static std::string PressShuffle(bool yes);
    // The desktop's redo and restart, as their keys (refused on a phone).
    static std::string PressRedo();
    static std::string PressRestart();
    // Presses arrow keys, one a frame, along the shortest way the focus can go to the free tile at that
    // place (planned with the focus's own rule, then pressed for real). Fails when no arrow path leads
    // there or the focus did not land on it.
    static std::string FocusOn(int layer, int row, int column);
    // The "board" dump section.
    static nlohmann::ordered_json Dump();
};
