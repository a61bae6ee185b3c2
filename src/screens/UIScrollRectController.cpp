/*
 * Turns drags, wheel steps and dot clicks into movement of either the horizontal strip or the
 * current page, by swapping which of them is the content of one shared scroll view. A drag begins
 * with no content and both axes off, the first movement picks them, and the end of a sideways drag
 * starts a glide coroutine. The glide writes the strip's position step by step and changes
 * currentPagePositionsIndex after its last step, which then updates titles and dots. SetPageNum
 * has to fill pagePositions before a glide, a snap or a page turn can do anything. A second
 * coroutine hides far list rows, one page per frame.
 */
#include "screens/UIScrollRectController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/layout/Placement.h"
#include "engine/render/SpriteCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "platform/Device.h"

namespace {
namespace ui = engine::ui;
constexpr float kDotSize = 22.f;
constexpr float kDotGap = 18.f;
constexpr float kDotHit = 40.f;   // the clickable square around a dot
// A strip wider than the viewport by no more than this counts as not scrollable, which keeps
// HorizontalPosition from dividing by zero or nearly zero.
constexpr float kPositionEpsilon = 1e-4f;

float Lerp(float a, float b, float t) { return a + (b - a) * t; }
}  // namespace

UIScrollRectController* UIScrollRectController::Build(engine::GameObject* parent, const std::string& name,
                                                      const ui::Box& box, int pageCount, bool containVertical) {
    // The viewport catches drags everywhere, also between the items.
    engine::Image* catcher = ui::MakeImage(parent, name, nullptr, box, engine::Color::Clear());
    engine::GameObject* root = catcher->gameObject();

    engine::GameObject* strip = ui::MakeObject(root, "Strip", {{0, 0}, {0, 1}, {}, {kPageWidth * pageCount, 0}, {0, 1}});
    auto* pager = root->AddComponent<UIScrollRectController>();
    pager->containVertical = containVertical;
    pager->horizontalScrollArea = engine::Ref<engine::GameObject>::FromRaw(strip);
    for (int i = 0; i < pageCount; ++i) {
        // A page as tall as the viewport; a page that holds a list grows with it (its layout fits it).
        engine::GameObject* page = ui::MakeObject(strip, "Page" + std::to_string(i + 1),
                                                  {{0, 1}, {0, 1}, {kPageWidth * i, 0}, {kPageWidth, 0}, {0, 1}});
        // The height is read from the viewport once, at build time; a later change of the
        // viewport's size does not reach the pages through this code.
        page->transform.sizeDelta.y = engine::Placement::Of(root).size.y;
        pager->verticalScrollAreas.push_back(engine::Ref<engine::GameObject>::FromRaw(page));
    }

    engine::GameObject* scrollObject = ui::MakeObject(root, "Scroll", ui::Box::Fill());
    auto* scroll = scrollObject->AddComponent<engine::ScrollRect>();
    scroll->SetViewport(root);
    // Both axes off means "no direction chosen yet" to OnDrag, which picks one only in that state.
    scroll->horizontal = false;
    scroll->vertical = false;
    // The strip is the content until the first drag picks a direction, so the first glide runs whole.
    scroll->SetContent(strip);
    pager->mScrollRect = scroll->RefAs<engine::ScrollRect>();
    return pager;
}

