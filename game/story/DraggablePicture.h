#pragma once
// The picture of the drag-and-drop panel: reports the drag and the release to
// the placement controller.
#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"

class DraggablePicture : public wn::Component,
                         public wn::BeginDragHandler,
                         public wn::DragHandler,
                         public wn::EndDragHandler {
  public:
    void onBeginDrag(wn::PointerEventData& e) override;
    void onDrag(wn::PointerEventData& e) override;
    void onEndDrag(wn::PointerEventData& e) override;
};
