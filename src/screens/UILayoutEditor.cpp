/*
 * Runs a screen on which board layouts are built, checked, saved and tried out. Clicks, drags,
 * keys and buttons end in calls on layout_, which accepts or refuses each edit; Changed then
 * starts a new winnability check if the revision moved, and Refresh copies the state into the
 * labels and the canvas. A layout comes in through Begin, which also creates the checker, so Begin
 * has to run before a verdict means anything. Questions share a single pop-up: Ask stores what
 * each answer does, and Answer or AnswerOther closes the pop-up before running it. Save can pass
 * through that pop-up twice, for a name and for a replacement, before it writes.
 */
#include "screens/UILayoutEditor.h"

#include <algorithm>
#include <cmath>

#include "ads/AdSdk.h"
#include "board/BoardRules.h"
#include "board/Navigator.h"
#include "data/DataBestTimes.h"
#include "data/DataGameModeSave.h"
#include "data/DataLevelCsv.h"
#include "engine/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/layout/Placement.h"
#include "engine/render/Canvas.h"
#include "engine/text/Catalogue.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widgets.h"
#include "layoutfiles/KMahjonggLayoutWriter.h"
#include "layoutfiles/PeerLayout.h"
#include "layoutfiles/PeerLayoutBuilder.h"
#include "platform/Device.h"
#include "screens/EditorCanvas.h"
#include "screens/ScreenRules.h"
#include "screens/ScreenStyle.h"
#include "screens/UITipScore.h"

namespace {
namespace ui = engine::ui;
using S = ScreenStyle;
using engine::Input;
using engine::KeyCode;
namespace Mod = engine::KeyMod;

constexpr float kPad = 32.f;
constexpr float kStatusSize = 29.f;   // three lines of a reason fit under the name
// Two columns in the panel less its padding; the 20 between them is the same 20 that Arrange uses
// as its wide gap, so the two change together.
constexpr float kButtonWidth = (UILayoutEditor::kPanelWidth - 2 * kPad - 20.f) / 2;
// The buttons leave the keys' reminder under them room for five lines of a size that reads.
constexpr float kButtonHeight = 70.f;
// Ten buttons in two columns make five rows, so the last row ends at 428 + 4 * 82 + 70 = 826 below
// the panel's top; the keys' reminder hangs from the bottom edge and needs what is left.
constexpr float kButtonsTop = 428.f;
constexpr float kButtonStep = 82.f;
constexpr float kKeysHeight = 170.f;
constexpr float kKeysSize = S::kSmallSize * 0.92f;
constexpr float kWideButtonLabel = 31.f;   // a label with air above and below in a button of that height
// A window taller than wide: the panel runs along the bottom, its buttons four to a row, and the board
// takes what is left above it.
constexpr float kTallPanelHeight = 590.f;
constexpr float kTallMargin = 24.f;
constexpr float kTallButtonHeight = 72.f;
// Ten buttons, four to a row, make three rows: the last ends at 318 + 2 * 82 + 72 = 554, inside
// the panel's 590.
constexpr float kTallButtonsTop = 318.f;
constexpr float kTallButtonStep = 82.f;
constexpr float kTallButtonLabel = 25.f;
constexpr int kTallColumns = 4;
// The order here is the order on the panel, filled row by row. Arrange finds each button by its
// name, so a name has to match the one given in Layout; one that is not found is skipped and
// leaves its cell empty.
constexpr const char* kButtonNames[] = {"Mirror", "Select", "Undo", "Redo", "LayerDown", "LayerUp",
                                        "TargetDown", "TargetUp", "Play", "Save"};
// Each label's top and height in the side panel (wide window) and the bottom panel (tall window).
struct LabelRows {
    // Also the object's name under the panel, by which Arrange finds the label.
    const char* name;
    float wideTop, wideHeight, tallTop, tallHeight;
};
// The wide figures repeat those Layout gives when it makes the labels, and Arrange applies these
// over them. The last label ends just above the buttons in both shapes: 350 + 72 = 422 against
// 428, and 272 + 40 = 312 against 318.
constexpr LabelRows kLabelRows[] = {
    {"Name", 28, 56, 22, 52},      {"Status", 92, 124, 76, 92},  {"Layer", 226, 40, 170, 34},
    {"Counts", 266, 40, 204, 34},  {"Mode", 306, 40, 238, 34},   {"Message", 350, 72, 272, 40},
};
constexpr float kNoticeWidth = 640.f;
constexpr float kNoticeHeight = 420.f;
// The buttons of a question: two as every pop-up has them, or three narrower ones.
constexpr float kAskTwoWidth = 230.f, kAskTwoGap = 30.f;
// Three buttons take 3 * 176 + 2 * 12 = 552 of the notice's 640; at the two-button width of 230
// they would not fit.
constexpr float kAskThirdWidth = 176.f, kAskThirdGap = 12.f;
constexpr float kFieldY = 72.f, kHintY = -12.f;   // the name field and its hint, from the question's middle
constexpr double kCheckPoll = 0.05;   // seconds between frames while the check runs

constexpr engine::Color kCanColour = engine::Color::Rgb255(40, 120, 52);
constexpr engine::Color kCannotColour = engine::Color::Rgb255(190, 44, 36);
constexpr engine::Color kUnsureColour = engine::Color::Rgb255(176, 110, 20);

// A row of the side panel, the panel's width less its padding, `top` below its top edge.
ui::Box Row(float top, float height) { return {{0, 1}, {1, 1}, {0, -top}, {-2 * kPad, height}, {0.5f, 1}}; }

// Fills in the first mark only, and gives the text back unchanged when the mark is not in it: "My
// layout {n}" with "3" becomes "My layout 3". A text with several marks takes nested calls.
std::string Replace(std::string text, const std::string& mark, const std::string& value) {
    if (const std::size_t at = text.find(mark); at != std::string::npos) text.replace(at, mark.size(), value);
    return text;
}

std::string SymmetryText(EditorLayout::Symmetry symmetry) {
    switch (symmetry) {
        case EditorLayout::Symmetry::None: return tr("no symmetry");
        case EditorLayout::Symmetry::LeftRight: return tr("mirrored left to right");
        case EditorLayout::Symmetry::TopBottom: return tr("mirrored top to bottom");
        case EditorLayout::Symmetry::Both: return tr("mirrored both ways");
    }
    // Reached only by a value outside the four cases; the switch has no default.
    return "";
}
}  // namespace

