#pragma once
// Registers the game's scenes: "LoadingScene" (the first one) and "MainScene".
class GameScenes {
public:
    static constexpr const char* kLoadingScene = "LoadingScene";
    static constexpr const char* kMainScene = "MainScene";
    static void Register();
    // The automation's view of the game (active dialogs, ...), added to every dump.
    static void RegisterDumpSections();
};