void UIScrollRectController::AddIndicators(engine::GameObject* parent, const ui::Box& row) {
    engine::GameObject* holder = ui::MakeObject(parent, "Indicators", row);
    const int count = static_cast<int>(verticalScrollAreas.size());
    const float span = count * kDotSize + (count - 1) * kDotGap;
    for (int i = 0; i < count; ++i) {
        // Centres of the dots, with the whole row centred on x = 0. For three dots the span is 3 *
        // 22 + 2 * 18 = 102, so the first lies at -51 + 11 = -40 and the others at 0 and 40.
        float x = -span * 0.5f + kDotSize * 0.5f + i * (kDotSize + kDotGap);
        engine::Image* dot = ui::MakeImage(holder, "Dot" + std::to_string(i + 1), engine::SpriteCache::Get("UI/dot_off"),
                                           ui::Box::Center(x, 0, kDotSize, kDotSize));
        dot->raycastTarget = false;
        engine::Image* mark = ui::MakeImage(dot->gameObject(), "Current", engine::SpriteCache::Get("UI/dot_on"), ui::Box::Fill());
        mark->raycastTarget = false;
        // On the desktop a click on a dot (or near it: the dot is small) turns to its page; the phone's
        // dots only show the page.
        if (!platform::Device::Current().IsPhone()) {
            // Added after the mark, because UpdateTitlesAndToggles takes the dot's first child for
            // the current-page mark. Dots stand 22 + 18 = 40 apart, so click squares of 40 meet
            // without overlapping.
            ui::MakeImage(dot->gameObject(), "Hit", nullptr, ui::Box::Center(0, 0, kDotHit, kDotHit), engine::Color::Clear());
            auto* button = dot->gameObject()->AddComponent<engine::Button>();
            button->onClick.AddListener([self = RefAs<UIScrollRectController>(), i] {
                if (UIScrollRectController* pager = self.get()) pager->TurnToPage(i);
            });
        }
        ui_Toggles.push_back(engine::Ref<engine::GameObject>::FromRaw(dot->gameObject()));
    }
}

void UIScrollRectController::AddTitles(engine::GameObject* parent, const ui::Box& box,
                                       const std::vector<std::string>& titles, float fontSize) {
    // The titles all share one box and lie on top of each other until UpdateTitlesAndToggles
    // leaves a single one active.
    for (size_t i = 0; i < titles.size(); ++i) {
        engine::Text* title = ui::MakeText(parent, "PageTitle" + std::to_string(i + 1), titles[i], box, fontSize);
        title->bold = true;
        title->shadow = true;
        ui_Titles.push_back(engine::Ref<engine::GameObject>::FromRaw(title->gameObject()));
    }
}

engine::GameObject* UIScrollRectController::Page(int index) const {
    if (index < 0 || index >= static_cast<int>(verticalScrollAreas.size())) return nullptr;
    return verticalScrollAreas[index].get();
}

void UIScrollRectController::Start() {
    // listening_ keeps a repeated Start from adding the listener twice.
    if (containVertical && mScrollRect && !listening_) {
        listening_ = true;
        auto self = RefAs<UIScrollRectController>();
        mScrollRect->onValueChanged.AddListener([self](engine::Vec2 position) {
            if (UIScrollRectController* pager = self.get()) pager->SetPageItemsVisible(position);
        });
    }
    // The order matters: the glide clamps its target against pagePositions, which SetPageNum
    // fills, and ends at once while that list is empty.
    SetPageNum(static_cast<int>(verticalScrollAreas.size()));
    MoveToPageIndex(0);
}

// Puts the pages back in their places, which also returns scrolled lists to the top, and shows the
// first num of them. The current index is left alone, so after a cut it can lie past the end until
// a glide finishes; code that uses it as an index checks the range for that reason.
void UIScrollRectController::SetPageNum(int num) {
    for (size_t i = 0; i < verticalScrollAreas.size(); ++i) {
        engine::GameObject* page = verticalScrollAreas[i].get();
        if (!page) continue;
        page->transform.anchoredPosition = {kPageWidth * static_cast<float>(i), 0, 0};
        page->SetActive(static_cast<int>(i) < num);
    }
    if (engine::GameObject* strip = horizontalScrollArea.get()) strip->transform.sizeDelta.x = kPageWidth * std::max(num, 0);
    pagePositions.clear();
    // Normalized positions spread evenly from 0 to 1: four pages give 0, 1/3, 2/3 and 1. A single
    // page gets 0, as the division would be by zero.
    for (int i = 0; i < num; ++i) pagePositions.push_back(num > 1 ? static_cast<float>(i) / (num - 1) : 0.f);
    if (containVertical) {
        if (hiding_) StopCoroutine(hiding_);
        hiding_ = StartCoroutine(DoSetPageItemsVisible());
    }
}