// Builds the objects once and keeps references to those that change later. The callbacks hold a
// reference to the screen and look it up when they run, doing nothing if it gives null, so none of
// them relies on a bare pointer to the editor.
void UILayoutEditor::Layout(UILayoutEditor& screen) {
    screen.keyFocus = false;   // Enter and the arrows edit the layout
    engine::GameObject* content = ui::MakeObject(screen.gameObject(), "Content", ui::Box::Fill());
    S::Background(content);
    auto self = screen.RefAs<UILayoutEditor>();

    // The board fills what the side panel leaves.
    const float right = kPanelWidth + 2 * S::kMargin;
    // The wide window's place, the same as in Arrange, which sets it again for the window's real
    // shape.
    engine::GameObject* area = ui::MakeObject(content, "Canvas",
                                              {{0, 0}, {1, 1}, {-(right - S::kMargin) * 0.5f, -(S::kTopBarHeight) * 0.5f},
                                               {-(right + S::kMargin), -(S::kTopBarHeight + 2 * S::kMargin)}});
    auto* canvas = area->AddComponent<EditorCanvas>();
    canvas->onClick = [self](float x, float y) {
        if (UILayoutEditor* s = self.get()) s->ClickAt(x, y);
    };
    // The drag is reported with its starting point and its present one; done is true at the end,
    // and until then DragFrom only shows a preview.
    canvas->onDrag = [self](float x0, float y0, float x1, float y1, bool done) {
        if (UILayoutEditor* s = self.get()) s->DragFrom(x0, y0, x1, y1, done);
    };
    screen.mCanvas = canvas->RefAs<EditorCanvas>();

    engine::Image* panel = ui::MakePanel(content, "Panel", S::Sprite("card_menu"),
                                         {{1, 0}, {1, 1}, {-(S::kMargin + kPanelWidth * 0.5f), -S::kTopBarHeight * 0.5f},
                                          {kPanelWidth, -(S::kTopBarHeight + 2 * S::kMargin)}});
    engine::GameObject* p = panel->gameObject();
    // A reason of one line or three starts under the name alike: the labels hang from their tops.
    auto label = [p](const char* name, float top, float height, float size, engine::Color colour, bool bold,
                     bool wrap = true) {
        // Arrange looks the label up by this name, so it has to agree with kLabelRows.
        engine::Text* text = S::Label(p, name, "", Row(top, height), size, colour, bold, engine::HorizontalAlign::Left);
        text->verticalAlignment = engine::VerticalAlign::Top;
        text->wrap = wrap;
        return text->RefAs<engine::Text>();
    };
    screen.mName = label("Name", 28, 56, S::kHeadingSize, S::kInk, true, false);
    screen.mStatus = label("Status", 92, 124, kStatusSize, S::kInkSoft, true);
    screen.mLayer = label("Layer", 226, 40, S::kSmallSize, S::kInk, false);
    screen.mCounts = label("Counts", 266, 40, S::kSmallSize, S::kInk, false);
    screen.mMode = label("Mode", 306, 40, S::kSmallSize, S::kInk, false);
    screen.mMessage = label("Message", 350, 72, S::kSmallSize * 0.9f, S::kInkSoft, false);

    // press is a plain function pointer, so the lambdas below can capture nothing and receive the
    // screen as their argument.
    struct ButtonSpec {
        const char* name;
        std::string label;
        const char* colour;
        void (*press)(UILayoutEditor&);
    };
    // The names are repeated in kButtonNames, which decides where each button goes; a button added
    // here alone would stay at the panel's corner.
    const ButtonSpec buttons[] = {
        {"Mirror", tr("Mirror  M"), "blue", [](UILayoutEditor& s) { s.CycleSymmetry(); }},
        {"Select", tr("Select  G"), "blue", [](UILayoutEditor& s) { s.ToggleSelectMode(); }},
        {"Undo", tr("Undo"), "orange", [](UILayoutEditor& s) { s.Undo(); }},
        {"Redo", tr("Redo"), "orange", [](UILayoutEditor& s) { s.Redo(); }},
        {"LayerDown", tr("Layer -"), "grey", [](UILayoutEditor& s) { s.ChangeLayer(-1); }},
        {"LayerUp", tr("Layer +"), "grey", [](UILayoutEditor& s) { s.ChangeLayer(1); }},
        {"TargetDown", tr("Target -"), "grey", [](UILayoutEditor& s) { s.ChangeTarget(-2); }},
        {"TargetUp", tr("Target +"), "grey", [](UILayoutEditor& s) { s.ChangeTarget(2); }},
        {"Play", tr("Play  P"), "green", [](UILayoutEditor& s) { s.PlayNow(); }},
        {"Save", tr("Save"), "green", [](UILayoutEditor& s) { s.Save(); }},
    };
    for (size_t i = 0; i < std::size(buttons); ++i) {
        const ButtonSpec& b = buttons[i];
        // A copy of the pointer for the callback: b refers to an array that is gone once Layout
        // returns.
        auto press = b.press;
        // Placed by Arrange, for the window's shape.
        S::WideButton(p, b.name, b.colour, {{0, 1}, {0, 1}, {0, 0}, {kButtonWidth, kButtonHeight}}, b.label)
            ->onClick.AddListener([self, press] {
                if (UILayoutEditor* s = self.get()) {
                    ScreenRules::PlayClick();
                    press(*s);
                }
            });
    }
    S::Label(p, "Keys",
             tr("Arrows move the cursor by half a tile, Enter places, Delete removes, Page Up and Page Down change the "
                "layer; Ctrl+Z undo, Ctrl+Y redo, T and Shift+T the target, Ctrl+S save, Escape back."),
             {{0, 0}, {1, 0}, {0, kPad * 0.75f}, {-2 * kPad, kKeysHeight}, {0.5f, 0}}, kKeysSize, S::kInkSoft, false,
             engine::HorizontalAlign::Left);

    S::TopBar(content, tr("Layout editor"), nullptr);
    S::RoundButton(content, "Back", "blue", "icon_back",
                   {{0, 1}, {0, 1}, {S::kMargin + S::kIconButton * 0.5f, -S::kTopBarHeight * 0.5f + 6}, {S::kIconButton, S::kIconButton}})
        ->onClick.AddListener([self] {
            if (UILayoutEditor* s = self.get()) s->DoClose();
        });

    // The question over the editor: its backdrop takes the clicks meant for the board.
    engine::GameObject* ask = ui::MakeObject(content, "Ask", ui::Box::Fill());
    // Title and message stay empty here because Ask writes them for each question.
    const S::Popup popup = S::MakePopup(ask, "", "", kNoticeWidth, kNoticeHeight);
    auto [yes, no] = S::PopupButtons(popup.panel, "green", tr("Yes"), "grey", tr("Cancel"));
    yes->onClick.AddListener([self] {
        if (UILayoutEditor* s = self.get()) s->Answer(true);
    });
    no->onClick.AddListener([self] {
        if (UILayoutEditor* s = self.get()) s->Answer(false);
    });
    // The name field of the save's question on a light strip, with what it will be saved as under it.
    engine::GameObject* naming = ui::MakeObject(popup.panel, "Naming", ui::Box::Fill());
    ui::MakeImage(naming, "Strip", S::Sprite("card_menu"), ui::Box::Center(0, kFieldY, kNoticeWidth - 110, 74))->raycastTarget = false;
    // The field has to remain a direct child of "Naming": Ask, AskName and Answer show and hide
    // the strip, the field and the hint together through the field's parent.
    engine::Text* field = S::Label(naming, "Field", "", ui::Box::Center(0, kFieldY, kNoticeWidth - 140, 64), S::kHeadingSize, S::kInk, true);
    field->wrap = false;
    screen.mAskField = field->RefAs<engine::Text>();
    screen.mAskHint = S::Label(naming, "Hint", "", ui::Box::Center(0, kHintY, kNoticeWidth - 120, 76), S::kSmallSize, S::kInkSoft)
                          ->RefAs<engine::Text>();
    // Hidden until AskName shows it, as the other questions use the same pop-up without a field.
    naming->SetActive(false);
    // The quit question's third answer, between the two.
    engine::Button* other = S::WideButton(popup.panel, "Discard", "red", ui::Box::Bottom(0, S::kPopupButtonY, kAskThirdWidth, S::kButtonHeight),
                                          tr("Discard"));
    other->onClick.AddListener([self] {
        if (UILayoutEditor* s = self.get()) s->AnswerOther();
    });
    screen.mAskYesButton = engine::Ref<engine::GameObject>::FromRaw(yes->gameObject());
    screen.mAskNoButton = engine::Ref<engine::GameObject>::FromRaw(no->gameObject());
    screen.mAskOther = engine::Ref<engine::GameObject>::FromRaw(other->gameObject());
    // Only the yes label is kept, since Ask gives it a new word for each question, while the no
    // button stays "Cancel".
    if (engine::Text* yesLabel = yes->gameObject()->GetComponentInChildren<engine::Text>(true))
        screen.mAskYes = yesLabel->RefAs<engine::Text>();
    ask->SetActive(false);
    // Closing the window or Ctrl+Q with unsaved edits asks here first.
    engine::Application::SetQuitGuard([self] {
        UILayoutEditor* s = self.get();
        return s && s->HoldQuit();
    });
    // These references are what Ask and Asking work on; whether this object is active is the only
    // record of a question being open.
    screen.mAsk = engine::Ref<engine::GameObject>::FromRaw(ask);
    screen.mAskTitle = popup.title->RefAs<engine::Text>();
    screen.mAskText = popup.message->RefAs<engine::Text>();
    screen.aniDialog = std::vector<engine::Ref<engine::Tweener>>{S::ScreenTween(content)};
}

