/*
 * Reads the chosen variant from which child of the furniture is active, and restyles the cards
 * only when that answer changes.
 */
#include "game/story/VariantChoiceMarks.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"

using namespace wn;

int VariantChoiceMarks::chosen() const {
    if (!furniture) return -1;
    for (int i = 0; i < 3 && i < furniture->childCount(); ++i)
        if (furniture->child(i)->activeSelf()) return i;
    return -1;
}

void VariantChoiceMarks::refresh() {
    const int now = chosen();
    // marked_ starts at -2, which chosen() never returns, so the first refresh styles the cards
    // even when the answer is -1.
    if (now == marked_) return;
    marked_ = now;
    for (size_t i = 0; i < cards.size(); ++i) {
        const bool on = int(i) == now;
        if (cards[i].face && cards[i].face->border) {
            cards[i].face->border->color = on ? chosenBorder : plainBorder;
            cards[i].face->border->width = on ? 10.0f : 4.0f;
        }
        if (cards[i].mark) cards[i].mark->setActive(on);
    }
}
