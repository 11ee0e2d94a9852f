/*
 * Hands the pointer position of each drag phase to the placement singleton, and does nothing while
 * there is none.
 */
#include "game/story/DraggablePicture.h"

#include "game/story/drad_drop_system_activate.h"

void DraggablePicture::onBeginDrag(wn::PointerEventData& e) {
    if (auto* dd = drad_drop_system_activate::drag_drop_singleton) dd->Drag_picture(e.position);
}

void DraggablePicture::onDrag(wn::PointerEventData& e) {
    if (auto* dd = drad_drop_system_activate::drag_drop_singleton) dd->Drag_picture(e.position);
}

void DraggablePicture::onEndDrag(wn::PointerEventData& e) {
    if (auto* dd = drad_drop_system_activate::drag_drop_singleton) {
        // The release position goes in before the drop, so the drop follows the last reported
        // place.
        dd->Drag_picture(e.position);
        dd->Drop_pos();
    }
}
