/*
 * Counts the finished tasks of a room and finds the price of the next one. load() reads the room's
 * story file and hands its first story to of(), which the room can also call with the levels it
 * holds in memory. Both only read the store, so asking for progress changes nothing.
 */
#include "game/story/RoomProgress.h"

#include "engine/platform/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/res/Resources.h"
#include "game/core/FlagMarker.h"
#include "game/core/Keys.h"
#include "game/story/LocationFile.h"

#include <fstream>
#include <sstream>

RoomProgress RoomProgress::of(const Story_System& story, const wn::PreferenceStore& prefs,
                              const std::string& scene) {
    RoomProgress p;
    p.total = int(story.level_system.size());
    for (const level_system& l : story.level_system) {
        // Either source is enough: levels fresh from the file do not know what the player has
        // paid, the store does.
        const bool done =
            l.level_completed ||
            prefs.getString(Keys::storyLevelDone(story.story_name, l.level, scene)) == FlagMarker::True;
        // With prices 2, 3 and 4 and only the first task done, this gives done 1 and nextPrice 3.
        if (done)
            ++p.done;
        else if (p.nextPrice == 0)
            p.nextPrice = l.object_price;
    }
    // The story's "end" key stands for every task: it is written only once the last is paid.
    p.finished = story.story_end || p.done == p.total ||
                 prefs.getString(Keys::storyEnd(story.story_name, scene)) == "end";
    // The end key counts even where single level keys are absent, so done is raised to the total
    // and the caption agrees with the finished mark.
    if (p.finished) {
        p.done = p.total;
        p.nextPrice = 0;
    }
    return p;
}

std::optional<RoomProgress> RoomProgress::load(const wn::Resources* resources,
                                               const wn::PreferenceStore& prefs, const std::string& scene) {
    if (!resources) return std::nullopt;
    const std::string file = "story/" + scene + ".json";
    std::filesystem::path path = resources->pathOf(file);
    if (path.empty()) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string fault;
    std::optional<LocationData> data = LocationFile::parse(text.str(), file, fault);
    // The parser fills fault when it fails; an empty fault here means the file was read but holds
    // no story.
    if (!data || data->story.story_level_system.empty()) {
        wn::log::warning("Room progress not shown: " + (fault.empty() ? file + ": no story" : fault));
        return std::nullopt;
    }
    RoomProgress p = of(data->story.story_level_system.front(), prefs, scene);
    return p;
}