// Places the canvas, the panel, its labels and its buttons for one of the two window shapes. The
// boxes are computed from constants and the panel's size, not from their previous places, so it
// can run again at each change of shape.
void UILayoutEditor::Arrange(bool wide) {
    engine::GameObject* root = gameObject();
    engine::GameObject* area = root->Find("Content/Canvas");
    engine::GameObject* panel = root->Find("Content/Panel");
    if (!area || !panel) return;
    // Set only after both objects were found: if the function returned early, Refresh would see
    // the shape as not yet arranged and call again.
    arrangedWide_ = wide;
    const float top = S::kTopBarHeight;
    if (wide) {
        // The side panel on the right, the board to its left.
        const float right = kPanelWidth + 2 * S::kMargin;
        // The width taken off is the panel and three margins: left of the board, between board and
        // panel, and right of the panel. The centre moves left by half the difference of the two
        // sides, (panel + margin) / 2.
        ui::Box{{0, 0}, {1, 1}, {-(right - S::kMargin) * 0.5f, -top * 0.5f}, {-(right + S::kMargin), -(top + 2 * S::kMargin)}}
            .ApplyTo(area->transform);
        ui::Box{{1, 0}, {1, 1}, {-(S::kMargin + kPanelWidth * 0.5f), -top * 0.5f}, {kPanelWidth, -(top + 2 * S::kMargin)}}
            .ApplyTo(panel->transform);
    } else {
        // 590 + 2 * 24 = 638 is kept for the panel with a margin below and above it. The canvas
        // gives up that much at the bottom and the top bar with one margin at the top, and its
        // centre shifts by half the difference.
        const float bottom = kTallPanelHeight + 2 * kTallMargin;
        ui::Box{{0, 0}, {1, 1}, {0, (bottom - top - kTallMargin) * 0.5f}, {-2 * kTallMargin, -(top + kTallMargin + bottom)}}
            .ApplyTo(area->transform);
        ui::Box{{0, 0}, {1, 0}, {0, kTallMargin}, {-2 * kTallMargin, kTallPanelHeight}, {0.5f, 0}}.ApplyTo(panel->transform);
    }
    for (const LabelRows& row : kLabelRows)
        if (engine::GameObject* label = panel->Find(row.name))
            Row(wide ? row.wideTop : row.tallTop, wide ? row.wideHeight : row.tallHeight).ApplyTo(label->transform);
    // In a tall window the panel is as wide as the window allows, so its width is read back, and
    // only after the new box was applied above; earlier it would be the old shape's width.
    const float panelWidth = wide ? kPanelWidth : engine::Placement::Of(panel).size.x;
    const int columns = wide ? 2 : kTallColumns;
    const float gap = wide ? 20.f : 10.f;
    // For a tall panel 1000 wide this gives (1000 - 64 - 30) / 4 = 226.5 for each button.
    const float width = wide ? kButtonWidth : (panelWidth - 2 * kPad - gap * (columns - 1)) / columns;
    const float height = wide ? kButtonHeight : kTallButtonHeight;
    for (size_t i = 0; i < std::size(kButtonNames); ++i) {
        engine::GameObject* button = panel->Find(kButtonNames[i]);
        if (!button) continue;
        // "LayerUp" has index 5: in two columns it is the second button of the third row, in four
        // columns the second of the second row.
        const int column = static_cast<int>(i) % columns, line = static_cast<int>(i) / columns;
        // x and y are the button's centre measured from the panel's top left corner, with y
        // negative downwards; hence the half width and half height.
        const float x = kPad + column * (width + gap) + width * 0.5f;
        const float y = -((wide ? kButtonsTop : kTallButtonsTop) + line * (wide ? kButtonStep : kTallButtonStep)) - height * 0.5f;
        ui::Box{{0, 1}, {0, 1}, {x, y}, {width, height}}.ApplyTo(button->transform);
        if (engine::Text* text = button->GetComponentInChildren<engine::Text>())
            text->fontSize = wide ? kWideButtonLabel : kTallButtonLabel;
    }
    // The keys' reminder fits the side panel only.
    if (engine::GameObject* keys = panel->Find("Keys")) keys->SetActive(wide);
    // The canvas has a new size, so the board has to be drawn again.
    dirtyView_ = true;
}

