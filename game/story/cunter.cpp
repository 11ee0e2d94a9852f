/*
 * Copies the stored price into the text every frame, so a newly written price appears without any
 * notification.
 */
#include "game/story/cunter.h"

#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Text.h"
#include "game/core/SharedPreferences.h"
#include "game/shell/CounterText.h"

#include <string>

void cunter::awake() {
    textcounter = getComponent<wn::Text>();
}

void cunter::update() {
    if (textcounter)
        CounterText::show(*textcounter, context().prefs->getInt(SharedPreferences::KeyCountAnim, 0));
}