// The old glide is stopped first, since two of them would both write the strip's position in the
// same frame.
void UIScrollRectController::MoveToPageIndex(int index) {
    StopGlide();
    glide_ = StartCoroutine(DoMoveToPageIndex(index));
}

// A stopped coroutine does not reach its own reset of gliding_, so the flag is cleared here.
// glide_ keeps its id after a glide ends by itself; gliding_ is what tells whether one is running.
void UIScrollRectController::StopGlide() {
    if (glide_) StopCoroutine(glide_);
    glide_ = 0;
    gliding_ = false;
}

void UIScrollRectController::SnapToCurrentPage() {
    if (currentPagePositionsIndex >= 0 && currentPagePositionsIndex < static_cast<int>(pagePositions.size()))
        SetHorizontalPosition(pagePositions[currentPagePositionsIndex]);
}

engine::Routine UIScrollRectController::DoMoveToPageIndex(int index) {
    const int count = static_cast<int>(pagePositions.size());
    // Out-of-range targets land on the nearest end, so callers may pass current - 1 or current + 1
    // without a check: -1 becomes 0.
    if (index >= count) index = count - 1;
    if (index < 0) index = 0;
    if (count == 0) co_return;   // no pages: nothing to glide to
    gliding_ = true;
    for (int k = kFirstGlideStep; k <= kLastGlideStep; ++k) {
        if (!HasContent()) {
            // A new drag took the content away: stay on the page we were on.
            SnapToCurrentPage();
            gliding_ = false;
            co_return;
        }
        // Each step blends from where the strip is now, not from where the glide began, so it
        // starts fast and slows down. From 0 to 1 the positions are 0.5, 0.8, 0.94, 0.988, 0.9988
        // and 1; the last step, with a weight of 1, lands on the page.
        SetHorizontalPosition(Lerp(HorizontalPosition(), pagePositions[index], k * 0.1f));
        co_await engine::EndOfFrame{};
    }
    gliding_ = false;
    // Set only after the last step, so a glide that is cut short leaves the old page current, and
    // that is the page SnapToCurrentPage returns to.
    currentPagePositionsIndex = index;
    UpdateTitlesAndToggles();
}

bool UIScrollRectController::CanMove(float xPosDiff) const {
    if (pagePositions.size() < 2) return false;
    // The pages are evenly spaced, so the first gap stands for all of them. With five pages the
    // gap is 0.25 and the threshold 0.0025; over the 2880 units hidden behind a viewport 720 wide
    // that is a drag of 7.2 units.
    return std::fabs(xPosDiff) >= (pagePositions[1] - pagePositions[0]) * kMoveShare;
}

void UIScrollRectController::UpdateTitlesAndToggles() {
    const int current = currentPagePositionsIndex;
    if (!ui_Titles.empty()) {
        for (auto& title : ui_Titles)
            if (title) title->SetActive(false);
        if (current >= 0 && current < static_cast<int>(ui_Titles.size()) && ui_Titles[current])
            ui_Titles[current]->SetActive(true);
    }
    // Everything is switched off first, mark and dot alike, so that no state of the former page or
    // page count is left over.
    for (auto& toggle : ui_Toggles) {
        engine::GameObject* indicator = toggle.get();
        if (!indicator) continue;
        if (!indicator->children().empty()) indicator->children().front()->SetActive(false);
        indicator->SetActive(false);
    }
    // There may be more dots than pages after SetPageNum has lowered the count, or no dots when
    // AddIndicators was not called; the smaller number keeps both lists in range.
    const int pages = std::min(static_cast<int>(pagePositions.size()), static_cast<int>(ui_Toggles.size()));
    for (int i = 0; i < pages; ++i)
        if (ui_Toggles[i]) ui_Toggles[i]->SetActive(true);
    if (current >= 0 && current < pages && ui_Toggles[current] && !ui_Toggles[current]->children().empty())
        ui_Toggles[current]->children().front()->SetActive(true);
}

