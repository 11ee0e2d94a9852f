#pragma once
// How far a room's story has come: tasks done of the tasks in the room and
// what the next task costs. The room reads it from its story controller's
// levels; the map and the level-finished popup read it from the room's story
// file and the store, the same "true" and "end" keys the room writes.
#include "game/story/LocationData.h"

#include <optional>
#include <string>

namespace wn {
class PreferenceStore;
class Resources;
} // namespace wn

struct RoomProgress {
    int done = 0;
    int total = 0;
    int nextPrice = 0; // keys of the first task not done; 0 once the room is finished
    bool finished = false;

    // The share of the room done, 0 to 1.
    float fraction() const { return total > 0 ? float(done) / float(total) : 0.0f; }
    // "3/14": the bar's caption.
    std::string caption() const { return std::to_string(done) + "/" + std::to_string(total); }

    // From the story's levels: completed in memory or by their store keys.
    static RoomProgress of(const Story_System& story, const wn::PreferenceStore& prefs,
                           const std::string& scene);
    // From the story file of `scene`; empty (logged) when the file is missing or broken.
    static std::optional<RoomProgress> load(const wn::Resources* resources, const wn::PreferenceStore& prefs,
                                            const std::string& scene);
};
