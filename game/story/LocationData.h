#pragma once
// One renovation location as its story file describes it: the room's parts, the
// dust, the furniture with its variants, the task buttons, the speakers, the
// camera and the story itself. Plain values, filled by LocationFile and read by
// the location builder and the story controller.
#include "engine/math/Math.h"

#include <optional>
#include <string>
#include <vector>

// One low-poly shape of the room, of the dust or of a piece of furniture.
struct LocationPart {
    enum class Shape { Box, Cylinder, Wedge, Sphere, Plane };
    enum class Kind { Prop, Floor, Wall, Window, Light };
    std::string name;
    Shape shape = Shape::Box;
    Kind kind = Kind::Prop;
    wn::Vec3 size{1, 1, 1};
    wn::Vec3 at;
    wn::Vec3 rot; // degrees
    wn::Color color = wn::Color::white();
    std::optional<wn::Color> dusty;
    std::optional<wn::Vec3> outward;
    std::optional<wn::Color> glow;
    int segments = 0; // 0: the shape's default
    // Room parts: the name of the wall this part hangs on (empty: none); it is cut
    // away with that wall.
    std::string on;
};

struct LocationVariant {
    std::string name;
    std::vector<LocationPart> parts;
};

struct LocationFurniture {
    std::string furniture_name;
    int lvl = 0;
    wn::Vec3 at;
    float rot_y = 0;
    bool shadow = true;
    // The wall the piece hangs on (curtains, pictures, wall shelves), empty when it
    // stands on the floor: it is cut away whenever that wall is.
    std::string on;
    // Three entries, or empty with `parts` holding the one look.
    std::vector<LocationVariant> variants;
    std::vector<LocationPart> parts;
};

struct LocationTask {
    std::string level_name;
    int lvl = 0;
    std::string icon;
    std::string target; // a furniture name, or empty with `at`
    wn::Vec3 at;
};

struct SpeakerFace {
    wn::Color skin, hair, eyes, cheeks, shirt;
    std::string hair_style = "short";
    bool glasses = false;
};

// Where a character stands in the room: a point on the floor (x, z) and the
// way they face, in degrees about the up axis (0 faces -z, towards the
// default camera; positive turns towards -x, as furniture's rot_y does).
struct StandPlace {
    wn::Vec2 at;
    float facing = 0;
};

struct LocationSpeaker {
    std::string id;
    std::string name;
    SpeakerFace face;
    // Where they stand when a dialogue does not say (the room's default).
    StandPlace stand;
};

// One character's place for one dialogue.
struct SpeakerStand {
    std::string id;
    StandPlace place;
};

// The story records keep the names the story controller's algorithms use.
struct dynamic_dialogues_by_actors_ {
    std::string Dialogue;
    bool complete_dialogue = false; // runtime
    bool last_dialogue = false;
};

struct dynamic_actors_ {
    std::string actor_name;
    std::string id;
    std::vector<dynamic_dialogues_by_actors_> dynamic_dialogues;
};

struct level_system {
    std::string level_name;
    int level = 0;
    int object_price = 0;
    bool Contains_Dialogue = false;
    std::vector<dynamic_actors_> dialogues_system_level_based;
    // Where characters stand while this level's lines are spoken (others stand at their default).
    std::vector<SpeakerStand> stand;
    bool level_completed = false; // runtime
};

struct Story_System {
    std::string story_name;
    int total_levels = 0;
    std::vector<::level_system> level_system;
    bool story_end = false; // runtime
};

struct Story_level_system {
    std::vector<Story_System> story_level_system;
};

struct LightMood {
    wn::Color key = wn::Color::white();
    float intensity = 0.6f;
    wn::Color ambient{0.5f, 0.5f, 0.5f, 1};
};

struct LocationCamera {
    wn::Vec3 target;
    float yaw = 35, pitch = 35, distance = 12;
    float fov = 45, tablet_fov = 58;
    float smoothing = 0.2f, rotation_speed = 0.25f;
    int orbit_button = 0; // 0 left, 1 right, 2 middle
    float min_pitch = 10, max_pitch = 75;
};

// The words of the house's ending, given only by the location whose story
// finishes the house: the closing scene shows them instead of the move-on popup.
struct HouseEnd {
    std::string title;
    std::string text;
    std::string button;
};

struct LocationData {
    std::string file; // as named in fault lines, "story/decor1.json"
    std::string location;
    // The room's name and the headline of its end: not in the story file but
    // taken from the map's list (content/map.json) when the room is built.
    std::string title;
    std::string finished_text;
    std::optional<HouseEnd> house_end;
    wn::Color skyTop, skyBottom, cloudColor = wn::Color::white();
    float cloudSpeed = 3;
    bool openSky = false;
    LocationCamera camera;
    wn::Vec3 lightDirection{-0.4f, -1, 0.5f};
    LightMood dusty, clean, closing;
    std::vector<LocationPart> room;
    std::vector<LocationPart> dust;
    std::vector<LocationSpeaker> speakers;
    std::vector<LocationFurniture> furniture;
    std::vector<LocationTask> level_with_tasks;
    Story_level_system story;
    // What the reader let pass with a fallback, one "file: line N: ..." line each,
    // for the log and the content checker.
    std::vector<std::string> warnings;

    const LocationFurniture* findFurniture(const std::string& name) const;
    const LocationSpeaker* findSpeaker(const std::string& id) const;
    // The room part of that name that is cut away (has an outward side), or null.
    const LocationPart* findWall(const std::string& name) const;
};