void UIScrollRectController::SetPageItemsVisible(engine::Vec2) {
    if (!containVertical) return;
    // A pass under way is dropped and begun again from the first page, so two passes do not run
    // side by side.
    if (hiding_) StopCoroutine(hiding_);
    hiding_ = StartCoroutine(DoSetPageItemsVisible());
}

engine::Routine UIScrollRectController::DoSetPageItemsVisible() {
    for (size_t i = 0; i < verticalScrollAreas.size(); ++i) {
        if (engine::GameObject* page = verticalScrollAreas[i].get()) {
            float unit = itemSpacing + itemHeight;
            // Written as a negated test so that a NaN pitch also falls back to the default.
            if (!(unit > 0)) unit = kDefaultItemPitch;
            // Rows that have moved fully past the top edge. With a pitch of 210 and a page
            // scrolled by 500, 500 / 210 gives 2, so rows 2 to 9 show. A list pulled down past its
            // top has a negative offset, which the next line turns into row 0.
            int first = static_cast<int>(page->transform.anchoredPosition.y / unit);
            if (first < 0) first = 0;
            const auto children = page->children();   // a copy: showing may not reorder, but be safe
            // Rows counted as they stand: rows of a list rebuilt this frame are still children until the
            // frame's destroys, and must not push the new rows out of the visible stretch.
            int c = 0;
            for (const auto& item : children) {
                if (item->IsDestroyed()) continue;
                // The number is taken before the test for children, so an item without visuals
                // still counts as a row and the ones after it keep their numbers.
                const int row = c++;
                if (item->children().empty()) continue;
                bool visible = row >= first && row < first + kVisibleItems;
                item->children().front()->SetActive(visible);
            }
        }
        // Yields after each page, spreading the work over as many frames as there are pages.
        co_await engine::NextFrame{};
    }
}

void UIScrollRectController::OnBeginDrag(const engine::PointerEventData& data) {
    beginDragPosition = data.position;
    // A glide under way ends as it would at its next step without content: back on the current page.
    // Doing it now also holds when the drag picks its direction before that step comes.
    if (gliding_) {
        StopGlide();
        // Has to come before the content is taken away below: SetHorizontalPosition stops the
        // scroll view's own movement only while the strip is its content.
        SnapToCurrentPage();
    }
    if (engine::ScrollRect* scroll = mScrollRect.get()) {
        // Clears the former direction, so the first OnDrag that reports real movement chooses
        // anew. Until then the scroll view has no content and stays disabled.
        scroll->horizontal = false;
        scroll->vertical = false;
        scroll->SetContent(nullptr);
        scroll->SetEnabled(false);
    }
}

void UIScrollRectController::OnDrag(const engine::PointerEventData& data) {
    currentDragPosition = data.position;
    engine::ScrollRect* scroll = mScrollRect.get();
    if (!scroll) return;
    if (!scroll->horizontal && !scroll->vertical && currentDragPosition != beginDragPosition) {
        float dx = std::fabs(currentDragPosition.x - beginDragPosition.x);
        float dy = std::fabs(currentDragPosition.y - beginDragPosition.y);
        if (dx <= dy) {
            engine::GameObject* page = Page(currentPagePositionsIndex);
            scroll->SetContent(page);
            // The axis is set even if the page is missing. The choice is then not made again, and
            // without content the rest of the gesture is ignored.
            scroll->vertical = true;
        } else {
            scroll->SetContent(horizontalScrollArea.get());
            scroll->horizontal = true;
        }
        if (scroll->content()) {
            scroll->SetEnabled(true);
            // The view follows the pointer from where the drag began, so the move that chose the
            // direction counts too: a swipe of two events turns the page as a longer one does.
            engine::PointerEventData start = data;
            start.position = beginDragPosition;
            scroll->OnBeginDrag(start);
        }
    }
    if (scroll->content()) scroll->OnDrag(data);
}

