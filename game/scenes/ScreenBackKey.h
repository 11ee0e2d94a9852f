#pragma once
// Puts a screen's back key (BackKey) on `obj`, already busy while an
// advertisement (a network's or a house one) is on screen: back leaves an ad
// to its own Close and Skip. The screen builder adds its own steps.
#include "engine/scene/Ref.h"

#include <functional>
#include <string>

namespace wn {
class SceneObject;
}
class BackKey;

namespace ScreenBackKey {
BackKey& add(wn::SceneObject& obj);
// A step for a panel that is no popup: while it shows, back presses its button
// named `control` (anywhere under it) and the press goes no further; an empty
// name keeps the press with nothing done (a sequence that must play out).
std::function<bool()> whileShown(wn::Ref<wn::SceneObject> panel, std::string control);
} // namespace ScreenBackKey
