/*
 * Lets scripts drive the layout editor and read its state. Run takes the first word of its
 * arguments as the command, checks the rest, makes sure the editor can take it, then acts through
 * pointer events or the editor's own methods and runs frames before it returns. Dump reads the
 * editor and its model without changing them, and works in any state of the main scene. Both reach
 * the editor through the global UIControl, so they find none until that scene is up.
 */
#include "controller/EditorAutomation.h"

#include <chrono>
#include <sstream>

#include "controller/UIControl.h"
#include "data/DataGameModeSave.h"
#include "data/DataGameProgress.h"
#include "data/DataLevelCsv.h"
#include "editor/EditorLayout.h"
#include "engine/Application.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/input/EventSystem.h"
#include "platform/Device.h"
#include "screens/EditorCanvas.h"
#include "screens/UILayoutEditor.h"
#include "screens/UIMenu.h"
#include "screens/UIMyLayouts.h"

namespace {
// Only a broken check takes that long, however busy the machine.
constexpr auto kWaitDeadline = std::chrono::seconds(60);

// Looked up afresh on each call, since the editor goes away with its scene. Null when there is no
// controller or its reference to the editor is empty.
UILayoutEditor* Editor() {
    UIControl* control = UIControl::gUIControl.get();
    return control ? control->uiLayoutEditor.get() : nullptr;
}

// The editor as the commands need it: shown, on top, no question open (unless `questionToo`).
std::string Ready(UILayoutEditor*& editor, bool questionToo = false) {
    // The tests run from the widest condition to the narrowest, and the first that fails gives the
    // message. `editor` is set from the second test on, so callers may use it only when the
    // returned text is empty.
    if (platform::Device::Current().IsPhone()) return "editor: the simulated phone has no layout editor";
    editor = Editor();
    if (!editor || !editor->IsShow()) return "editor: the layout editor is not open";
    if (editor->TopDialog() != editor) return "editor: another dialog is over the editor";
    if (!questionToo && editor->Asking()) return "editor: a question is open (key enter or key escape answers it)";
    return "";
}

nlohmann::ordered_json Cell(int x, int y) { return nlohmann::ordered_json::array({x, y}); }
}  // namespace

nlohmann::ordered_json EditorAutomation::Dump() {
    nlohmann::ordered_json doc = nlohmann::ordered_json::object();
    UILayoutEditor* editor = Editor();
    doc["shown"] = editor && editor->IsShow();
    // Without an editor the section is just "shown": false; a hidden editor still gives all its
    // fields, so a reader should look at "shown" first.
    if (!editor) return doc;
    const EditorLayout& layout = editor->Model();
    doc["name"] = editor->Name();
    doc["file"] = editor->Target().string();
    // Inner braces that each begin with a string make nlohmann build an object here, not an array
    // of arrays.
    doc["grid"] = {{"width", layout.Width()}, {"height", layout.Height()}, {"layers", layout.Layers()}};
    // Made an array explicitly, so that a layout without tiles gives [] and not null.
    nlohmann::ordered_json tiles = nlohmann::ordered_json::array();
    for (const PeerTile& t : layout.Tiles()) tiles.push_back(nlohmann::ordered_json::array({t.x, t.y, t.z}));
    doc["tiles"] = std::move(tiles);
    doc["layer"] = layout.Layer();
    doc["cursor"] = Cell(layout.CursorX(), layout.CursorY());
    doc["counts"] = {{"tiles", layout.Count()},
                     {"onLayer", layout.CountOnLayer(layout.Layer())},
                     {"target", layout.Target()},
                     {"toPlace", layout.ToTarget()}};
    // Taken once, so that the state and its text come from the same verdict. The time beside them
    // is cut down, not rounded, to a tenth: 12.37 ms becomes 12.3, and while a check is running it
    // is 0.
    const LayoutVerdict verdict = editor->Verdict();
    doc["status"] = {{"state", verdict.Name()},
                     {"text", verdict.Text()},
                     {"checking", editor->Checking()},
                     {"ms", editor->Checking() ? 0.0 : std::floor(editor->CheckMilliseconds() * 10) / 10},
                     {"cancelled", editor->ChecksCancelled()}};
    doc["symmetry"] = EditorLayout::SymmetryName(layout.GetSymmetry());
    doc["selecting"] = editor->SelectMode();
    nlohmann::ordered_json selection = nlohmann::ordered_json::array();
    for (const PeerTile& t : layout.Selection()) selection.push_back(nlohmann::ordered_json::array({t.x, t.y, t.z}));
    doc["selection"] = std::move(selection);
    doc["canUndo"] = layout.CanUndo();
    doc["canRedo"] = layout.CanRedo();
    doc["unsaved"] = layout.Unsaved();
    doc["asking"] = editor->Asking();
    doc["answers"] = editor->Answers();
    const engine::TextEdit* field = editor->NameField();
    // Null when no name field is open, which keeps that apart from an open field with empty text.
    doc["nameField"] = field ? nlohmann::ordered_json(field->Text()) : nlohmann::ordered_json();
    doc["message"] = editor->Message();
    return doc;
}

