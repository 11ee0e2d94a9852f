#pragma once
// UI properties the animator and tweens can drive, as setters of the form the
// animation module accepts: (object, value).
#include <functional>

namespace wn {

class SceneObject;

namespace ui {

using PropertySetter = std::function<void(SceneObject&, float)>;

enum class ColorChannel { R, G, B, A };

// The object's CanvasGroup alpha; without a group, the alpha of its Graphic's colour.
PropertySetter alphaSetter();
// One channel of the colour of the object's Graphic (image or text).
PropertySetter colorChannelSetter(ColorChannel channel);
// The fill amount of the object's Image (0..1).
PropertySetter fillAmountSetter();

} // namespace ui
} // namespace wn
