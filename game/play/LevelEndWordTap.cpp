/*
 * Passes a tapped row's word to the definition card, provided the row is solved and definition is
 * set.
 */
#include "game/play/LevelEndWordTap.h"

#include "engine/scene/SceneObject.h"
#include "game/play/LevelEndDefinition.h"
#include "game/play/TargetWord.h"

void LevelEndWordTap::onPointerClick(wn::PointerEventData&) {
    TargetWord* tw = getComponent<TargetWord>();
    if (!definition || !tw || !tw->wordSolved) return;
    definition->ShowDefinition(tw->word);
}
