/*
 * Turns a scroll view into pages: the active objects of ui_pages become evenly spaced positions
 * from 0 to 1 in pages, and targethorizontal holds the one to settle on. SetCurrentPage sets that
 * target directly, while the end of a drag or a changed page count leaves the choice to
 * PickTarget; Update then glides there over the following frames. The target is copied from pages,
 * which is why it can be found again by exact comparison.
 */
#include "screens/ScrollPage.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace {
constexpr float kArrived = 1e-4f;   // close enough to the target page to stop gliding
}

void ScrollPage::Start() {
    startime = static_cast<float>(engine::Time::time());
    SetCurrentPage(0);
}

void ScrollPage::Update() {
    engine::ScrollRect* scroll = mScrollRect.get();
    if (!scroll || engine::Time::time() - startime < delay || pages.empty()) return;
    float position = scroll->horizontalNormalizedPosition();
    if (!isDrag && std::fabs(position - targethorizontal) > kArrived) {
        // Each frame covers a share of the distance left, so the glide slows as it arrives: 0.02 s
        // with smooting 8 covers 0.16 of it. The cap at 1 keeps a long frame from overshooting the
        // target.
        float t = std::min(1.f, engine::Time::deltaTime() * smooting);
        scroll->SetHorizontalNormalizedPosition(position + (targethorizontal - position) * t);
        UpdateTogglesState();
    }
    position = scroll->horizontalNormalizedPosition();
    // Runs during a drag as well, so the view is pulled back whenever it passes the first or last
    // page.
    float clamped = std::clamp(position, pages.front(), pages.back());
    if (clamped != position) scroll->SetHorizontalNormalizedPosition(clamped);
}

void ScrollPage::UpdatePages() {
    int n = 0;
    for (auto& page : ui_pages)
        if (page && page->activeSelf()) ++n;
    if (n == static_cast<int>(pages.size())) return;
    if (n > 0) {
        pages.clear();
        // Three active pages give 0, 0.5 and 1; a single page gets 0, which avoids a division by
        // zero.
        for (int j = 0; j < n; ++j) pages.push_back(n > 1 ? static_cast<float>(j) / (n - 1) : 0.f);
    }
    PickTarget();
}

void ScrollPage::UpdateTogglesState() {
    for (auto& title : ui_Titles)
        if (title) title->SetActive(false);
    for (auto& toggle : ui_Toggles) {
        if (!toggle) continue;
        toggle->SetActive(false);
        if (!toggle->children().empty()) toggle->children().front()->SetActive(false);
    }
    const size_t shown = std::min(pages.size(), ui_Toggles.size());
    for (size_t i = 0; i < shown; ++i)
        if (ui_Toggles[i]) ui_Toggles[i]->SetActive(true);
    for (size_t i = 0; i < shown; ++i) {
        if (pages[i] != targethorizontal) continue;
        if (i < ui_Titles.size() && ui_Titles[i]) ui_Titles[i]->SetActive(true);
        if (ui_Toggles[i] && !ui_Toggles[i]->children().empty()) ui_Toggles[i]->children().front()->SetActive(true);
        break;
    }
}

bool ScrollPage::CanMove(float xPosDiff) const {
    if (pages.size() < 2) return false;
    return std::fabs(xPosDiff) >= (pages[1] - pages[0]) * kMoveShare;
}

void ScrollPage::SetScrollPages(const std::vector<engine::GameObject*>& list) {
    ui_pages.clear();
    for (engine::GameObject* page : list) ui_pages.push_back(engine::Ref<engine::GameObject>::FromRaw(page));
    UpdatePages();
    UpdateTogglesState();
}

void ScrollPage::SetCurrentPage(int index) {
    UpdatePages();
    UpdateTogglesState();
    if (pages.empty()) return;
    if (index >= static_cast<int>(pages.size())) index = static_cast<int>(pages.size()) - 1;
    if (index < 0) index = 0;
    targethorizontal = pages[index];
}

void ScrollPage::OnBeginDrag(const engine::PointerEventData&) { isDrag = true; }

void ScrollPage::OnEndDrag(const engine::PointerEventData&) {
    isDrag = false;
    PickTarget();
}

void ScrollPage::PickTarget() {
    if (pages.empty()) return;   // nothing to page to
    int index = 0;
    for (size_t i = 0; i < pages.size(); ++i)
        if (pages[i] == targethorizontal) {
            index = static_cast<int>(i);
            break;
        }
    float position = mScrollRect ? mScrollRect->horizontalNormalizedPosition() : targethorizontal;
    float diff = position - pages[index];
    // Moves one page at most, however long the drag. With pages 0, 0.5 and 1 and the target at
    // 0.5, a release at 0.52 differs by 0.02, more than the 0.005 CanMove asks for, so the target
    // becomes 1.
    if (CanMove(diff)) index = std::clamp(index + (diff > 0 ? 1 : -1), 0, static_cast<int>(pages.size()) - 1);
    targethorizontal = pages[index];
}
