#pragma once
// Routes one drag to one of two scroll views: the horizontal one when the pointer's first move is more
// sideways than up or down, the vertical one otherwise.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/ScrollRect.h"

class DragEventController : public engine::Component,
                            public engine::IBeginDragHandler,
                            public engine::IDragHandler,
                            public engine::IEndDragHandler {
public:
    engine::Ref<engine::ScrollRect> mHorizontalScroll;
    engine::Ref<engine::ScrollRect> mVerticalScroll;
    engine::Vec2 beginDragPosition{};
    engine::Vec2 currentDragPosition{};
    engine::Ref<engine::ScrollRect> mTargetScroll;

    void OnBeginDrag(const engine::PointerEventData& data) override;
    void OnDrag(const engine::PointerEventData& data) override;
    void OnEndDrag(const engine::PointerEventData& data) override;
};
