#pragma once
// "Layout editor", on the desktop only, opened from the layouts chooser: New, or Edit on a listed layout.
// The board of half-tile cells fills the left (EditorCanvas), the side panel shows the layout's name,
// whether it can be won (LayoutCheck, off the frame), the layer in work and the counts, and the buttons
// with their keys. The model is EditorLayout's; this screen only turns clicks and keys into its edits.
//
// Keys: the arrows move the cursor by half a tile, Enter places a tile there, Delete (or Backspace)
// removes it, Page Up / Page Down change the layer, M the symmetry, G selecting (then Enter adds a tile
// to the group, Shift with the arrows or Page Up / Down moves the group), Ctrl+Z / Ctrl+Y undo and redo,
// T / Shift+T the target, P plays the layout and comes back, Ctrl+S saves, Escape leaves (asking when
// there are unsaved edits).
//
// A save writes a KMahjongg .layout (with its .desktop) into the data folder's layouts/, where the
// chooser lists it; the file an edit started from is written only when it lies there. Anything else (a
// peer's installed file, a classic, a map) is edited as a copy under a name of its own.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/DialogTemplate.h"
#include "base/UIDialog.h"
#include "board/LevelPlay.h"
#include "editor/EditorLayout.h"
#include "editor/LayoutCheck.h"
#include "engine/core/Ref.h"
#include "engine/input/TextEdit.h"
#include "engine/ui/Text.h"
#include "layoutfiles/LayoutLibrary.h"

class EditorCanvas;
struct DataGameModeSave;

class UILayoutEditor : public UIDialog {
public:
    static constexpr float kPanelWidth = 560.f;

    engine::Ref<EditorCanvas> mCanvas;
    engine::Ref<engine::Text> mName;
    engine::Ref<engine::Text> mStatus;
    engine::Ref<engine::Text> mLayer;
    engine::Ref<engine::Text> mCounts;
    engine::Ref<engine::Text> mMode;
    engine::Ref<engine::Text> mMessage;
    engine::Ref<engine::GameObject> mAsk;   // the question over the editor
    engine::Ref<engine::Text> mAskTitle;
    engine::Ref<engine::Text> mAskText;
    engine::Ref<engine::Text> mAskYes;
    engine::Ref<engine::GameObject> mAskYesButton, mAskNoButton, mAskOther;   // Other: the third answer, when there is one
    engine::Ref<engine::Text> mAskField, mAskHint;   // the name being typed, in the question asking for it
    static constexpr std::size_t kNameChars = 40;   // what the panel's name line shows whole

    static void RegisterTemplate() { DialogTemplate::Register<UILayoutEditor>(Layout); }

    // A new, empty layout with a name of its own.
    void OpenNew();
    // A listed layout: edited in place when it is a .layout file in the data folder's layouts/, else as
    // a copy. `classic` marks one of the game's own.
    void OpenEntry(const LayoutLibrary::Entry& entry, bool classic);
    // A chapter's level (its grid, as the level data gives it), always as a copy named after `title`.
    void OpenLevel(const std::vector<std::vector<int>>& grid, const std::string& title);
    // Shows the editor on a copy of level `level` of `mode` ("MODE-NAME LEVEL copy"); back leads to
    // `backTo`. Empty, or why it cannot (the simulated phone, no such level).
    static std::string EditChapterLevel(const DataGameModeSave& mode, int level, UIDialog* backTo);

    const EditorLayout& Model() const { return layout_; }
    EditorLayout& Model() { return layout_; }
    // Tells the screen an edit was made outside its own keys (the automation): checks again, redraws.
    void Changed();
    LayoutVerdict Verdict() const;
    bool Checking() const;
    double CheckMilliseconds() const;
    long ChecksCancelled() const;
    const std::string& Name() const { return name_; }
    const std::filesystem::path& Target() const { return target_; }
    bool SelectMode() const { return selectMode_; }
    const std::string& Message() const { return message_; }

    // What the buttons and keys do.
    void PlaceAtCursor();
    void RemoveAtCursor();
    void ClickAt(float x, float y);
    void DragFrom(float x0, float y0, float x1, float y1, bool done);
    void CycleSymmetry();
    void Undo();
    void Redo();
    void ToggleSelectMode();
    void ChangeTarget(int delta);
    void ChangeLayer(int delta);
    void MoveSelection(int dx, int dy, int dz);
    void PlayNow();
    // Saves. A layout saved for the first time asks its name first (the proposed one filled in); a file
    // of that name that this editor did not write asks before it is replaced (`replace` answers it).
    // `thenQuit`: the game ends once the save is done.
    void Save(bool replace = false, bool thenQuit = false);
    // The name being typed while the save asks for it; null while it does not.
    const engine::TextEdit* NameField() const { return nameEdit_.Active() ? &nameEdit_ : nullptr; }
    // A new name (and so a new file); false for one that is not fit to show.
    bool Rename(const std::string& name);
    // The question shown, and its answers.
    bool Asking() const;
    // The labels of the question's buttons, left to right; none while nothing is asked.
    std::vector<std::string> Answers() const;
    void Answer(bool yes);
    // The game is about to end (Ctrl+Q, the window closed): with unsaved edits on the open editor it asks
    // Save / Discard / Cancel (Enter, D, Escape) and answers true; the game then ends only from the answer.
    bool HoldQuit();
    bool AskingQuit() const { return Asking() && onOther_ != nullptr; }
    // The question's third answer (Discard), where it has one.
    void AnswerOther();
    // A win of the layout played from here: said in the message line.
    void ShowResult(const LevelPlay::Result& result);

    void Update() override;
    void DoClose() override;

protected:
    void BeforeShow() override;

private:
    static void Layout(UILayoutEditor& screen);
    void Begin(EditorLayout layout, std::string name, std::filesystem::path target, bool ours);
    void Refresh();
    // Lays the board and the panel out for a wide window (panel at the right) or a tall one (at the bottom).
    void Arrange(bool wide);
    void Keys();
    void Say(const std::string& message);
    void Ask(const std::string& title, const std::string& text, const std::string& yes, std::function<void()> onYes,
             const std::string& other = {}, std::function<void()> onOther = nullptr);
    static void QuitGame();
    void AskName(bool thenQuit);
    void ShowNameField();
    void ConfirmName();
    static std::filesystem::path Folder();
    // A free file for a name in the layouts folder: "stem.layout", else "stem-2.layout" and so on.
    static std::filesystem::path FreeFile(const std::string& name);

    EditorLayout layout_;
    std::unique_ptr<LayoutCheck> check_;
    long checked_ = -1;      // the revision the check was started for
    std::string name_;
    std::filesystem::path target_;
    bool ours_ = false;       // the target is this editor's to write (opened from it, or saved here)
    bool selectMode_ = false;
    bool dirtyView_ = true;
    std::string message_;
    std::optional<engine::Rect> band_;
    std::function<void()> onYes_;
    std::function<void()> onOther_;
    bool pendingLeave_ = false;
    bool nameChosen_ = false;   // the player gave the name (typed, or the automation's) since it was opened
    bool quitAfterName_ = false;
    engine::TextEdit nameEdit_{kNameChars};
    std::optional<bool> arrangedWide_;
};