std::filesystem::path UILayoutEditor::Folder() { return engine::Application::persistentDataPath() / "layouts"; }

// Tries stem.layout, then stem-2.layout, stem-3.layout and so on, and returns the first that does
// not exist. An error while looking counts as not existing and ends the loop without an exception.
// Nothing is created or reserved, which is why Save looks again before it writes.
std::filesystem::path UILayoutEditor::FreeFile(const std::string& name) {
    const std::string stem = KMahjonggLayoutWriter::StemFor(name);
    std::error_code ec;
    for (int n = 1;; ++n) {
        const std::filesystem::path file = Folder() / ((n == 1 ? stem : stem + "-" + std::to_string(n)) + ".layout");
        if (!std::filesystem::exists(file, ec)) return file;
    }
}

// Looks for the first number whose plain file name is free, so the name on the screen and the file
// agree: with files for 1 and 2 present the layout is number 3. A translation has to keep {n}, as
// it alone makes each try a different name.
void UILayoutEditor::OpenNew() {
    std::string name;
    std::error_code ec;
    for (int n = 1;; ++n) {
        name = Replace(tr("My layout {n}"), "{n}", std::to_string(n));
        if (!std::filesystem::exists(Folder() / (KMahjonggLayoutWriter::StemFor(name) + ".layout"), ec)) break;
    }
    Begin(EditorLayout(), name, FreeFile(name), false);
    engine::Log::Info("UILayoutEditor: a new layout, \"" + name + "\"");
}

void UILayoutEditor::OpenEntry(const LayoutLibrary::Entry& entry, bool classic) {
    const std::filesystem::path source = entry.layout.source;
    // The folders are compared on disk, not as text, so two spellings of one folder count as the
    // same. An error, such as a folder that does not exist, counts as outside and leads to a copy.
    std::error_code ec;
    // Only the player's own KMahjongg files are written again; everything else is a copy.
    const bool inFolder = source.has_parent_path() &&
                          std::filesystem::equivalent(source.parent_path(), Folder(), ec) && !ec;
    // All three conditions are needed to write to the source itself; a file in the folder with
    // another extension, or a classic layout, opens as a copy under a new file name.
    const bool own = !classic && inFolder && source.extension() == ".layout";
    EditorLayout layout = EditorLayout::FromLayout(entry.layout);
    if (own) {
        Begin(std::move(layout), entry.Name(), source, true);
    } else {
        const std::string name = Replace(tr("{name} copy"), "{name}", entry.Name());
        Begin(std::move(layout), name, FreeFile(name), false);
    }
    engine::Log::Info("UILayoutEditor: editing \"" + entry.Name() + "\" (" + engine::Log::Outside(source.string(), 400) + ")" +
                      (own ? "" : " as a copy"));
}

// Opens a level of the game as a new layout that has no file of its own, so the first save asks
// for a name. A tile the builder refuses is logged and skipped, and the others still open.
void UILayoutEditor::OpenLevel(const std::vector<std::vector<int>>& grid, const std::string& title) {
    // The level's places as half-tile cells: a column is half a tile across, a row half a tile down.
    PeerLayoutBuilder builder;
    for (const TilePos& p : BoardRules::BuildTiles(grid))
        if (std::string wrong = builder.Add(p.column, p.row, p.layer); !wrong.empty())
            engine::Log::Warning("UILayoutEditor: level \"" + title + "\": " + wrong + "; the tile is left out");
    const std::string name = Replace(tr("{name} copy"), "{name}", title);
    Begin(EditorLayout::FromLayout(builder.Finish(name, "", {})), name, FreeFile(name), false);
    engine::Log::Info("UILayoutEditor: editing the level \"" + title + "\" as a copy");
}

// Returns an empty string when the editor was opened, otherwise the reason it was not. Nothing is
// changed or shown until the phone, the editor and the level have been checked.
std::string UILayoutEditor::EditChapterLevel(const DataGameModeSave& mode, int level, UIDialog* backTo) {
    if (platform::Device::Current().IsPhone()) return "the simulated phone has no layout editor";
    Navigator* control = ScreenRules::Control();
    auto* editor = control ? dynamic_cast<UILayoutEditor*>(control->Find(Navigator::Screen::LayoutEditor)) : nullptr;
    if (!editor) return "the layout editor is not built";
    const DataLevelCsv* levels = DataLevelCsv::Instance();
    // Levels run from 1 to 60; 0, 61 or missing level data give an empty grid, which the next
    // check turns into a message.
    const auto grid = levels && level >= 1 && level <= 60 ? levels->GetLevelData("normal", mode.id, level)
                                                          : std::vector<std::vector<int>>{};
    if (grid.empty()) return "no level " + std::to_string(level) + " of mode " + std::to_string(mode.id);
    // Loaded before the screen is shown: Begin creates the checker, and without one BeforeShow
    // would start an empty new layout.
    editor->OpenLevel(grid, mode.gameModeName + " " + std::to_string(level));
    control->Show(Navigator::Screen::LayoutEditor, true, backTo, nullptr);
    return "";
}

// The common entry of the Open methods: takes over the layout and drops what belonged to the one
// before, such as the message, the frame, the chosen name and an open question. ours tells whether
// target is already this layout's own file, which Save may then write without asking.
void UILayoutEditor::Begin(EditorLayout layout, std::string name, std::filesystem::path target, bool ours) {
    layout_ = std::move(layout);
    name_ = std::move(name);
    target_ = std::move(target);
    ours_ = ours;
    selectMode_ = false;
    band_.reset();
    message_.clear();
    pendingLeave_ = false;
    nameChosen_ = false;
    nameEdit_.End();
    onYes_ = nullptr;
    // Kept from one layout to the next; its existence also tells BeforeShow that a layout was
    // opened.
    if (!check_) check_ = std::make_unique<LayoutCheck>();
    // The new layout's revision may equal the old one's, and Changed would then take the board as
    // checked. -1 forces a check for the layout just loaded.
    checked_ = -1;
    if (engine::GameObject* ask = mAsk.get()) ask->SetActive(false);
    Changed();
}

// Can be called at any time: a check starts only when the revision differs from the last one
// checked, so a refused edit that leaves the revision alone does not restart it. The view is
// marked for drawing either way.
void UILayoutEditor::Changed() {
    if (check_ && checked_ != layout_.Revision()) {
        check_->Start(layout_.Tiles());
        checked_ = layout_.Revision();
    }
    dirtyView_ = true;
}

// Until the first Begin there is no checker; this and the three queries below then answer with a
// default verdict, false or 0.
LayoutVerdict UILayoutEditor::Verdict() const { return check_ ? check_->Current() : LayoutVerdict{}; }
bool UILayoutEditor::Checking() const { return check_ && check_->Pending(); }
double UILayoutEditor::CheckMilliseconds() const { return check_ ? check_->LastMilliseconds() : 0; }
long UILayoutEditor::ChecksCancelled() const { return check_ ? check_->Cancelled() : 0; }

