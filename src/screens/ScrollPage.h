#pragma once
// Horizontal-only paging of one scroll view, working from its own frame callbacks: after a drag the view
// glides (exponentially, `smooting` per second) to the previous, the same or the next page, and stays
// clamped between the first and the last page. Only active objects of `ui_pages` count as pages.
// Indicators and titles as for UIScrollRectController. It sits on the scroll view's own object, so it
// hears the same begin and end of every drag.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/ScrollRect.h"

class ScrollPage : public engine::Component, public engine::IBeginDragHandler, public engine::IEndDragHandler {
public:
    static constexpr float kMoveShare = 0.01f;   // of the distance between two pages

    engine::Ref<engine::ScrollRect> mScrollRect;
    std::vector<float> pages;
    std::vector<engine::Ref<engine::GameObject>> ui_pages;
    float smooting = 8.f;
    float targethorizontal = 0.f;
    bool isDrag = false;
    float startime = 0.f;
    float delay = 0.1f;
    std::vector<engine::Ref<engine::GameObject>> ui_Toggles;
    std::vector<engine::Ref<engine::GameObject>> ui_Titles;

    void Start() override;
    void Update() override;

    void SetScrollPages(const std::vector<engine::GameObject*>& list);
    void SetCurrentPage(int index);
    void MoveToPageIndex(int index) { SetCurrentPage(index); }
    void UpdatePages();
    void UpdateTogglesState();
    bool CanMove(float xPosDiff) const;

    void OnBeginDrag(const engine::PointerEventData& data) override;
    void OnEndDrag(const engine::PointerEventData& data) override;

private:
    // The end-of-drag choice of the target page, also run when the pages change.
    void PickTarget();
};
