#pragma once
// "Layouts", the chooser on the desktop only, in two sections of one list that scrolls: the classic
// layouts the game ships (ClassicLayouts, the Turtle first), each with its preview picture, and "My
// layouts", the other desktop games' layouts the library finds (LayoutLibrary: `<data-dir>/layouts/`,
// the peers' installed folders, the files opened from the command line); every row with its name, tile
// count and best time (the list holds no tiles). "Random" deals a classic other than the last one
// played. A tap reads the file again and plays it on the game screen, which comes back here; a file
// that no longer reads gives its log line and a notice, and the list stays. After a win the notice shows
// the time. With no layout of the player's the second section says where to put layout files and how
// to install the peers' packages. "New" and each card's "Edit" open the layout editor.
#include <string>
#include <vector>

#include "base/DialogTemplate.h"
#include "base/UIDialog.h"
#include "board/LevelPlay.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "layoutfiles/LayoutLibrary.h"
#include "engine/text/Catalogue.h"

class UIScrollRectController;

class UIMyLayouts : public UIDialog {
public:
    static constexpr float kRowWidth = 620.f;
    static constexpr float kRowHeight = 118.f;
    static constexpr float kRowSpacing = 14.f;
    static constexpr const char* kNoticeTitle = trNoop("My layouts");
    static constexpr const char* kTitle = "Layouts";
    static constexpr float kPreviewWidth = 120.f;   // the build's preview pictures, at two pixels a unit
    static constexpr float kPreviewHeight = 84.f;

    engine::Ref<UIScrollRectController> mScrollController;
    engine::Ref<engine::GameObject> mList;      // the rows, one per entry of the library
    engine::Ref<engine::Text> mEmpty;           // what to do when the player has no layout
    engine::Ref<engine::Text> mCount;           // "9 classic  -  12 of yours"
    engine::Ref<engine::GameObject> mNotice;    // a read failure or a win's time, over the list
    engine::Ref<engine::Text> mNoticeTitle;
    engine::Ref<engine::Text> mNoticeText;

    static void RegisterTemplate() { DialogTemplate::Register<UIMyLayouts>(Layout); }

    // The library as the list shows it (scanned when the screen is about to show).
    const LayoutLibrary& Library() const { return library_; }
    // The classic section as the list shows it.
    const std::vector<LayoutLibrary::Listing>& Classics() const { return classics_; }
    // A row's text, for a layout and its best time (0: none yet): "Tower", "228 tiles  -  best 3:05".
    static std::string DetailText(const LayoutLibrary::Listing& entry, int best);
    // What an empty library shows, naming the folder to put files in.
    static std::string EmptyText(const std::string& folder);

    // Plays the entry at `index` of the list: read again, then the game screen. False (with a log line and
    // the notice) when the file no longer gives that layout.
    bool Choose(int index);
    // Plays the classic layout at `index` of its section, remembered for the next classic game.
    bool ChooseClassic(int index);
    // Plays a classic picked at random, never the last one played while there is another.
    bool ChooseRandom();
    // The layout editor (UILayoutEditor) on a new layout, or on the entry at `index` of the list or of
    // the classics (read again; a file that no longer reads gives the notice).
    bool NewLayout();
    bool Edit(int index);
    bool EditClassic(int index);
    // The notice the list shows when it is next up (or now, when it is up): a win's time.
    void ShowResult(const std::string& layoutName, const LevelPlay::Result& result);
    void CloseNotice();
    bool NoticeShown() const;
    void DoClose() override;

protected:
    void BeforeShow() override;

private:
    static void Layout(UIMyLayouts& screen);
    void Rebuild();
    void OpenNotice(const std::string& title, const std::string& text);
    void Play(LayoutLibrary::Entry chosen);
    bool OpenEditor(const LayoutLibrary::Entry* entry, bool classic);
    LayoutLibrary library_;
    std::vector<LayoutLibrary::Listing> classics_;
    std::string pendingTitle_, pendingText_;
};