// Starts a new layout only if none was ever opened. On later showings, such as after a trial game,
// the layout and its unsaved edits are still there.
void UILayoutEditor::BeforeShow() {
    if (!check_) OpenNew();
    dirtyView_ = true;
    Refresh();
}

// One message at a time: each call replaces the last, and an empty text clears it. It reaches the
// label with the next Refresh.
void UILayoutEditor::Say(const std::string& message) {
    message_ = message;
    dirtyView_ = true;
}

// Puts a tile at the cursor on the present layer. The layout itself decides whether it fits; a
// refusal is shown as the message, and a success clears an older one.
void UILayoutEditor::PlaceAtCursor() {
    const auto why = layout_.Place(layout_.CursorX(), layout_.CursorY(), layout_.Layer());
    Say(why == EditorLayout::Refusal::None ? "" : tr("Cannot place here: ") + EditorLayout::RefusalText(why));
    Changed();
}

void UILayoutEditor::RemoveAtCursor() {
    const auto why = layout_.Remove(layout_.CursorX(), layout_.CursorY(), layout_.Layer());
    Say(why == EditorLayout::Refusal::None ? "" : tr("Cannot remove: ") + EditorLayout::RefusalText(why));
    Changed();
}

// x and y are in half-tile cells. A tile covers two by two of them and is named by its top left
// cell, so its centre lies at x + 1, y + 1. A click selects in select mode; otherwise it removes
// the tile it hits or places a new one.
void UILayoutEditor::ClickAt(float x, float y) {
    if (Asking()) return;
    const int z = layout_.Layer();
    // floor and not a plain cast, which rounds towards zero: -0.5 has to be cell -1, not cell 0.
    const int cx = static_cast<int>(std::floor(x)), cy = static_cast<int>(std::floor(y));
    if (selectMode_) {
        const bool found = layout_.ToggleSelected(cx, cy, z);
        Say(found ? "" : tr("No tile there on this layer"));
        Changed();
        return;
    }
    // A click on a tile of this layer takes it away.
    if (layout_.TileAt(cx, cy, z) >= 0) {
        // The click may be on any of the tile's cells, while RemoveAtCursor works from the cursor,
        // so the cursor first goes to the tile's own corner.
        const PeerTile tile = layout_.Tiles()[layout_.TileAt(cx, cy, z)];
        layout_.SetCursor(tile.x, tile.y);
        RemoveAtCursor();
        return;
    }
    // Elsewhere a tile goes in where it fits nearest to the point: centred on it, else half a tile over.
    const int bx = static_cast<int>(std::lround(x - 1)), by = static_cast<int>(std::lround(y - 1));
    // best is only a flag for having found a place. The place starts as the centred one, so when
    // none of the nine candidates fits, PlaceAtCursor still tries that one and shows why it is
    // refused.
    int best = -1, bestX = bx, bestY = by;
    float bestDistance = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int tx = bx + dx, ty = by + dy;
            if (layout_.CanPlace(tx, ty, z) != EditorLayout::Refusal::None) continue;
            // From the candidate's centre to the click. A click at 7.4, 5.2 tries corner 6, 4
            // first in rank (centre 7, 5, distance 0.45); if that is taken, corner 7, 4 comes next
            // (centre 8, 5, distance 0.63).
            const float distance = std::hypot(tx + 1 - x, ty + 1 - y);
            if (best < 0 || distance < bestDistance) best = 1, bestDistance = distance, bestX = tx, bestY = ty;
        }
    layout_.SetCursor(bestX, bestY);
    PlaceAtCursor();
}

// Works in select mode only. Where the drag began decides what it does: on a selected tile it
// moves the group, anywhere else it draws a frame that selects.
void UILayoutEditor::DragFrom(float x0, float y0, float x1, float y1, bool done) {
    if (Asking()) return;
    const int ax = static_cast<int>(std::floor(x0)), ay = static_cast<int>(std::floor(y0));
    const int bx = static_cast<int>(std::floor(x1)), by = static_cast<int>(std::floor(y1));
    const int z = layout_.Layer();
    const int at = layout_.TileAt(ax, ay, z);
    if (selectMode_ && at >= 0 && layout_.IsSelected(layout_.Tiles()[at])) {
        // Dragging the group moves it by whole cells, when it is let go.
        band_.reset();
        // Moved once, at the end, and by the difference of cells, not of points: from 4.7, 3.2 to
        // 7.1, 3.9 is three cells right and none down.
        if (done) MoveSelection(bx - ax, by - ay, 0);
        dirtyView_ = true;
        return;
    }
    if (!selectMode_) return;
    // The frame may be drawn in any direction and includes both end cells: from column 5 back to
    // column 2, left is 2 and w is 4, and the last column passed on is 2 + 4 - 1 = 5.
    const int left = std::min(ax, bx), top = std::min(ay, by);
    const int w = std::abs(bx - ax) + 1, h = std::abs(by - ay) + 1;
    if (done) {
        band_.reset();
        const int n = layout_.SelectRect(left, top, left + w - 1, top + h - 1);
        Say(Replace(trn("{n} tile selected", "{n} tiles selected", n), "{n}", std::to_string(n)));
    } else {
        // Only the preview, in cells; Refresh hands it to the canvas, and the selection changes
        // when the drag ends.
        band_ = engine::Rect{static_cast<float>(left), static_cast<float>(top), static_cast<float>(w), static_cast<float>(h)};
    }
    dirtyView_ = true;
}

void UILayoutEditor::CycleSymmetry() {
    using Sym = EditorLayout::Symmetry;
    // Indexed by the present symmetry: each entry is the one that follows the value with that
    // number. A change in the enum's order needs the same change here.
    const Sym next[] = {Sym::LeftRight, Sym::TopBottom, Sym::Both, Sym::None};
    layout_.SetSymmetry(next[static_cast<int>(layout_.GetSymmetry())]);
    Say("");
}

void UILayoutEditor::Undo() {
    Say(layout_.Undo() ? "" : tr("Nothing to undo"));
    Changed();
}

void UILayoutEditor::Redo() {
    Say(layout_.Redo() ? "" : tr("Nothing to redo"));
    Changed();
}

// Leaving the mode also drops the selection, so no group stays marked that the editor's keys no
// longer act on. A frame half drawn is dropped in both directions.
void UILayoutEditor::ToggleSelectMode() {
    selectMode_ = !selectMode_;
    if (!selectMode_) layout_.ClearSelection();
    band_.reset();
    Say(selectMode_ ? tr("Selecting: click tiles or drag a frame, then drag the group or use Shift with the arrows") : "");
}

