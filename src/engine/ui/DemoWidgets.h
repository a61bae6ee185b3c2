#pragma once
// A scene that shows every widget at work: pictures (rotated, scaled, faded), a nine-slice panel,
// wrapped and aligned texts, buttons, a toggle and a scroll view with a grid of items. It uses the
// shipped interface art when it is there and pictures drawn in code when it is not.
namespace engine {

class DemoWidgets {
public:
    static constexpr const char* kSceneName = "WidgetsDemo";
    static void Build();
};

// Registers the scene "WidgetsDemo" (`tilestack --demo widgets` loads it).
void RegisterWidgetsDemo();

}  // namespace engine
