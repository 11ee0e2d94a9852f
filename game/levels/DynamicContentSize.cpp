#include "game/levels/DynamicContentSize.h"

#include "engine/scene/SceneObject.h"

void DynamicContentSize::SetSizeAndChildern() {
    startRoutine([](wn::Ref<DynamicContentSize> self) -> wn::Routine {
        co_await wn::endOfFrame();
        if (self) self->layoutNow();
    }(refAs<DynamicContentSize>()));
}

void DynamicContentSize::layoutNow() {
    wn::RectTransform* box = rectTransform();
    const int n = object().childCount();
    if (!box || n == 0) return;
    const int axis = isVertical ? 1 : 0;
    wn::RectTransform* first = object().child(0)->rectTransform();
    if (!first) return;
    first->setLocalScale(1.0f);
    itemSize = axis == 0 ? first->size().x : first->size().y;
    const float length = itemSpacing * float(n + 1) + itemSize * float(n);
    wn::Vec2 size = box->size();
    (axis == 0 ? size.x : size.y) = length;
    box->setSize(size);
    for (int k = 0; k < n; ++k) {
        wn::RectTransform* c = object().child(k)->rectTransform();
        if (!c) continue;
        // The first item sits at the far end of the axis (the top of a
        // column, the right of a row) and the rest follow towards the other.
        const float along = length / 2 - itemSpacing - itemSize / 2 - float(k) * (itemSpacing + itemSize);
        c->anchoredPosition = axis == 0 ? wn::Vec2{along, 0} : wn::Vec2{0, along};
        c->setLocalScale(1.0f);
        wn::Vec2 cs = c->size();
        (axis == 0 ? cs.x : cs.y) = itemSize;
        c->setSize(cs);
    }
}