void UILayoutEditor::ChangeTarget(int delta) {
    // At either limit a further step leaves the target where it is.
    const int target = std::clamp(layout_.Target() + delta, EditorLayout::kMinTarget, EditorLayout::kMaxTarget);
    layout_.SetTarget(target);
    Say("");
    Changed();
}

void UILayoutEditor::ChangeLayer(int delta) {
    layout_.ChangeLayer(delta);
    Say("");
}

void UILayoutEditor::MoveSelection(int dx, int dy, int dz) {
    const auto why = layout_.MoveSelection(dx, dy, dz);
    Say(why == EditorLayout::Refusal::None ? "" : tr("Cannot move the group: ") + EditorLayout::RefusalText(why));
    // The editor follows the group to its new layer, but only after a move that was accepted;
    // otherwise the cursor and the clicks would stay on the layer the tiles have left.
    if (why == EditorLayout::Refusal::None && dz != 0) layout_.ChangeLayer(dz);
    Changed();
}

// Starts a game on the layout as it stands, saved or not, and names this editor as the screen to
// return to.
void UILayoutEditor::PlayNow() {
    if (layout_.Count() < 2) {
        Say(tr("Place at least two tiles to play"));
        return;
    }
    Navigator* control = ScreenRules::Control();
    if (!control || !control->Find(Navigator::Screen::Game)) return;
    LayoutLibrary::Entry entry;
    entry.layout = layout_.ToLayout(name_);
    entry.layout.source = target_;
    entry.layout.id = target_.stem().string();
    // Saved as it is: its time counts for the file in the chooser. Unsaved edits count for nothing.
    std::error_code ec;
    if (ours_ && !layout_.Unsaved() && std::filesystem::exists(target_, ec)) entry.key = target_.stem().string();
    engine::Log::Info("UILayoutEditor: playing \"" + name_ + "\", " + std::to_string(layout_.Count()) + " tiles");
    LevelRequest request;
    request.file = std::move(entry);
    auto self = RefAs<UILayoutEditor>();
    // The request moves into the callback, which does not depend on this call's locals; the
    // navigator and the editor are looked up again when it runs.
    Close(true, false, [self, request = std::move(request)] {
        if (Navigator* c = ScreenRules::Control()) c->Play(request, self.get());
    });
}

// Passes its checks in order: some tiles, a chosen name, no foreign file in the way, then the
// write. A question ends the call, and its answer calls Save again: a new layout may go through
// AskName, ConfirmName, Save, the replace question and Save(true). thenQuit is carried along so
// that quitting still follows at the end.
void UILayoutEditor::Save(bool replace, bool thenQuit) {
    if (layout_.Count() == 0) {
        Say(tr("Nothing to save yet: place some tiles first"));
        return;
    }
    // Rename sets nameChosen_, so the name is asked for once; a save that fails later does not ask
    // again for the same layout.
    if (!ours_ && !nameChosen_) {
        AskName(thenQuit);
        return;
    }
    std::error_code ec;
    // A file that is already this layout's own is written over without a question; any other
    // existing file needs a yes, which comes back with replace set.
    if (!replace && !ours_ && std::filesystem::exists(target_, ec)) {
        Ask(tr("Replace?"),
            Replace(tr("Your layouts folder already has {file}. Replace it with this layout?"), "{file}", target_.filename().string()),
            tr("Replace"), [this, thenQuit] { Save(true, thenQuit); });
        return;
    }
    std::string why;
    // A failed write returns before the layout is marked as saved and before the quit, so the
    // edits still count as unsaved and the game stays open with the reason shown.
    if (!KMahjonggLayoutWriter::Save(layout_.ToLayout(name_), target_, &why)) {
        engine::Log::Warning("UILayoutEditor: could not save " + engine::Log::Outside(target_.string(), 400) + ": " + why);
        Say(tr("Could not save: ") + why);
        return;
    }
    ours_ = true;
    layout_.MarkSaved();
    engine::Log::Info("UILayoutEditor: saved " + std::to_string(layout_.Count()) + " tiles to " +
                      engine::Log::Outside(target_.string(), 400));
    const LayoutVerdict verdict = Verdict();
    std::string said = Replace(tr("Saved as {file}"), "{file}", target_.filename().string());
    // A layout that cannot be won is saved all the same and only mentioned. While the check is
    // unfinished or unsure nothing is added.
    if (verdict.state == LayoutVerdict::State::CannotBeWon) said += tr(", though it ") + verdict.Text();
    Say(said);
    if (thenQuit) QuitGame();
}

// Returns false and changes nothing for a name that CheckName refuses. It writes no file and
// renames none on disk; it only sets where the next Save goes.
bool UILayoutEditor::Rename(const std::string& name) {
    if (!PeerLayout::CheckName(name).empty()) return false;
    const std::filesystem::path file = Folder() / (KMahjonggLayoutWriter::StemFor(name) + ".layout");
    // Another file is not this layout's own until it has been saved there, so Save will ask before
    // replacing one that exists. A name that leads to the same file keeps ours_ as it was.
    if (file != target_) ours_ = false;
    name_ = name;
    target_ = file;
    nameChosen_ = true;
    dirtyView_ = true;
    return true;
}

void UILayoutEditor::AskName(bool thenQuit) {
    // Kept in a member because ConfirmName runs only after the player has answered.
    quitAfterName_ = thenQuit;
    Ask(tr("Save as"), "", tr("Save"), [this] { ConfirmName(); });
    // Has to come after Ask, which ends any name editing and hides the field.
    nameEdit_.Begin(name_);
    if (engine::GameObject* field = mAskField.get() ? mAskField->gameObject() : nullptr) field->parent()->SetActive(true);
    ShowNameField();
}

void UILayoutEditor::ShowNameField() {
    if (!nameEdit_.Active()) return;
    // The bar at the end stands for the caret. Text still being composed is shown in the field,
    // but the name checked below is the entered text alone.
    S::SetText(mAskField, nameEdit_.Text() + nameEdit_.Composing() + "|");
    const std::string name = nameEdit_.Text();
    S::SetText(mAskHint, (PeerLayout::CheckName(name).empty()
                                         ? Replace(tr("Saved as {file}\nEnter saves, Escape cancels"), "{file}",
                                                   KMahjonggLayoutWriter::StemFor(name) + ".layout")
                                         : name.empty() ? tr("Type a name for the layout.")
                                                        : tr("A name cannot hold a backslash.")));
}

// Runs as the yes answer of the name question, when Answer has already closed the pop-up and ended
// the editing; the typed name is read from nameEdit_ after that.
void UILayoutEditor::ConfirmName() {
    const std::string name = nameEdit_.Text();
    if (!PeerLayout::CheckName(name).empty()) {
        // The question stays open (Answer closed it: open it again with what was typed).
        const bool thenQuit = quitAfterName_;
        AskName(thenQuit);
        // AskName has just filled the field with the layout's present name; this puts the rejected
        // text back for the player to correct.
        nameEdit_.Begin(name);
        ShowNameField();
        return;
    }
    Rename(name);
    Save(false, quitAfterName_);
}

