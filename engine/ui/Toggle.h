#pragma once
// An on/off switch. A click flips it; `graphic` (a check mark, a filled dot) is
// drawn only while it is on. In a ToggleGroup, turning one on turns the others
// off, and the one that is on stays on unless the group allows switching off.
#include "engine/scene/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace wn {

class Graphic;
class ToggleGroup;

class Toggle : public Selectable, public PointerClickHandler {
  public:
    UiEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    // Sets the value; listeners hear about real changes only.
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on);

    void setGraphic(Graphic* g);
    Graphic* graphic() const { return graphic_.get(); }
    void setGroup(ToggleGroup* group);
    ToggleGroup* group() const { return group_.get(); }

    void onPointerClick(PointerEventData& e) override;
    void onEnable() override;
    void onDestroy() override;

  private:
    void set(bool on, bool notify);
    void showGraphic();

    bool isOn_ = false;
    Ref<Graphic> graphic_;
    Ref<ToggleGroup> group_;
};

} // namespace wn
