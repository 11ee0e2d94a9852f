/*
 * Sets the pill's width from the one-line width of its number, kept between minWidth and maxWidth,
 * and asks for a frame only when that width changes.
 */
#include "game/shell/CounterPill.h"

#include "engine/render/FontCache.h"
#include "engine/render/TextLayout.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

void CounterPill::fit(const wn::Text& text) {
    wn::RectTransform* rt = object().rectTransform();
    wn::FontCache* fonts = context().fonts;
    if (!rt || !fonts) return;
    // Measured at the design size: the pill grows before the text shrinks.
    const int size = std::max(1, text.bestFit ? text.bestFitMaxSize : int(std::lround(text.fontSize)));
    wn::Font* font = fonts->get(text.font, size);
    if (!font) return;
    const wn::TextBlock one = wn::TextLayout::layout(*font, text.text, {0, 0, 1e6f, 1e6f}, {}, false);
    // With the default limits, a number 30 wide gives 30 + 24 = 54 and is raised to 64, while one
    // 90 wide gives 114.
    const float width = std::clamp(one.width + 2 * padding, minWidth, maxWidth);
    if (rt->sizeDelta.x != width) {
        rt->sizeDelta.x = width;
        context().frames.requestFrame();
    }
}