// Shows a question with two answers, or with three when onOther is given. There is one pop-up, so
// a new question replaces the actions of an open one, and those are never run.
void UILayoutEditor::Ask(const std::string& title, const std::string& text, const std::string& yes, std::function<void()> onYes,
                         const std::string& other, std::function<void()> onOther) {
    onYes_ = std::move(onYes);
    onOther_ = std::move(onOther);
    // A question put over the name field (the quit's) takes the keys from it; AskName opens it again.
    nameEdit_.End();
    if (engine::GameObject* field = mAskField.get() ? mAskField->gameObject() : nullptr) field->parent()->SetActive(false);
    S::SetText(mAskTitle, title);
    S::SetText(mAskText, text);
    S::SetText(mAskYes, yes);
    const bool three = onOther_ != nullptr;
    if (engine::GameObject* o = mAskOther.get()) {
        o->SetActive(three);
        S::SetText(o->GetComponentInChildren<engine::Text>(), other);
    }
    const float width = three ? kAskThirdWidth : kAskTwoWidth;
    // Distance of the outer buttons from the middle. With three it is 176 + 12 = 188, which leaves
    // 12 beside the centre one; with two it is (230 + 30) / 2 = 130, which leaves 30 between them.
    const float x = three ? kAskThirdWidth + kAskThirdGap : (kAskTwoWidth + kAskTwoGap) * 0.5f;
    if (engine::GameObject* y = mAskYesButton.get()) ui::Box::Bottom(-x, S::kPopupButtonY, width, S::kButtonHeight).ApplyTo(y->transform);
    if (engine::GameObject* n = mAskNoButton.get()) ui::Box::Bottom(x, S::kPopupButtonY, width, S::kButtonHeight).ApplyTo(n->transform);
    if (engine::GameObject* ask = mAsk.get()) ask->SetActive(true);
}

// The labels of the buttons now showing, from left to right; empty when no question is open.
std::vector<std::string> UILayoutEditor::Answers() const {
    std::vector<std::string> labels;
    if (!Asking()) return labels;
    for (const engine::GameObject* button : {mAskYesButton.get(), mAskOther.get(), mAskNoButton.get()})
        if (button && button->activeSelf())
            if (const engine::Text* label = button->GetComponentInChildren<engine::Text>(true)) labels.push_back(label->text);
    return labels;
}

bool UILayoutEditor::Asking() const {
    const engine::GameObject* ask = mAsk.get();
    return ask && ask->activeSelf();
}

void UILayoutEditor::Answer(bool yes) {
    if (!Asking()) return;
    if (engine::GameObject* ask = mAsk.get()) ask->SetActive(false);
    nameEdit_.End();
    if (engine::GameObject* field = mAskField.get() ? mAskField->gameObject() : nullptr) field->parent()->SetActive(false);
    // Taken out before it runs, because the action may call Ask and store a new one: a rejected
    // name asks again, and Save may ask about replacing. Run in place, the function would be
    // overwritten during its own call, and clearing afterwards would erase the new question's
    // actions.
    std::function<void()> then = std::move(onYes_);
    onYes_ = nullptr;
    onOther_ = nullptr;
    if (yes && then) then();
    dirtyView_ = true;
}

void UILayoutEditor::AnswerOther() {
    if (!Asking() || !onOther_) return;
    // Taken out first, since Answer(false) clears onOther_ as it closes the question;
    // Answer(false) does not run the yes action.
    std::function<void()> then = std::move(onOther_);
    Answer(false);
    then();
}

// True holds the quit back while the player decides. The guard stays set after the editor is
// closed, so a screen that is not showing has to let the quit pass, as does a layout without edits
// or without tiles.
bool UILayoutEditor::HoldQuit() {
    if (!IsShow() || !layout_.Unsaved() || layout_.Count() == 0) return false;
    if (AskingQuit()) return true;   // already asked: the answer decides
    engine::Log::Info("UILayoutEditor: asked to quit with unsaved edits");
    // Save gets thenQuit, so the game ends only once the file is written; an unnamed layout asks
    // for its name in between, and cancelling there keeps the game open.
    Ask(tr("Quit the game?"), tr("This layout has edits since the last save.\nEnter saves them, D discards them, Escape stays."),
        tr("Save"), [this] { Save(false, true); }, tr("Discard"), [] { QuitGame(); });
    return true;
}

void UILayoutEditor::QuitGame() {
    engine::Log::Info("UILayoutEditor: quitting the game");
    if (AdSdk* ads = ScreenRules::Ads())
        ads->SentToBack();
    else
        engine::Application::Quit(0);
}

void UILayoutEditor::ShowResult(const LevelPlay::Result& result) {
    const std::string time = UITipScore::BestTimeText(result);
    Say(tr("Cleared!") + (time.empty() ? std::string() : "  " + time));
}

// While a question is open, going back means no to it and the editor stays. Otherwise it leaves at
// once, or asks first if there are unsaved edits; a layout with no tiles is left without asking.
void UILayoutEditor::DoClose() {
    if (Asking()) {
        Answer(false);
        return;
    }
    if (!ScreenRules::OnlyOneDialogActive()) return;
    // One closing step for both ways out: called directly, or kept by Ask as the yes action.
    auto leave = [this] {
        ScreenRules::PlayClick();
        Close(true, true, nullptr);
    };
    if (layout_.Unsaved() && layout_.Count() > 0) {
        Ask(tr("Leave the editor?"), tr("The edits since the last save will be lost."), tr("Leave"), leave);
        return;
    }
    leave();
}

