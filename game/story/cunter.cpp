/*
 * Polls the stored task price every frame instead of listening, so whoever changes it need not
 * notify.
 */
#include "game/story/cunter.h"

#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Text.h"
#include "game/core/SharedPreferences.h"

#include <string>

void cunter::awake() {
    textcounter = getComponent<wn::Text>();
}

void cunter::update() {
    if (textcounter)
        textcounter->setText(std::to_string(context().prefs->getInt(SharedPreferences::KeyCountAnim, 0)));
}
