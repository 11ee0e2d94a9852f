/*
 * Turns the JSON text of one location into a LocationData and reports what is wrong with it.
 * readFile() parses the text and passes it to read(), whose helpers throw a Fault at the first
 * structural error, while a bad standing place only adds a warning with its line from JsonLines.
 * parse() then refuses data that breaks a content rule of check(), and faults() lists all such
 * breaches together with those of standFaults(). Both checks take the front story, which read()
 * has put there.
 */
#include "game/story/LocationFile.h"

#include "game/story/JsonLines.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <set>

using nlohmann::json;
using wn::Color;
using wn::Vec3;

namespace {

// A field fault: thrown inside the reader only, caught in parse() and turned
// into the file's one fault line.
struct Fault {
    std::string where; // "location 1 level 3" or empty
    std::string message;
};

// Ends the reading at once: the exception leaves read() with its half-filled data dropped, so a
// file with several structural errors reports only the first.
[[noreturn]] void fail(std::string message, std::string where = {}) {
    throw Fault{std::move(where), std::move(message)};
}

// The base of the typed getters below. ctx names the place in the fault text, as in: furniture
// sofa has no "at". The result refers into o, so it must not outlive the parsed document.
const json& need(const json& o, const char* key, const std::string& ctx) {
    if (!o.is_object()) fail(ctx + " is not an object");
    auto it = o.find(key);
    if (it == o.end()) fail(ctx + " has no \"" + key + "\"");
    return *it;
}

std::string str(const json& o, const char* key, const std::string& ctx) {
    const json& v = need(o, key, ctx);
    if (!v.is_string()) fail(ctx + "." + key + " is not a string");
    return v.get<std::string>();
}

double num(const json& o, const char* key, const std::string& ctx) {
    const json& v = need(o, key, ctx);
    if (!v.is_number()) fail(ctx + "." + key + " is not a number");
    return v.get<double>();
}

// A number written with a fraction part is refused even when it is whole: 3 passes, 3.0 does not,
// since the parser stores it as floating point.
int integer(const json& o, const char* key, const std::string& ctx) {
    const json& v = need(o, key, ctx);
    if (!v.is_number_integer()) fail(ctx + "." + key + " is not a whole number");
    return v.get<int>();
}

// The default covers only an absent key; a present value of another type is still a fault.
// contains() is false for a non-object as well, so callers that pass a default read a required
// field of o first, which proves it is an object.
bool flag(const json& o, const char* key, const std::string& ctx, std::optional<bool> dflt = std::nullopt) {
    if (dflt && !o.contains(key)) return *dflt;
    const json& v = need(o, key, ctx);
    if (!v.is_boolean()) fail(ctx + "." + key + " is not true or false");
    return v.get<bool>();
}

const json& array(const json& o, const char* key, const std::string& ctx) {
    const json& v = need(o, key, ctx);
    if (!v.is_array()) fail(ctx + "." + key + " is not an array");
    return v;
}

// Exactly three numbers are accepted; a shorter or longer list is a fault and is not padded or
// cut.
Vec3 vec3(const json& v, const std::string& ctx) {
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
        fail(ctx + " is not [x, y, z]");
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

Color colour(const json& v, const std::string& ctx) {
    if (!v.is_string()) fail(ctx + " is not a colour");
    const std::string s = v.get<std::string>();
    unsigned value = 0;
    // The whole form is checked before the conversion, so sscanf below meets exactly six hex
    // digits and cannot stop halfway: "#FF8000" gives 0xFF8000, while "#F80" is refused. The cast
    // matters because isxdigit is undefined for negative char values.
    if (s.size() != 7 || s[0] != '#' || !std::all_of(s.begin() + 1, s.end(), [](char c) {
            return std::isxdigit(static_cast<unsigned char>(c));
        }))
        fail(ctx + " \"" + s + "\" is not #RRGGBB");
    std::sscanf(s.c_str() + 1, "%x", &value);
    return Color::rgb(value);
}

Color colourAt(const json& o, const char* key, const std::string& ctx) {
    return colour(need(o, key, ctx), ctx + "." + key);
}

// Reads one shape for the room, the dust or a piece of furniture. With room false the part stays a
// Prop, and its "kind", "dusty", "outward" and "on" are not read at all; with room true "kind" is
// required.
LocationPart part(const json& p, const std::string& ctx, bool room) {
    LocationPart out;
    // An entry that is no object has no "name" by this test and goes on to the required "shape",
    // where it faults as not being an object.
    if (p.contains("name")) out.name = str(p, "name", ctx);
    const std::string shape = str(p, "shape", ctx);
    static const std::pair<const char*, LocationPart::Shape> shapes[] = {
        {"box", LocationPart::Shape::Box},
        {"cylinder", LocationPart::Shape::Cylinder},
        {"wedge", LocationPart::Shape::Wedge},
        {"sphere", LocationPart::Shape::Sphere},
        {"plane", LocationPart::Shape::Plane}};
    auto s = std::find_if(std::begin(shapes), std::end(shapes), [&](auto& e) { return shape == e.first; });
    if (s == std::end(shapes))
        fail(ctx + ".shape \"" + shape + "\" is not box, cylinder, wedge, sphere or plane");
    out.shape = s->second;
    out.size = vec3(need(p, "size", ctx), ctx + ".size");
    // Zero is refused as well as negative sizes, also for a plane's unused height.
    if (out.size.x <= 0 || out.size.y <= 0 || out.size.z <= 0) fail(ctx + ".size must be positive");
    out.at = vec3(need(p, "at", ctx), ctx + ".at");
    if (p.contains("rot")) out.rot = vec3(p["rot"], ctx + ".rot");
    out.color = colourAt(p, "color", ctx);
    if (p.contains("glow")) out.glow = colourAt(p, "glow", ctx);
    if (p.contains("segments")) {
        out.segments = integer(p, "segments", ctx);
        if (out.segments < 3 || out.segments > 32) fail(ctx + ".segments must be 3 to 32");
    }
    if (room) {
        if (p.contains("dusty")) out.dusty = colourAt(p, "dusty", ctx);
        const std::string kind = str(p, "kind", ctx);
        if (kind == "floor")
            out.kind = LocationPart::Kind::Floor;
        else if (kind == "wall")
            out.kind = LocationPart::Kind::Wall;
        else if (kind == "window")
            out.kind = LocationPart::Kind::Window;
        else if (kind == "light")
            out.kind = LocationPart::Kind::Light;
        else
            fail(ctx + ".kind \"" + kind + "\" is not floor, wall, window or light");
        if (p.contains("outward")) out.outward = vec3(p["outward"], ctx + ".outward");
        // findWall() knows a wall by its outward side, so without one nothing could hang on this
        // part through "on".
        if ((out.kind == LocationPart::Kind::Wall || out.kind == LocationPart::Kind::Window) && !out.outward)
            fail(ctx + " is a wall without \"outward\"");
        if (p.contains("on")) out.on = str(p, "on", ctx);
    }
    return out;
}

// The parts of `o[key]`; a top-level list names its parts "room[0]", a nested one "ctx.parts[0]".
std::vector<LocationPart> parts(const json& o, const char* key, const std::string& ctx, bool room,
                                bool topLevel = false) {
    std::vector<LocationPart> out;
    const json& a = array(o, key, ctx);
    // The index goes into the context, so a fault deep in a list can be found: the second part of
    // a sofa's first variant is "furniture sofa.variants[0].parts[1]".
    for (size_t i = 0; i < a.size(); ++i)
        out.push_back(part(
            a[i], (topLevel ? std::string(key) : ctx + "." + key) + "[" + std::to_string(i) + "]", room));
    return out;
}

LightMood mood(const json& o, const char* key) {
    const std::string ctx = std::string("lighting.") + key;
    const json& m = need(o, key, "lighting");
    LightMood out;
    out.key = colourAt(m, "key", ctx);
    out.intensity = float(num(m, "intensity", ctx));
    // The three moods share this range; an intensity of 0 is allowed and leaves the key light
    // dark.
    if (out.intensity < 0 || out.intensity > 1.5f) fail(ctx + ".intensity must be 0 to 1.5");
    out.ambient = colourAt(m, "ambient", ctx);
    return out;
}

// A character's place, or nullopt with why it is none and which of its
// fields is at fault ("at", "facing", or empty for the whole).
std::optional<StandPlace> standPlace(const json& v, std::string& why, std::string& field) {
    field.clear();
    if (!v.is_object()) {
        why = "is not {\"at\": [x, z], \"facing\": degrees}";
        return std::nullopt;
    }
    auto at = v.find("at");
    // field names the member under test, so that a failing return tells the caller which line to
    // point at. When "at" is absent it stays empty, because there is no such line, and the warning
    // falls back to the whole place.
    if (at != v.end()) field = "at";
    if (at == v.end() || !at->is_array() || at->size() != 2 || !(*at)[0].is_number() ||
        !(*at)[1].is_number()) {
        why = "\"at\" is not [x, z]";
        return std::nullopt;
    }
    StandPlace p;
    // The second number is the room's z, though it sits in the y of a Vec2.
    p.at = {(*at)[0].get<float>(), (*at)[1].get<float>()};
    // Each axis is bounded on its own: [2, 150] is refused for its second number, [100, -100] just
    // passes.
    if (!std::isfinite(p.at.x) || !std::isfinite(p.at.y) || std::fabs(p.at.x) > 100 ||
        std::fabs(p.at.y) > 100) {
        why = "\"at\" lies far outside any room";
        return std::nullopt;
    }
    if (auto f = v.find("facing"); f != v.end()) {
        field = "facing";
        if (!f->is_number() || !std::isfinite(f->get<double>())) {
            why = "\"facing\" is not a number of degrees";
            return std::nullopt;
        }
        // Whole turns are dropped and the sign is kept: 450 becomes 90 and -450 becomes -90. The
        // division is done in double before narrowing, so a large angle does not lose its
        // remainder to float rounding.
        p.facing = float(std::fmod(f->get<double>(), 360.0));
    }
    field.clear();
    return p;
}

// Where a speaker without a place of their own stands: side by side in front of
// the camera's target.
StandPlace fallbackPlace(const LocationData& d, size_t index) {
    // Speakers stand 0.8 apart along x: index 0 at -0.8 from the target, 1 straight in front of
    // it, 2 at +0.8, 3 at +1.6. The index becomes a float before 1 is taken off, since an unsigned
    // 0 - 1 would wrap to a huge number.
    return {{d.camera.target.x + (float(index) - 1) * 0.8f, d.camera.target.z - 1.2f}, 0};
}

// Fills the data in an order the later steps rely on: the camera before the speakers, whose
// fallback place uses its target; the room before the furniture, whose "on" is looked up among its
// walls; the speakers before the levels, whose "stand" is keyed by their ids.
LocationData read(const json& j, const std::string& file, const JsonLines& lines) {
    LocationData d;
    d.file = file;
    const std::string top = "the file";
    auto warn = [&](const std::string& path, const std::string& message) {
        // A path JsonLines does not know gives 0, and the warning then goes out without a line
        // number.
        const int line = lines.line(path);
        d.warnings.push_back(file + ": " + (line > 0 ? "line " + std::to_string(line) + ": " : "") + message);
    };
    if (!j.is_object()) fail("the file is not a JSON object");
    d.location = str(j, "location", top);
    if (j.contains("house_end")) {
        const json& e = need(j, "house_end", top);
        HouseEnd end;
        end.title = str(e, "title", "house_end");
        end.text = str(e, "text", "house_end");
        end.button = str(e, "button", "house_end");
        d.house_end = std::move(end);
    }

    const json& sky = need(j, "sky", top);
    d.skyTop = colourAt(sky, "top", "sky");
    d.skyBottom = colourAt(sky, "bottom", "sky");
    d.cloudColor = colourAt(sky, "cloud_color", "sky");
    d.cloudSpeed = float(num(sky, "cloud_speed", "sky"));
    d.openSky = flag(sky, "open", "sky", false);

    const json& cam = need(j, "camera", top);
    LocationCamera& c = d.camera;
    c.target = vec3(need(cam, "target", "camera"), "camera.target");
    c.yaw = float(num(cam, "yaw", "camera"));
    c.pitch = float(num(cam, "pitch", "camera"));
    c.distance = float(num(cam, "distance", "camera"));
    c.fov = float(num(cam, "fov", "camera"));
    c.tablet_fov = float(num(cam, "tablet_fov", "camera"));
    c.smoothing = float(num(cam, "smoothing", "camera"));
    c.rotation_speed = float(num(cam, "rotation_speed", "camera"));
    c.min_pitch = float(num(cam, "min_pitch", "camera"));
    c.max_pitch = float(num(cam, "max_pitch", "camera"));
    const std::string button = str(cam, "orbit_button", "camera");
    // -1 marks a word that is none of the three; the next line refuses it, so it never leaves this
    // function.
    c.orbit_button = button == "left" ? 0 : button == "right" ? 1 : button == "middle" ? 2 : -1;
    if (c.orbit_button < 0) fail("camera.orbit_button \"" + button + "\" is not left, right or middle");
    if (c.distance <= 0) fail("camera.distance must be positive");
    if (c.fov < 10 || c.fov > 90 || c.tablet_fov < 10 || c.tablet_fov > 90)
        fail("camera fov must be 10 to 90");
    if (c.smoothing < 0 || c.smoothing > 1) fail("camera.smoothing must be 0 to 1");
    // Both ends stay clear of 0 and 90 degrees, so the camera neither lies level with the target
    // nor looks straight down on it. The range may be a single value, as min_pitch may equal
    // max_pitch.
    if (c.min_pitch < 1 || c.max_pitch > 89 || c.min_pitch > c.max_pitch)
        fail("camera pitch range must lie within 1 to 89");
    // Tested after the range itself has been accepted, so this fault always speaks of a sensible
    // range.
    if (c.pitch < c.min_pitch || c.pitch > c.max_pitch)
        fail("camera.pitch lies outside min_pitch..max_pitch");

    const json& light = need(j, "lighting", top);
    d.lightDirection = vec3(need(light, "direction", "lighting"), "lighting.direction");
    // A level direction, with y at 0, is refused too.
    if (d.lightDirection.y >= 0) fail("lighting.direction must point down");
    d.dusty = mood(light, "dusty");
    d.clean = mood(light, "clean");
    d.closing = mood(light, "closing");

    d.room = parts(j, "room", top, true, true);
    d.dust = parts(j, "dust", top, false, true);
    // Runs once the whole room is read, so a part may hang on a wall that comes later in the list.
    for (const LocationPart& p : d.room)
        if (!p.on.empty() && !d.findWall(p.on))
            fail("room part " + p.name + ".on \"" + p.on + "\" is no wall of the room");

    const json& speakers = array(j, "speakers", top);
    for (size_t i = 0; i < speakers.size(); ++i) {
        const std::string ctx = "speakers[" + std::to_string(i) + "]";
        LocationSpeaker s;
        s.id = str(speakers[i], "id", ctx);
        s.name = str(speakers[i], "name", ctx);
        const json& f = need(speakers[i], "face", ctx);
        const std::string fc = ctx + ".face";
        s.face.skin = colourAt(f, "skin", fc);
        s.face.hair = colourAt(f, "hair", fc);
        s.face.eyes = colourAt(f, "eyes", fc);
        s.face.cheeks = colourAt(f, "cheeks", fc);
        s.face.shirt = colourAt(f, "shirt", fc);
        s.face.hair_style = str(f, "hair_style", fc);
        static const std::set<std::string> styles{"bun", "short", "long", "curly", "bald", "cat"};
        if (!styles.count(s.face.hair_style))
            fail(fc + ".hair_style \"" + s.face.hair_style + "\" is unknown");
        s.face.glasses = flag(f, "glasses", fc);
        // A missing or broken place is not worth refusing the room for: the
        // speaker stands at a fallback and the author hears of it.
        const std::string path = "speakers/" + std::to_string(i);
        // Set first, so that both warning branches below can leave it as it is and only a readable
        // place replaces it.
        s.stand = fallbackPlace(d, i);
        if (!speakers[i].contains("stand")) {
            // There is no "stand" to point at, so the warning takes the line of the name, which
            // has just been read and therefore exists.
            warn(path + "/name",
                 ctx + " (" + s.id + ") has no \"stand\"; standing in front of the camera's target");
        } else {
            std::string why, field;
            if (std::optional<StandPlace> p = standPlace(speakers[i]["stand"], why, field))
                s.stand = *p;
            else
                warn(path + "/stand" + (field.empty() ? "" : "/" + field),
                     ctx + ".stand (" + s.id + ") " + why + "; standing in front of the camera's target");
        }
        d.speakers.push_back(std::move(s));
    }

    const json& furniture = array(j, "furniture", top);
    for (size_t i = 0; i < furniture.size(); ++i) {
        const json& f = furniture[i];
        std::string ctx = "furniture[" + std::to_string(i) + "]";
        LocationFurniture out;
        out.furniture_name = str(f, "furniture_name", ctx);
        // From here on faults call the piece by its name, which is easier to find in the file than
        // an index; only a fault in the name itself uses the index.
        ctx = "furniture " + out.furniture_name;
        out.lvl = integer(f, "lvl", ctx);
        out.at = vec3(need(f, "at", ctx), ctx + ".at");
        if (f.contains("rot_y")) out.rot_y = float(num(f, "rot_y", ctx));
        out.shadow = flag(f, "shadow", ctx, true);
        if (f.contains("on")) {
            out.on = str(f, "on", ctx);
            if (!d.findWall(out.on)) fail(ctx + ".on \"" + out.on + "\" is no wall of the room");
        }
        const bool hasVariants = f.contains("variants"), hasParts = f.contains("parts");
        // Equal flags mean both or neither, and both cases are refused: later code can tell a
        // piece with a choice from one with a single look by whether variants is empty.
        if (hasVariants == hasParts) fail(ctx + " needs exactly one of \"variants\" and \"parts\"");
        if (hasVariants) {
            const json& vs = array(f, "variants", ctx);
            if (vs.size() != 3) fail(ctx + " has " + std::to_string(vs.size()) + " variants, not 3");
            for (size_t v = 0; v < vs.size(); ++v) {
                const std::string vc = ctx + ".variants[" + std::to_string(v) + "]";
                LocationVariant lv;
                lv.name = str(vs[v], "name", vc);
                lv.parts = parts(vs[v], "parts", vc, false);
                if (lv.parts.empty()) fail(vc + " has no parts");
                out.variants.push_back(std::move(lv));
            }
        } else {
            out.parts = parts(f, "parts", ctx, false);
            if (out.parts.empty()) fail(ctx + " has no parts");
        }
        d.furniture.push_back(std::move(out));
    }

    const json& tasks = array(j, "level_with_tasks", top);
    for (size_t i = 0; i < tasks.size(); ++i) {
        const std::string ctx = "level_with_tasks[" + std::to_string(i) + "]";
        LocationTask t;
        t.level_name = str(tasks[i], "level_name", ctx);
        t.lvl = integer(tasks[i], "lvl", ctx);
        t.icon = str(tasks[i], "icon", ctx);
        const bool hasTarget = tasks[i].contains("target"), hasAt = tasks[i].contains("at");
        // The same test as for furniture: the button floats either over a named piece or at a
        // fixed point. Whether the named piece exists is left to check().
        if (hasTarget == hasAt) fail(ctx + " needs exactly one of \"target\" and \"at\"");
        if (hasTarget)
            t.target = str(tasks[i], "target", ctx);
        else
            t.at = vec3(tasks[i]["at"], ctx + ".at");
        d.level_with_tasks.push_back(std::move(t));
    }

    Story_System story;
    story.story_name = str(j, "story_name", top);
    story.total_levels = integer(j, "total_levels", top);
    const json& levels = array(j, "level_system", top);
    for (size_t i = 0; i < levels.size(); ++i) {
        const json& l = levels[i];
        std::string ctx = "level_system[" + std::to_string(i) + "]";
        level_system out;
        out.level_name = str(l, "level_name", ctx);
        out.level = integer(l, "level", ctx);
        out.object_price = integer(l, "object_price", ctx);
        out.Contains_Dialogue = flag(l, "Contains_Dialogue", ctx);
        const json& blocks = array(l, "dialogues_system_level_based", ctx);
        for (size_t b = 0; b < blocks.size(); ++b) {
            const std::string bc = ctx + ".dialogues_system_level_based[" + std::to_string(b) + "]";
            dynamic_actors_ a;
            a.actor_name = str(blocks[b], "actor_name", bc);
            a.id = str(blocks[b], "id", bc);
            // Hides the JsonLines parameter of the same name within this loop. warn holds a
            // reference to the parameter and still looks lines up there.
            const json& lines = array(blocks[b], "dynamic_dialogues", bc);
            for (size_t n = 0; n < lines.size(); ++n) {
                const std::string lc = bc + ".dynamic_dialogues[" + std::to_string(n) + "]";
                dynamic_dialogues_by_actors_ line;
                line.Dialogue = str(lines[n], "Dialogue", lc);
                line.last_dialogue = flag(lines[n], "last_dialogue", lc, false);
                a.dynamic_dialogues.push_back(std::move(line));
            }
            out.dialogues_system_level_based.push_back(std::move(a));
        }
        if (l.contains("stand")) {
            const std::string path = "level_system/" + std::to_string(i) + "/stand";
            const json& st = l["stand"];
            if (!st.is_object()) {
                warn(path,
                     ctx +
                         ".stand is not an object of places by speaker id; everyone stands at their default");
            } else {
                // Each entry is judged alone: a bad one is left out with a warning, the others
                // still count, and a speaker without an entry keeps the default place.
                for (auto it = st.begin(); it != st.end(); ++it) {
                    const std::string where = ctx + ".stand." + it.key();
                    if (!d.findSpeaker(it.key())) {
                        // JsonLines keeps keys as they are written, so an id spelled with an
                        // escape finds no line here and is reported without one.
                        warn(path + "/" + it.key(), where + ": no speaker has this id; left out");
                        continue;
                    }
                    std::string why, field;
                    if (std::optional<StandPlace> p = standPlace(it.value(), why, field))
                        out.stand.push_back({it.key(), *p});
                    else
                        warn(path + "/" + it.key() + (field.empty() ? "" : "/" + field),
                             where + " " + why + "; " + it.key() + " stands at the default");
                }
            }
        }
        story.level_system.push_back(std::move(out));
    }
    // A file holds exactly one story, and this is the only place that adds it; check() and
    // standFaults() would read past an empty list without it.
    d.story.story_level_system.push_back(std::move(story));
    return d;
}

} // namespace

// The first match wins if a name appears twice, which check() reports. The pointer leads into the
// vector, so it ends with the data and with any change to the list.
const LocationFurniture* LocationData::findFurniture(const std::string& name) const {
    for (const LocationFurniture& f : furniture)
        if (f.furniture_name == name) return &f;
    return nullptr;
}

// The kind is not looked at: a part counts as a wall here when it has an outward side. A part of
// that name without one is passed over, and the search goes on.
const LocationPart* LocationData::findWall(const std::string& name) const {
    for (const LocationPart& p : room)
        if (p.name == name && p.outward) return &p;
    return nullptr;
}

const LocationSpeaker* LocationData::findSpeaker(const std::string& id) const {
    for (const LocationSpeaker& s : speakers)
        if (s.id == id) return &s;
    return nullptr;
}

// The icons a task may name; check() reports any other. The list is built on the first call and
// shared from then on.
const std::vector<std::string>& LocationFile::iconNames() {
    static const std::vector<std::string> names{
        "broom",      "sofa",  "armchair", "chair",   "table", "rug",      "lamp",
        "chandelier", "shelf", "plant",    "flowers", "tv",    "curtains", "frame",
        "fireplace",  "bed",   "wardrobe", "mirror",  "pool",  "umbrella", "lounger",
        "towel",      "oven",  "fridge",   "sink",    "grill", "fountain", "bench"};
    return names;
}

std::optional<int> LocationFile::storyNumber(std::string_view storyName) {
    // from_chars alone would take a leading '-'; only digits spell a location.
    if (storyName.empty() ||
        !std::all_of(storyName.begin(), storyName.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    // Leading zeros are accepted, so "007" is 7. "0" fails the lower bound, and a number too big
    // for an int comes back with an error code; both give nullopt.
    int value = 0;
    auto [end, ec] = std::from_chars(storyName.data(), storyName.data() + storyName.size(), value);
    if (ec != std::errc() || end != storyName.data() + storyName.size() || value < 1) return std::nullopt;
    return value;
}

namespace {

// The file read into data, before the content rules; a broken structure gives one fault.
std::optional<LocationData> readFile(std::string_view text, const std::string& file, std::string& fault) {
    // The last argument turns exceptions off: broken text gives a discarded value instead of a
    // throw, and only then is the text parsed a second time to learn where it breaks.
    json j = json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded()) {
        // Find where it breaks, as a line number, for the author.
        try {
            (void)json::parse(text.begin(), text.end());
        } catch (const json::parse_error& e) {
            // The reported position can lie past the end when the text stops too early, so it is
            // cut to the text's size before it is used as a range.
            size_t byte = std::min(e.byte, text.size());
            int line = 1 + int(std::count(text.begin(), text.begin() + long(byte), '\n'));
            fault = file + ": line " + std::to_string(line) + ": malformed JSON";
            return std::nullopt;
        } catch (const json::exception&) {
            // Not a syntax error but still unreadable, such as a number too large for a double.
        }
        fault = file + ": malformed JSON";
        return std::nullopt;
    }
    LocationData data;
    try {
        // The temporary line table lives until the whole statement is done, so the reference
        // read() holds stays valid throughout.
        data = read(j, file, JsonLines(text));
    } catch (const Fault& f) {
        fault = file + ": " + (f.where.empty() ? "" : f.where + ": ") + f.message;
        return std::nullopt;
    }
    return data;
}

} // namespace

// Gives the notes on what was let pass, without the content rules. For an unreadable file the list
// is empty and the reason is dropped; faults() and parse() are the ones that tell it.
std::vector<std::string> LocationFile::readerWarnings(std::string_view text, const std::string& file) {
    std::string fault;
    std::optional<LocationData> data = readFile(text, file, fault);
    return data ? data->warnings : std::vector<std::string>{};
}

// The strict way in: data comes back only when both the structure and every rule of check() hold.
// Standing places are not judged here, so a speaker inside a table does not refuse the room.
std::optional<LocationData> LocationFile::parse(std::string_view text, const std::string& file,
                                                std::string& fault) {
    std::optional<LocationData> data = readFile(text, file, fault);
    if (!data) return std::nullopt;
    std::vector<std::string> faults = check(*data);
    if (!faults.empty()) {
        // Only the first fault is handed on, so the order of the tests in check() decides which
        // one is seen.
        fault = faults.front();
        return std::nullopt;
    }
    return data;
}

// Lists everything at once instead of stopping at the first breach. With a broken structure there
// is no data to judge, so the one reading fault stands alone.
std::vector<std::string> LocationFile::faults(std::string_view text, const std::string& file) {
    std::string fault;
    std::optional<LocationData> data = readFile(text, file, fault);
    if (!data) return {fault};
    std::vector<std::string> out = check(*data);
    for (std::string& f : standFaults(*data))
        out.push_back(std::move(f));
    return out;
}

namespace {

// A rectangle along the x and z axes, with what it belongs to, worded for a message such as
// "stands inside the sofa".
struct Footprint {
    std::string what;
    float x0, z0, x1, z1;
};

// The floor-plan rectangle a part covers, turned with its owner.
Footprint footprint(const LocationPart& p, Vec3 origin, float ownerYaw, std::string what) {
    using wn::Quat;
    Quat owner = Quat::axisAngle({0, 1, 0}, ownerYaw);
    // The rightmost turn applies first: the part rolls about z, tips about x, turns about y, and
    // then turns with its owner. inTheWay() uses the same order and must keep to it.
    Quat q = owner * Quat::axisAngle({0, 1, 0}, p.rot.y) * Quat::axisAngle({1, 0, 0}, p.rot.x) *
             Quat::axisAngle({0, 0, 1}, p.rot.z);
    // The bounds start inside out, so the first corner sets all four of them.
    Footprint f{std::move(what), 1e9f, 1e9f, -1e9f, -1e9f};
    for (int i = 0; i < 8; ++i) {
        // Each bit of i picks one side: 5, binary 101, is the corner at +x, -y, +z, and 0 to 7
        // give all eight.
        Vec3 corner{(i & 1 ? 0.5f : -0.5f) * p.size.x, (i & 2 ? 0.5f : -0.5f) * p.size.y,
                    (i & 4 ? 0.5f : -0.5f) * p.size.z};
        // The part's offset turns only with the owner, the corner also with the part itself. The
        // result is the box around the turned shape: a 1 by 1 part turned by 45 degrees covers
        // about 1.41 by 1.41.
        Vec3 w = origin + owner.rotate(p.at) + q.rotate(corner);
        f.x0 = std::min(f.x0, w.x), f.x1 = std::max(f.x1, w.x);
        f.z0 = std::min(f.z0, w.z), f.z1 = std::max(f.z1, w.z);
    }
    return f;
}

// Whether a standing figure meets the part: it lies flat on the floor (a rug)
// or hangs over their heads, it does not.
bool inTheWay(const LocationPart& p, float baseY) {
    using wn::Quat;
    // The owner's turn is left out on purpose: it goes about the up axis and changes no height.
    Quat q = Quat::axisAngle({0, 1, 0}, p.rot.y) * Quat::axisAngle({1, 0, 0}, p.rot.x) *
             Quat::axisAngle({0, 0, 1}, p.rot.z);
    // A plane has no thickness, so its size.y must not add to its height.
    const float half = p.shape == LocationPart::Shape::Plane ? 0 : 0.5f;
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 8; ++i) {
        Vec3 corner{(i & 1 ? 0.5f : -0.5f) * p.size.x, (i & 2 ? half : -half) * p.size.y,
                    (i & 4 ? 0.5f : -0.5f) * p.size.z};
        float y = baseY + p.at.y + q.rotate(corner).y;
        lo = std::min(lo, y);
        hi = std::max(hi, y);
    }
    // A rug 0.05 thick lying on the floor spans 0 to 0.05 and is walked over; a box from 0 to 0.4
    // is not. The small allowance below zero takes in parts sunk slightly into the floor.
    const bool flatOnFloor = hi <= 0.1f && lo >= -0.02f;
    const bool overhead = lo >= 1.75f; // the figures are at most 1.6 tall
    return !flatOnFloor && !overhead;
}

} // namespace

// Tests the places of the characters against the plan of the room: first the defaults of all
// speakers, then each level that moves someone. It reads the data only and reports; nobody is
// moved.
std::vector<std::string> LocationFile::standFaults(const LocationData& d) {
    std::vector<std::string> out;
    const std::string loc = "location " + d.story.story_level_system.front().story_name;
    std::vector<Footprint> floors, obstacles;
    // Lights, and walls or windows wholly overhead or flat on the floor, are no obstacles. Room
    // parts have no owner, so they are measured from the origin without a turn.
    for (const LocationPart& p : d.room) {
        if (p.kind == LocationPart::Kind::Floor)
            floors.push_back(footprint(p, {}, 0, "the floor"));
        else if ((p.kind == LocationPart::Kind::Wall || p.kind == LocationPart::Kind::Window) &&
                 inTheWay(p, 0))
            obstacles.push_back(
                footprint(p, {}, 0, "the wall " + (p.name.empty() ? std::string("part") : p.name)));
    }
    for (const LocationFurniture& f : d.furniture) {
        auto add = [&](const std::vector<LocationPart>& parts) {
            for (const LocationPart& p : parts)
                if (inTheWay(p, f.at.y))
                    obstacles.push_back(footprint(p, f.at, f.rot_y, "the " + f.furniture_name));
        };
        add(f.parts);
        // Any variant may be the one on show, so a place must be clear of all three.
        for (const LocationVariant& v : f.variants)
            add(v.parts);
    }
    auto judge = [&](const std::string& where,
                     const std::vector<std::pair<const LocationSpeaker*, StandPlace>>& cast) {
        for (size_t i = 0; i < cast.size(); ++i) {
            const LocationSpeaker& s = *cast[i].first;
            const wn::Vec2 at = cast[i].second.at;
            const float r = footprintRadius;
            // The margin must fit within a single floor part: on a floor from x 0 to 6, at.x has
            // to lie between r and 6 - r. Neighbouring parts are not joined, so a place across
            // their seam counts as off the floor.
            const bool onFloor = std::any_of(floors.begin(), floors.end(), [&](const Footprint& f) {
                return at.x >= f.x0 + r && at.x <= f.x1 - r && at.y >= f.z0 + r && at.y <= f.z1 - r;
            });
            if (!onFloor) out.push_back(d.file + ": " + loc + where + ": " + s.id + " stands off the floor");
            // The obstacle is widened by the radius on each side, and exactly touching is allowed.
            // The search stops at the first hit, so a place inside a sofa of many parts gives one
            // message, not one for each part.
            for (const Footprint& f : obstacles)
                if (at.x > f.x0 - r && at.x < f.x1 + r && at.y > f.z0 - r && at.y < f.z1 + r) {
                    out.push_back(d.file + ": " + loc + where + ": " + s.id + " stands inside " + f.what);
                    break;
                }
            // Looks back only at those already judged, so each pair is reported once, under the
            // later speaker.
            for (size_t k = 0; k < i; ++k) {
                const float apart = 2 * footprintRadius;
                if (wn::Vec2::distance(at, cast[k].second.at) < apart)
                    out.push_back(d.file + ": " + loc + where + ": " + s.id + " stands in " +
                                  cast[k].first->id + "'s place");
            }
        }
    };
    std::vector<std::pair<const LocationSpeaker*, StandPlace>> defaults;
    for (const LocationSpeaker& s : d.speakers)
        defaults.push_back({&s, s.stand});
    judge(" default places", defaults);
    for (const level_system& l : d.story.story_level_system.front().level_system) {
        // Such a level uses the default places, which have been judged above; repeating them would
        // only repeat their faults.
        if (l.stand.empty()) continue;
        std::vector<std::pair<const LocationSpeaker*, StandPlace>> cast;
        for (const LocationSpeaker& s : d.speakers) {
            StandPlace p = s.stand;
            // The level's own place replaces the default, and speakers it does not name join with
            // theirs, so a moved character is also tested against those who stayed.
            for (const SpeakerStand& st : l.stand)
                if (st.id == s.id) p = st.place;
            cast.push_back({&s, p});
        }
        judge(" level " + std::to_string(l.level), cast);
    }
    return out;
}

// Applies the content rules to data that has the right structure. It goes on after a breach and
// collects them all, so each test must cope with data that has failed an earlier one.
std::vector<std::string> LocationFile::check(const LocationData& d) {
    std::vector<std::string> out;
    const Story_System& s = d.story.story_level_system.front();
    const std::string loc = "location " + s.story_name;
    // Level 0 stands for the location as a whole and leaves the level out of the message.
    auto at = [&](int level, const std::string& message) {
        out.push_back(d.file + ": " + loc + (level > 0 ? " level " + std::to_string(level) : "") + ": " +
                      message);
    };
    // Without a slash rfind() gives npos, and adding 1 wraps it to 0, so the whole name is kept;
    // "story/decor1.json" becomes "decor1.json".
    const std::string stem = d.file.substr(d.file.rfind('/') + 1);
    if (stem != d.location + ".json") at(0, "\"location\" is \"" + d.location + "\" but the file is " + stem);
    const int number = storyNumber(s.story_name).value_or(0);
    if (number < 1) at(0, "story_name \"" + s.story_name + "\" is not a location number");
    const size_t n = s.level_system.size();
    if (n < 12 || n > 16) at(0, std::to_string(n) + " story levels; a location has 12 to 16");
    if (s.total_levels != int(n))
        at(0, "total_levels is " + std::to_string(s.total_levels) + " but there are " + std::to_string(n) +
                  " levels");
    if (d.level_with_tasks.size() != n)
        at(0, "level_with_tasks has " + std::to_string(d.level_with_tasks.size()) + " entries for " +
                  std::to_string(n) + " levels");
    int lastPrice = 0;
    // lastPrice is the highest valid price so far, previousPrice simply the one before. With 2, 4,
    // 3, 3 both threes are reported, because the first does not lower the bar.
    int previousPrice = 0;
    for (size_t i = 0; i < n; ++i) {
        const level_system& l = s.level_system[i];
        // Messages carry the number written in the file, even when it is wrong, so that the author
        // can find the level by it.
        const int shown = l.level;
        if (l.level != int(i) + 1)
            at(shown, "level number " + std::to_string(l.level) + " should be " + std::to_string(i + 1));
        if (l.object_price < 1 || l.object_price > maxPrice)
            at(shown, "price " + std::to_string(l.object_price) + " is outside 1 to 5");
        else if (l.object_price < lastPrice)
            at(shown, "price " + std::to_string(l.object_price) + " falls below the previous level's");
        // An out-of-range price is its own fault; letting it raise the bar would
        // report every later level as falling too.
        if (l.object_price >= 1 && l.object_price <= maxPrice)
            lastPrice = std::max(lastPrice, l.object_price);
        // A run of the dearest tasks stalls the player for many levels in a row.
        if (l.object_price == maxPrice && previousPrice == maxPrice)
            at(shown, "costs " + std::to_string(maxPrice) + " keys right after a task of " +
                          std::to_string(maxPrice) + "; no two tasks in a row cost the most");
        previousPrice = l.object_price;
        if (i == 0 && number == 1 && l.object_price > 3)
            at(shown, "the first cleaning costs more than 3 keys");
        // Tasks and levels are paired by position. The lists may differ in length, which is
        // reported above, so the index is tested before use.
        if (i < d.level_with_tasks.size()) {
            const LocationTask& t = d.level_with_tasks[i];
            if (t.lvl != l.level) at(shown, "its task button is for level " + std::to_string(t.lvl));
            const auto& icons = iconNames();
            if (std::find(icons.begin(), icons.end(), t.icon) == icons.end())
                at(shown, "unknown icon \"" + t.icon + "\"");
            if (!t.target.empty() && !d.findFurniture(t.target))
                at(shown, "task target \"" + t.target + "\" is no furniture");
            if (i == 0 && !t.target.empty())
                at(shown, "the cleaning's task floats over no furniture (use \"at\")");
        }
        // The first level is the cleaning and must reveal nothing; each later one needs at least
        // one piece whose lvl matches its number.
        const bool reveals = std::any_of(d.furniture.begin(), d.furniture.end(),
                                         [&](const LocationFurniture& f) { return f.lvl == l.level; });
        if (i > 0 && !reveals) at(shown, "reveals no furniture");
        if (i == 0 && reveals) at(shown, "the cleaning reveals furniture");
        int lines = 0, lasts = 0;
        // Overwritten by each line across all blocks, so after the loops it holds the flag of the
        // level's very last line.
        bool lastIsFinal = false;
        for (const dynamic_actors_& a : l.dialogues_system_level_based) {
            if (!d.findSpeaker(a.id)) at(shown, "unknown speaker id \"" + a.id + "\"");
            for (const dynamic_dialogues_by_actors_& line : a.dynamic_dialogues) {
                ++lines;
                lasts += line.last_dialogue;
                lastIsFinal = line.last_dialogue;
                if (line.Dialogue.empty()) at(shown, "an empty dialogue line");
                // size() counts bytes, so a letter outside ASCII uses up more than one of the 90.
                if (line.Dialogue.size() > 90) at(shown, "a dialogue line longer than 90 characters");
            }
        }
        // Tested both ways: the flag without lines and lines without the flag are each a fault.
        if (l.Contains_Dialogue != (lines > 0))
            at(shown,
               l.Contains_Dialogue ? "Contains_Dialogue but no lines" : "lines but no Contains_Dialogue");
        if (lines > 4) at(shown, std::to_string(lines) + " dialogue lines; at most 4");
        // Both halves are needed: flags of false, true, false count one but end on false, while
        // true, true end well but count two.
        if (lines > 0 && (lasts != 1 || !lastIsFinal))
            at(shown, "the final line (only) must carry last_dialogue");
    }
    if (d.house_end) {
        const HouseEnd& e = *d.house_end;
        if (e.title.empty() || e.text.empty() || e.button.empty())
            at(0, "house_end needs a title, a text and a button label");
        if (e.title.size() > 40 || e.button.size() > 24 || e.text.size() > 200)
            at(0, "house_end is too long (title 40, text 200, button 24 characters at most)");
    }
    std::set<std::string> names;
    int withVariants = 0;
    for (const LocationFurniture& f : d.furniture) {
        // insert() reports a repeat by false. A second piece of the same name could not be reached
        // by findFurniture(), so a task could never point to it.
        if (!names.insert(f.furniture_name).second)
            at(0, "furniture \"" + f.furniture_name + "\" appears twice");
        if (f.lvl < 1 || f.lvl > int(n)) at(0, "furniture \"" + f.furniture_name + "\" is for no level");
        withVariants += !f.variants.empty();
    }
    // Multiplied out to stay in whole numbers: of 9 pieces 6 need variants, since 6 * 3 equals 9 *
    // 2, while 5 gives 15 against 18 and is a fault.
    if (!d.furniture.empty() && withVariants * 3 < int(d.furniture.size()) * 2)
        at(0, "fewer than two thirds of the furniture has three variants");
    // Dialogue lines and standing places find their speaker by id, and findSpeaker() stops at the
    // first, so a repeated id would hide the second speaker.
    std::set<std::string> ids;
    for (const LocationSpeaker& sp : d.speakers)
        if (!ids.insert(sp.id).second) at(0, "speaker id \"" + sp.id + "\" appears twice");
    return out;
}
