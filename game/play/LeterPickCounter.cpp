#include "game/play/LeterPickCounter.h"

#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Text.h"

void LeterPickCounter::update() {
    if (Counter) Counter->setText(std::to_string(context().prefs->getInt("LetterPickCount", 0)));
}
