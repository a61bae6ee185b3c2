/*
 * Tells both scroll views that a drag begins, then picks one at the first drag event that has
 * moved and sends it the remaining events. The choice holds until the drag ends.
 */
#include "board/DragEventController.h"

#include <cmath>

void DragEventController::OnBeginDrag(const engine::PointerEventData& data) {
    beginDragPosition = data.position;
    if (engine::ScrollRect* h = mHorizontalScroll.get()) h->OnBeginDrag(data);
    if (engine::ScrollRect* v = mVerticalScroll.get()) v->OnBeginDrag(data);
}

void DragEventController::OnDrag(const engine::PointerEventData& data) {
    currentDragPosition = data.position;
    if (!mTargetScroll && (currentDragPosition.x != beginDragPosition.x || currentDragPosition.y != beginDragPosition.y)) {
        const float dx = std::fabs(currentDragPosition.x - beginDragPosition.x);
        const float dy = std::fabs(currentDragPosition.y - beginDragPosition.y);
        // Equal distances, such as 5 and 5, go to the vertical view.
        mTargetScroll = dx > dy ? mHorizontalScroll : mVerticalScroll;
    }
    if (engine::ScrollRect* target = mTargetScroll.get()) target->OnDrag(data);
}

void DragEventController::OnEndDrag(const engine::PointerEventData& data) {
    if (engine::ScrollRect* target = mTargetScroll.get()) target->OnEndDrag(data);
    beginDragPosition = {};
    currentDragPosition = {};
    // OnDrag chooses only while this is empty, so clearing it lets the next drag pick its own
    // direction.
    mTargetScroll = {};
}
