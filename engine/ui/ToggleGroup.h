#pragma once
// Toggles of which at most one is on (exactly one unless allowSwitchOff).
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <vector>

namespace wn {

class Toggle;

class ToggleGroup : public Component {
  public:
    bool allowSwitchOff = false;

    void registerToggle(Toggle& t);
    void unregisterToggle(Toggle& t);
    // t was turned on: every other member goes off.
    void notifyToggleOn(Toggle& t);
    bool anyTogglesOn() const;
    Toggle* activeToggle() const;
    std::vector<Toggle*> toggles() const;

  private:
    std::vector<Ref<Toggle>> toggles_;
};

} // namespace wn
