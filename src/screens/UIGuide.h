#pragma once
// How to play: what a free tile is, drawn with the player's tile theme and marked by the board's own
// free-tile rule (three tiles in a row, and a tile with one on top of it), what Hint, Shuffle and Undo do,
// and, on its second page, the keys. Skip, Got it and the back key close it; the first close is kept
// ("GuideClosed"), after which it opens only when asked: F1 on any screen, Help in the options, or the
// automation's "show UIGuide". ShowOnFirstLevelIfDue is for the board's first opening of a level: only
// in a desktop window (not headless, unless SetAskedFor said so, and never on the simulated phone), and
// only until the guide has been closed once.
#include <array>
#include <string>
#include <vector>

#include "base/DialogTemplate.h"
#include "base/UIDialog.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

class UIGuide : public UIDialog {
public:
    static constexpr int kPictureTiles = 5;
    static constexpr int kPages = 2;

    struct KeyRow {
        const char* key;
        const char* action;
    };
    // The keys of the desktop, as the README's Controls table has them.
    static const std::vector<KeyRow>& Keys();

    std::array<engine::Ref<engine::GameObject>, kPages> mPages;
    std::array<engine::Ref<engine::Image>, kPictureTiles> mTiles;
    std::array<engine::Ref<engine::GameObject>, kPictureTiles> mFreeMarks;
    int mPage = 0;

    static void RegisterTemplate() { DialogTemplate::Register<UIGuide>(Layout); }

    // The rule the automatic opening follows.
    static bool IsDue(bool phone, bool headless, bool askedFor, bool closedOnce);
    // Opens the guide when IsDue holds for this run; true when it opened.
    static bool ShowOnFirstLevelIfDue();
    // Lets the automatic opening happen in a headless run too (a "--guide" option).
    static void SetAskedFor(bool asked) { askedFor_ = asked; }
    // Opens the guide above whatever is up (F1, Help); nothing when it is already open.
    static void Open();

    void ShowPage(int page);
    void DoClose() override;

protected:
    void BeforeShow() override;

private:
    static void Layout(UIGuide& guide);
    // Faces and free marks of the picture, from the present theme and the free-tile rule.
    void DrawPicture();
    static inline bool askedFor_ = false;
};
