// Key strings and flags: a wrong string here would silently lose the
// player's saved state, so the few that break the naming pattern are pinned.
#include "game/core/Keys.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "game/core/FlagMarker.h"
#include "game/core/SharedPreferences.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Pins that isFlagSet compares the stored text with the marker exactly: case, stray spaces and a
// number in place of text all leave the flag unset.
TEST(Keys, AFlagIsSetOnlyByItsExactMarker) {
    struct Case {
        const char* name;
        std::function<void(wn::PreferenceStore&)> store;
        // The marker travels with the row because flags differ in the text that sets them: "sds"
        // fails against FlagMarker::True but passes against FlagMarker::sds.
        std::string_view marker;
        bool set;
    };
    // One key serves the whole table, so a row can differ only in what is stored and which marker
    // is asked for.
    const std::string_view key = SharedPreferences::Tut1Shown;
    const Case cases[] = {
        {"marker", [&](auto& s) { s.setString(key, "true"); }, FlagMarker::True, true},
        {"capital T", [&](auto& s) { s.setString(key, "True"); }, FlagMarker::True, false},
        {"one as text", [&](auto& s) { s.setString(key, "1"); }, FlagMarker::True, false},
        {"one as integer", [&](auto& s) { s.setInt(key, 1); }, FlagMarker::True, false},
        {"trailing space", [&](auto& s) { s.setString(key, "true "); }, FlagMarker::True, false},
        {"absent", [](auto&) {}, FlagMarker::True, false},
        {"false", [&](auto& s) { s.setString(key, "false"); }, FlagMarker::True, false},
        {"another flag's marker", [&](auto& s) { s.setString(key, "sds"); }, FlagMarker::True, false},
        {"sds", [&](auto& s) { s.setString(key, "sds"); }, FlagMarker::sds, true},
        {"YES", [&](auto& s) { s.setString(key, "YES"); }, FlagMarker::YES, true},
        {"yes", [&](auto& s) { s.setString(key, "yes"); }, FlagMarker::YES, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new store for each row keeps an earlier value from leaking in; the "absent" row
        // depends on it.
        wn::MemoryPreferenceStore store;
        c.store(store);
        EXPECT_EQ(Keys::isFlagSet(store, key, c.marker), c.set);
    }
}

TEST(Keys, TheSavedDateMemberIsStoredUnderSavedDate) {
    wn::MemoryPreferenceStore store;
    store.setString(SharedPreferences::dailyLoginSavedDate, "true");
    // Comparing the whole key list, not just looking one key up, also fails if the value lands
    // under the member's own name.
    EXPECT_EQ(store.keys(), std::vector<std::string>{"savedDate"});
}

TEST(Keys, ComposedKeysJoinTheirPartsWithoutSeparators) {
    EXPECT_EQ(Keys::cleanOnce("Lounge"), "cleanOnceLounge");
    EXPECT_EQ(Keys::storyEnd("LoungeStory", "Lounge"), "LoungeStoryLounge");
    // The parts are simply appended, number included: "LoungeStory", 12 and "Lounge" give
    // "LoungeStory12Lounge". Adding a separator would make progress saved under the old key
    // unreachable.
    EXPECT_EQ(Keys::storyLevelDone("LoungeStory", 12, "Lounge"), "LoungeStory12Lounge");
    EXPECT_EQ(Keys::furnitureVariant("Sofa", "Lounge"), "SofaLounge");
    EXPECT_EQ(Keys::adVersion(3), "adVersion3");
    EXPECT_EQ(SharedPreferences::PlistVersion.front(), "PlistVersionR0");
    EXPECT_EQ(SharedPreferences::PlistVersion.back(), "PlistVersionR8");
}

} // namespace