std::string EditorAutomation::Run(engine::ScriptRunner& runner, const std::string& args) {
    std::istringstream in(args);
    std::string what;
    in >> what;
    UILayoutEditor* editor = nullptr;
    if (what == "click" || what == "drag") {
        // Cells of the layer in work: a click at the middle of the tile whose top-left cell is (X, Y).
        float v[4] = {0, 0, 0, 0};
        const int n = what == "click" ? 2 : 4;
        // Coordinates are read as floats, so a script can aim between cells. The arguments are
        // checked before the editor's state, so bad usage gives the usage line even with no editor
        // open.
        for (int i = 0; i < n; ++i)
            if (!(in >> v[i])) return what == "click" ? "usage: editor click X Y" : "usage: editor drag X1 Y1 X2 Y2";
        std::string extra;
        if (in >> extra) return what == "click" ? "usage: editor click X Y" : "usage: editor drag X1 Y1 X2 Y2";
        if (std::string error = Ready(editor); !error.empty()) return error;
        EditorCanvas* canvas = editor->mCanvas.get();
        if (!canvas) return "editor: the board is not built";
        const int layer = editor->Model().Layer();
        // One cell is added each way to get from the tile's top-left cell to its middle: "click 4
        // 6" aims at (5, 7) on the layer in work. Both ends of a drag are moved alike.
        const engine::Vec2 from = canvas->CanvasPoint(v[0] + 1, v[1] + 1, layer);
        if (what == "click") {
            // Checked before any event is sent, so a covered board gets no stray press. substr(6)
            // drops "click " and leaves the coordinates for the message.
            if (!engine::EventSystem::ClicksAt(from)) return "editor click: the board is not under " + args.substr(6);
            engine::EventSystem::PointerDown(from);
            engine::EventSystem::PointerUp(from);
        } else {
            const engine::Vec2 to = canvas->CanvasPoint(v[2] + 1, v[3] + 1, layer);
            constexpr int kSteps = 8;
            engine::EventSystem::PointerDown(from);
            // A frame after the press and after each move lets the editor see the drag as it
            // grows, as it would with a real pointer, not as one jump.
            engine::Application::RunFrame();
            for (int i = 1; i <= kSteps; ++i) {
                // Even steps from start to end: over 80 units each move goes 10 further, and the
                // eighth reaches the end point before the release.
                engine::EventSystem::PointerMove(from + (to - from) * (static_cast<float>(i) / kSteps));
                engine::Application::RunFrame();
            }
            engine::EventSystem::PointerUp(to);
        }
        runner.RunFrames(1);
        return "";
    }
    if (what == "name") {
        std::string name;
        std::getline(in, name);
        // Blanks are cut from both ends only, so names of several words keep their inner spaces.
        // When nothing else is there `from` is npos, and the name is made empty before `to` is
        // used.
        const size_t from = name.find_first_not_of(" \t"), to = name.find_last_not_of(" \t");
        name = from == std::string::npos ? "" : name.substr(from, to - from + 1);
        if (name.empty()) return "usage: editor name TEXT";
        if (std::string error = Ready(editor); !error.empty()) return error;
        if (!editor->Rename(name)) return "editor name: \"" + name + "\" is not fit to be a layout's name";
        runner.RunFrames(1);
        return "";
    }
    if (what == "level") {
        int mode = 0, level = 0;
        std::string extra;
        // Exactly two numbers: a third word makes the last read succeed, and that is refused.
        if (!(in >> mode >> level) || (in >> extra)) return "usage: editor level MODE LEVEL";
        if (platform::Device::Current().IsPhone()) return "editor: the simulated phone has no layout editor";
        UIControl* control = UIControl::gUIControl.get();
        editor = Editor();
        if (!control || !editor) return "editor level: the main scene is not up";
        DataGameProgress* progress = DataGameProgress::Instance();
        DataGameModeSave* found = nullptr;
        // Without progress data the loop runs over an empty list and `found` stays null, which
        // gives the same message as an unknown mode.
        for (DataGameModeSave* m : progress ? progress->GetAllDataGameModeList() : std::vector<DataGameModeSave*>{})
            if (m->id == mode) found = m;
        if (!found || level < 1 || level > 60) return "editor level: no level " + std::to_string(level) + " of mode " + std::to_string(mode);
        // Whatever is up closes at once; back from the editor leads to the layouts chooser.
        if (engine::GameObject* canvas = control->canvas.get())
            for (UIDialog* dialog : canvas->GetComponentsInChildren<UIDialog>(false)) dialog->Close(false, false, nullptr);
        // Set directly because the chooser is skipped here and so has not been opened from the
        // menu.
        if (control->uiMyLayouts) control->uiMyLayouts->uiLastDialog = control->uimenu;
        if (std::string error = UILayoutEditor::EditChapterLevel(*found, level, control->uiMyLayouts.get()); !error.empty())
            return "editor level: " + error;
        runner.RunFrames(1);
        return "";
    }
    if (what == "wait") {
        std::string extra;
        if (in >> extra) return "usage: editor wait";
        // Passes true because waiting presses nothing: a check can be waited for even while a
        // question is open.
        if (std::string error = Ready(editor, true); !error.empty()) return error;
        // Frames until the check has answered: the frame goes on meanwhile, as it would for a player.
        const auto deadline = std::chrono::steady_clock::now() + kWaitDeadline;
        while (editor->Checking() && std::chrono::steady_clock::now() < deadline) engine::Application::RunFrame();
        // The loop also ends at the deadline, so the state is asked once more to tell an answer
        // from a timeout.
        if (editor->Checking()) return "editor wait: the check has not answered";
        runner.RunFrames(1);
        return "";
    }
    return "usage: editor click X Y | editor drag X1 Y1 X2 Y2 | editor name TEXT | editor level MODE LEVEL | editor wait";
}

void EditorAutomation::Register() {
    engine::ScriptRunner::AddDumpSection("editor", [] { return Dump(); });
    engine::ScriptRunner::AddCommand("editor", [](engine::ScriptRunner& runner, const std::string& args) {
        return Run(runner, args);
    });
}
