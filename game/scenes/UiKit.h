#pragma once
// Small builders the scene code shares: the game's palette, placed rectangles,
// rounded panels, labels and buttons, so every screen looks of one piece.
#include "engine/math/Math.h"
#include "engine/ui/UiTypes.h"

#include <functional>
#include <string>

namespace wn {
class Button;
class Image;
class Scene;
class SceneObject;
class Text;
} // namespace wn

namespace UiKit {

// The palette: warm cream and coral on a deep plum evening sky.
namespace Palette {
constexpr wn::Color skyTop = wn::Color::rgb(0x3b2a55);
constexpr wn::Color skyBottom = wn::Color::rgb(0xc8607a);
constexpr wn::Color cream = wn::Color::rgb(0xfff6e8);
constexpr wn::Color creamShade = wn::Color::rgb(0xf3dfc4);
constexpr wn::Color coral = wn::Color::rgb(0xff7f5c);
constexpr wn::Color coralDark = wn::Color::rgb(0xd9573a);
constexpr wn::Color teal = wn::Color::rgb(0x2fb5a3);
constexpr wn::Color tealDark = wn::Color::rgb(0x1f8a7c);
constexpr wn::Color gold = wn::Color::rgb(0xffc94a);
constexpr wn::Color ink = wn::Color::rgb(0x3a2e3f);
constexpr wn::Color inkSoft = wn::Color::rgb(0x7a6a80);
constexpr wn::Color white = wn::Color::white();
constexpr wn::Color dim{0.08f, 0.04f, 0.12f, 0.6f};
} // namespace Palette

// A root UI object with a Canvas fitted to the screen.
wn::SceneObject& canvas(wn::Scene& scene, const std::string& name = "Canvas", int sortingOrder = 0);
// A UI child placed by anchors (centre anchor by default), position and size in units.
wn::SceneObject& rect(wn::SceneObject& parent, const std::string& name, wn::Vec2 pos, wn::Vec2 size,
                      wn::Vec2 anchor = {0.5f, 0.5f});
// A UI child that fills its parent.
wn::SceneObject& fill(wn::SceneObject& parent, const std::string& name);
// A rounded panel with a soft shadow (and a gradient when `bottom` differs from `top`).
wn::Image& panel(wn::SceneObject& obj, wn::Color top, wn::Color bottom, float radius, bool shadow = true);
wn::Text& label(wn::SceneObject& obj, const std::string& text, float size, wn::Color color,
                wn::TextAnchor align = wn::TextAnchor::MiddleCenter,
                const std::string& font = "Quicksand-Bold");
// A chunky rounded button with a darker lip under it and a centred label.
wn::Button& button(wn::SceneObject& parent, const std::string& name, const std::string& text, wn::Vec2 pos,
                   wn::Vec2 size, wn::Color face, wn::Color lip, std::function<void()> onClick,
                   wn::Vec2 anchor = {0.5f, 0.5f});
// The gold loading bar on its dark track ("LoadingBarTrack"/"LoadingBar"), centred at `pos`;
// returns the bar, filled from the left and empty.
wn::Image& loadingBar(wn::SceneObject& parent, wn::Vec2 pos);
// A dimmed full-screen popup with an "AnimationHolder" card in the middle; the
// object carries Menu + Animator and starts inactive.
wn::SceneObject& popup(wn::SceneObject& parent, const std::string& name, wn::Vec2 cardSize);

} // namespace UiKit