void UIScrollRectController::OnEndDrag(const engine::PointerEventData& data) {
    // A zero start position stands for "no drag" in TurnToPage and OnScroll, so it is reset before
    // any of the early returns.
    beginDragPosition = {};
    currentDragPosition = {};
    engine::ScrollRect* scroll = mScrollRect.get();
    if (!scroll || !scroll->content()) return;
    scroll->OnEndDrag(data);
    // The end of a vertical drag needs no more than the forwarding above; the page stays the same.
    if (!scroll->horizontal) return;
    const int current = currentPagePositionsIndex;
    if (current < 0 || current >= static_cast<int>(pagePositions.size())) return;   // fewer pages than before
    float diff = HorizontalPosition() - pagePositions[current];
    int target = current;
    // One swipe turns at most one page, however far it went. With three pages and page 1 current
    // at 0.5, a release at 0.52 is past the threshold of 0.005 and goes to page 2, while 0.502
    // glides back to page 1. A target beyond either end is clamped by the glide.
    if (CanMove(diff)) target = diff > 0 ? current + 1 : current - 1;
    MoveToPageIndex(target);
}

void UIScrollRectController::TurnToPage(int index) {
    engine::ScrollRect* scroll = mScrollRect.get();
    if (!scroll || beginDragPosition != engine::Vec2{} || index < 0 || index >= static_cast<int>(pagePositions.size()))
        return;
    // The strip is what a glide moves, as after a sideways drag.
    scroll->SetContent(horizontalScrollArea.get());
    scroll->horizontal = true;
    scroll->vertical = false;
    scroll->SetEnabled(true);
    // The content was set above because a glide that finds none gives up at its first step and
    // snaps back.
    MoveToPageIndex(index);
}

void UIScrollRectController::OnScroll(const engine::PointerEventData& data) {
    engine::ScrollRect* scroll = mScrollRect.get();
    if (!scroll || gliding_ || beginDragPosition != engine::Vec2{} || data.scroll == 0) return;
    if (engine::GameObject* page = Page(currentPagePositionsIndex)) {
        scroll->SetContent(page);
        scroll->horizontal = false;
        scroll->vertical = true;
        scroll->SetEnabled(true);
        // The list gets the first chance at the wheel; a true result means it took the step, so no
        // page is turned.
        if (scroll->ScrollBy(data.scroll * engine::ScrollRect::kWheelStep)) return;
    }
    // A page with nothing (more) to scroll that way: the wheel turns to the next or the previous one.
    TurnToPage(currentPagePositionsIndex + (data.scroll < 0 ? 1 : -1));
}

float UIScrollRectController::HorizontalPosition() const {
    engine::GameObject* strip = horizontalScrollArea.get();
    if (!strip || !mScrollRect) return 0;
    float hidden = strip->transform.sizeDelta.x - engine::Placement::Of(mScrollRect->viewport()).size.x;
    if (hidden <= kPositionEpsilon) return 0;
    // The strip moves left as the position grows, hence the minus sign. Three pages in a viewport
    // 720 wide hide 1440 units, so an offset of -720 reads as 0.5. While the strip is pulled past
    // an end, the value lies outside 0 to 1.
    return -strip->transform.anchoredPosition.x / hidden;
}

void UIScrollRectController::SetHorizontalPosition(float position) {
    engine::GameObject* strip = horizontalScrollArea.get();
    if (!strip || !mScrollRect) return;
    float hidden = strip->transform.sizeDelta.x - engine::Placement::Of(mScrollRect->viewport()).size.x;
    strip->transform.anchoredPosition.x = hidden > 0 ? -position * hidden : 0;
    // Stops movement left over from a drag, which could otherwise carry the strip away from the
    // position just set.
    if (mScrollRect->content() == strip) mScrollRect->StopMovement();
}
