#include "game/engagement/LevelEndRateCheck.h"

#include "engine/prefs/PreferenceStore.h"
#include "game/core/FlagMarker.h"
#include "game/core/Keys.h"
#include "game/core/SharedPreferences.h"

#include <limits>

bool LevelEndRateCheck::run(wn::PreferenceStore& prefs) {
    if (!Keys::isFlagSet(prefs, SharedPreferences::canRate, FlagMarker::YES)) return false;
    // The counter reads 1 for the test but 0 for the increment: the first
    // level end on a fresh store is tested as the first and stored as 1.
    const std::int64_t tested = prefs.getInt(SharedPreferences::ratedCounter, 1);
    const std::int64_t threshold = prefs.getInt(SharedPreferences::rateCounter, defaultThreshold);
    const std::int64_t remainder = threshold == 0 ? tested : tested % threshold;
    if (remainder == 0 && !Keys::isFlagSet(prefs, SharedPreferences::rateUs, FlagMarker::True)) {
        prefs.setInt(SharedPreferences::ratedCounter, 1);
        return true;
    }
    const std::int32_t counted = prefs.getInt(SharedPreferences::ratedCounter, 0);
    if (counted < std::numeric_limits<std::int32_t>::max())
        prefs.setInt(SharedPreferences::ratedCounter, counted + 1);
    return false;
}
