#pragma once
// "My layouts", on the desktop only: the other desktop games' layouts the library finds (LayoutLibrary:
// `<data-dir>/layouts/`, the peers' installed folders, the files opened from the command line), one row
// each with its name, tile count and best time, in one list that scrolls (the list holds no tiles). A tap
// reads the file again and plays it on the game screen, which comes back here; a file that no longer reads gives its log
// line and a notice, and the list stays. After a win the notice shows the time. With no layout the
// screen says where to put layout files and how to install the peers' packages.
#include <string>
#include <vector>

#include "base/DialogTemplate.h"
#include "base/UIDialog.h"
#include "board/LevelPlay.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "layoutfiles/LayoutLibrary.h"

class UIScrollRectController;

class UIMyLayouts : public UIDialog {
public:
    static constexpr float kRowWidth = 620.f;
    static constexpr float kRowHeight = 118.f;
    static constexpr float kRowSpacing = 14.f;
    static constexpr const char* kNoticeTitle = "My layouts";

    engine::Ref<UIScrollRectController> mScrollController;
    engine::Ref<engine::GameObject> mList;      // the rows, one per entry of the library
    engine::Ref<engine::Text> mEmpty;           // what to do when there is no layout
    engine::Ref<engine::Text> mCount;           // "12 layouts"
    engine::Ref<engine::GameObject> mNotice;    // a read failure or a win's time, over the list
    engine::Ref<engine::Text> mNoticeTitle;
    engine::Ref<engine::Text> mNoticeText;

    static void RegisterTemplate() { DialogTemplate::Register<UIMyLayouts>(Layout); }

    // The library as the list shows it (scanned when the screen is about to show).
    const LayoutLibrary& Library() const { return library_; }
    // A row's text, for a layout and its best time (0: none yet): "Tower", "228 tiles  -  best 3:05".
    static std::string DetailText(const LayoutLibrary::Listing& entry, int best);
    // What an empty library shows, naming the folder to put files in.
    static std::string EmptyText(const std::string& folder);

    // Plays the entry at `index` of the list: read again, then the game screen. False (with a log line and
    // the notice) when the file no longer gives that layout.
    bool Choose(int index);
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
    LayoutLibrary library_;
    std::string pendingTitle_, pendingText_;
};
