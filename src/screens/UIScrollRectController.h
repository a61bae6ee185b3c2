#pragma once
// Pages side by side in one horizontal strip, each page optionally a vertical list, all driven through a
// single scroll view. A drag is routed by its first movement: sideways moves the strip, up or down (ties
// included) scrolls the current page, in either case from where the drag began. When a sideways drag ends, the strip glides in six steps to the
// previous, the same or the next page; the page indicators and titles follow the current page, and on
// the desktop a click on an indicator turns to its page.
// With `containVertical`, list items scrolled out of sight hide their visuals (the first child of each
// item), at most kVisibleItems per page showing.
//
// The strip sits at the left edge of the viewport (the pager's own object); pages are kPageWidth wide and
// anchored at the strip's top-left corner. The scroll view lives on an object of its own outside the
// pages, so that the pager is the only receiver of drags and forwards them.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Widgets.h"

class UIScrollRectController : public engine::Component,
                               public engine::IBeginDragHandler,
                               public engine::IDragHandler,
                               public engine::IEndDragHandler,
                               public engine::IScrollHandler {
public:
    static constexpr float kPageWidth = 720.f;
    static constexpr float kDefaultItemPitch = 210.f;   // when itemSpacing + itemHeight is not positive
    static constexpr int kVisibleItems = 8;
    static constexpr float kMoveShare = 0.01f;          // of the distance between two pages
    static constexpr int kFirstGlideStep = 5;           // the glide blends by k / 10 for k = 5 .. 10
    static constexpr int kLastGlideStep = 10;

    bool containVertical = false;
    engine::Ref<engine::ScrollRect> mScrollRect;
    engine::Ref<engine::GameObject> horizontalScrollArea;
    std::vector<engine::Ref<engine::GameObject>> verticalScrollAreas;
    std::vector<engine::Ref<engine::GameObject>> ui_Titles;
    std::vector<engine::Ref<engine::GameObject>> ui_Toggles;
    float itemSpacing = 0;
    float itemHeight = 0;
    std::vector<float> pagePositions;
    int currentPagePositionsIndex = 0;
    engine::Vec2 beginDragPosition;
    engine::Vec2 currentDragPosition;

    // Builds a pager of `pageCount` pages filling `box` of `parent`: the viewport with its strip and
    // pages ("Page1", "Page2", ...) and the scroll view. Indicators and titles are added with the two
    // helpers below, outside the clipped viewport.
    static UIScrollRectController* Build(engine::GameObject* parent, const std::string& name,
                                         const engine::ui::Box& box, int pageCount, bool containVertical);
    // A centred row of page indicators (dot pictures, the current-page mark as first child).
    void AddIndicators(engine::GameObject* parent, const engine::ui::Box& row);
    // One title label per page, only the current one shown.
    void AddTitles(engine::GameObject* parent, const engine::ui::Box& box, const std::vector<std::string>& titles,
                   float fontSize);
    engine::GameObject* Page(int index) const;

    // The creation steps, once the scene has set the fields: listen to the scroll view, lay out every
    // page rectangle, glide to the first page.
    void Start() override;

    void SetPageNum(int num);
    engine::Routine DoMoveToPageIndex(int index);
    // Starts the glide; a glide still under way is replaced, so the latest request wins.
    void MoveToPageIndex(int index);
    bool CanMove(float xPosDiff) const;
    void UpdateTitlesAndToggles();
    void SetPageItemsVisible(engine::Vec2 position);
    engine::Routine DoSetPageItemsVisible();

    void OnBeginDrag(const engine::PointerEventData& data) override;
    void OnDrag(const engine::PointerEventData& data) override;
    void OnEndDrag(const engine::PointerEventData& data) override;
    // The mouse wheel scrolls the current page's list; where it has nothing (more) to scroll that way,
    // down turns to the next page and up to the previous one. A drag under way or a glide ignores it.
    void OnScroll(const engine::PointerEventData& data) override;
    // Glides to the page (a page dot's click); out of range or during a drag, nothing.
    void TurnToPage(int index);

    // The strip's normalized horizontal position: 0 with the first page in view, 1 with the last.
    float HorizontalPosition() const;
    void SetHorizontalPosition(float position);

private:
    bool HasContent() const { return mScrollRect && mScrollRect->content(); }
    void StopGlide();
    void SnapToCurrentPage();
    engine::RoutineId glide_ = 0;
    bool gliding_ = false;
    engine::RoutineId hiding_ = 0;
    bool listening_ = false;
};