// The name field comes first, then an open question, then the editor, and each of the first two
// returns. So the Enter that answers a question does not place a tile in the same frame, and
// letters typed in a name do not trigger M, G or P.
void UILayoutEditor::Keys() {
    if (nameEdit_.Active()) {
        // Letters are the name's while the field has the focus, not the editor's keys.
        const engine::TextEdit::Outcome outcome = nameEdit_.Update();
        // Answer(true) leads on to ConfirmName, the action AskName stored.
        if (outcome == engine::TextEdit::Outcome::Confirmed) Answer(true);
        else if (outcome == engine::TextEdit::Outcome::Cancelled) Answer(false);
        else ShowNameField();
        return;
    }
    if (Asking()) {
        if (Input::GetKeyDown(KeyCode::Return)) Answer(true);
        else if (Input::GetKeyDown(KeyCode::Escape)) Answer(false);
        else if (Input::GetKeyDown(KeyCode::D, Mod::kNone)) AnswerOther();
        return;
    }
    if (Input::GetKeyDown(KeyCode::Escape)) {
        DoClose();
        return;
    }
    const bool shift = Input::GetKeyDown(KeyCode::Left, Mod::kShift) || Input::GetKeyDown(KeyCode::Right, Mod::kShift) ||
                       Input::GetKeyDown(KeyCode::Up, Mod::kShift) || Input::GetKeyDown(KeyCode::Down, Mod::kShift);
    // With both keys of a pair pressed in one frame, Right wins over Left, and Down over Up in the
    // next line; one key of each pair together gives a diagonal step.
    const int dx = Input::GetKeyDown(KeyCode::Right) ? 1 : Input::GetKeyDown(KeyCode::Left) ? -1 : 0;
    const int dy = Input::GetKeyDown(KeyCode::Down) ? 1 : Input::GetKeyDown(KeyCode::Up) ? -1 : 0;
    if (dx != 0 || dy != 0) {
        // Without select mode there is no group to move, so Shift with an arrow moves the cursor
        // like the arrow alone.
        if (shift && selectMode_) {
            MoveSelection(dx, dy, 0);
        } else {
            layout_.MoveCursor(dx, dy);
            dirtyView_ = true;
        }
    }
    const int dz = Input::GetKeyDown(KeyCode::PageUp) ? 1 : Input::GetKeyDown(KeyCode::PageDown) ? -1 : 0;
    if (dz != 0) {
        // Shift takes the group along to the other layer; without it only the layer being edited
        // changes.
        if (selectMode_ && (Input::GetKeyDown(KeyCode::PageUp, Mod::kShift) || Input::GetKeyDown(KeyCode::PageDown, Mod::kShift)))
            MoveSelection(0, 0, dz);
        else
            ChangeLayer(dz);
    }
    if (Input::GetKeyDown(KeyCode::Return, Mod::kNone)) {
        if (selectMode_) {
            const bool found = layout_.ToggleSelected(layout_.CursorX(), layout_.CursorY(), layout_.Layer());
            Say(found ? "" : tr("No tile there on this layer"));
        } else {
            PlaceAtCursor();
        }
    }
    if (Input::GetKeyDown(KeyCode::Delete) || Input::GetKeyDown(KeyCode::Backspace)) RemoveAtCursor();
    if (Input::GetKeyDown(KeyCode::M, Mod::kNone)) CycleSymmetry();
    if (Input::GetKeyDown(KeyCode::G, Mod::kNone)) ToggleSelectMode();
    if (Input::GetKeyDown(KeyCode::Z, Mod::kCtrl)) Undo();
    if (Input::GetKeyDown(KeyCode::Y, Mod::kCtrl) || Input::GetKeyDown(KeyCode::Z, Mod::kCtrl | Mod::kShift)) Redo();
    if (Input::GetKeyDown(KeyCode::T, Mod::kNone)) ChangeTarget(2);
    if (Input::GetKeyDown(KeyCode::T, Mod::kShift)) ChangeTarget(-2);
    if (Input::GetKeyDown(KeyCode::S, Mod::kCtrl)) Save();
    if (Input::GetKeyDown(KeyCode::P, Mod::kNone)) PlayNow();
}

void UILayoutEditor::Update() {
    // Only while this is the top dialog, so keys meant for one above it do not edit the layout.
    // Keys come before Changed and Refresh, so their effect is checked and shown in the same
    // frame.
    if (TopDialog() == this) Keys();
    Changed();   // starts a check when the layout changed since the last one
    // Asks for a frame within 0.05 seconds while a check is pending, so that its verdict is picked
    // up soon after it is ready, even with no input.
    if (Checking()) engine::Application::RequestFrameBy(engine::Time::time() + kCheckPoll);
    Refresh();
}

// Writes the editor's state to the screen and leaves the layout itself unchanged. The labels are
// set on each call, the canvas only when dirtyView_ is set.
void UILayoutEditor::Refresh() {
    const LayoutVerdict verdict = Verdict();
    S::SetText(mName, name_ + (layout_.Unsaved() ? " *" : ""));
    S::SetText(mStatus, verdict.Text());
    if (engine::Text* status = mStatus.get()) {
        // An empty layout keeps the soft colour whatever the verdict says, and so does a state
        // that matches none of those below.
        status->color = layout_.Count() == 0                                 ? S::kInkSoft
                        : verdict.state == LayoutVerdict::State::CanBeWon      ? kCanColour
                        : verdict.state == LayoutVerdict::State::CannotBeWon ? kCannotColour
                        : verdict.state == LayoutVerdict::State::Unsure      ? kUnsureColour
                                                                             : S::kInkSoft;
    }
    const int z = layout_.Layer();
    // Layers count from 0 in the code and from 1 for the player, so layer 0 reads as 1.
    S::SetText(mLayer, Replace(Replace(Replace(tr("Layer {z} of {n}  -  {k} on it"), "{z}", std::to_string(z + 1)), "{n}",
                                       std::to_string(layout_.Layers())),
                               "{k}", std::to_string(layout_.CountOnLayer(z))));
    // Below zero there are more tiles than the target: -2 reads as "2 over", while 0 still reads
    // as "0 to place".
    const int left = layout_.ToTarget();
    std::string counts = Replace(Replace(tr("{count} of {target} tiles"), "{count}", std::to_string(layout_.Count())), "{target}",
                                 std::to_string(layout_.Target()));
    counts += "  -  " + (left >= 0 ? Replace(tr("{n} to place"), "{n}", std::to_string(left))
                                   : Replace(tr("{n} over"), "{n}", std::to_string(-left)));
    S::SetText(mCounts, counts);
    std::string mode = SymmetryText(layout_.GetSymmetry());
    if (selectMode_)
        mode += "  -  " + Replace(tr("selecting ({n})"), "{n}", std::to_string(layout_.Selection().size()));
    S::SetText(mMode, mode);
    S::SetText(mMessage, message_);
    // Only for the first time or when the window has changed its shape. It comes before the canvas
    // is fitted and drawn, because it resizes the canvas and marks the view.
    if (!arrangedWide_ || *arrangedWide_ != engine::Canvas::IsLandscape()) Arrange(engine::Canvas::IsLandscape());
    if (EditorCanvas* canvas = mCanvas.get()) {
        canvas->Fit();
        if (dirtyView_) {
            // Whether a tile could go in at the cursor now, worked out afresh for each drawing
            // because it depends on the layer and the tiles around.
            const bool fits = layout_.CanPlace(layout_.CursorX(), layout_.CursorY(), z) == EditorLayout::Refusal::None;
            // An empty rectangle stands for no frame being drawn.
            canvas->Show(layout_, fits, !Asking(), band_.value_or(engine::Rect{}));
            dirtyView_ = false;
        }
    }
}
