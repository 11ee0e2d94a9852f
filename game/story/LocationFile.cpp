#include "game/story/LocationFile.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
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

[[noreturn]] void fail(std::string message, std::string where = {}) {
    throw Fault{std::move(where), std::move(message)};
}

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

int integer(const json& o, const char* key, const std::string& ctx) {
    const json& v = need(o, key, ctx);
    if (!v.is_number_integer()) fail(ctx + "." + key + " is not a whole number");
    return v.get<int>();
}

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

Vec3 vec3(const json& v, const std::string& ctx) {
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
        fail(ctx + " is not [x, y, z]");
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

Color colour(const json& v, const std::string& ctx) {
    if (!v.is_string()) fail(ctx + " is not a colour");
    const std::string s = v.get<std::string>();
    unsigned value = 0;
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

LocationPart part(const json& p, const std::string& ctx, bool room) {
    LocationPart out;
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
    if (out.intensity < 0 || out.intensity > 1.5f) fail(ctx + ".intensity must be 0 to 1.5");
    out.ambient = colourAt(m, "ambient", ctx);
    return out;
}

LocationData read(const json& j, const std::string& file) {
    LocationData d;
    d.file = file;
    const std::string top = "the file";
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
    c.orbit_button = button == "left" ? 0 : button == "right" ? 1 : button == "middle" ? 2 : -1;
    if (c.orbit_button < 0) fail("camera.orbit_button \"" + button + "\" is not left, right or middle");
    if (c.distance <= 0) fail("camera.distance must be positive");
    if (c.fov < 10 || c.fov > 90 || c.tablet_fov < 10 || c.tablet_fov > 90)
        fail("camera fov must be 10 to 90");
    if (c.smoothing < 0 || c.smoothing > 1) fail("camera.smoothing must be 0 to 1");
    if (c.min_pitch < 1 || c.max_pitch > 89 || c.min_pitch > c.max_pitch)
        fail("camera pitch range must lie within 1 to 89");
    if (c.pitch < c.min_pitch || c.pitch > c.max_pitch)
        fail("camera.pitch lies outside min_pitch..max_pitch");

    const json& light = need(j, "lighting", top);
    d.lightDirection = vec3(need(light, "direction", "lighting"), "lighting.direction");
    if (d.lightDirection.y >= 0) fail("lighting.direction must point down");
    d.dusty = mood(light, "dusty");
    d.clean = mood(light, "clean");
    d.closing = mood(light, "closing");

    d.room = parts(j, "room", top, true, true);
    d.dust = parts(j, "dust", top, false, true);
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
        d.speakers.push_back(std::move(s));
    }

    const json& furniture = array(j, "furniture", top);
    for (size_t i = 0; i < furniture.size(); ++i) {
        const json& f = furniture[i];
        std::string ctx = "furniture[" + std::to_string(i) + "]";
        LocationFurniture out;
        out.furniture_name = str(f, "furniture_name", ctx);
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
        story.level_system.push_back(std::move(out));
    }
    d.story.story_level_system.push_back(std::move(story));
    return d;
}

} // namespace

const LocationFurniture* LocationData::findFurniture(const std::string& name) const {
    for (const LocationFurniture& f : furniture)
        if (f.furniture_name == name) return &f;
    return nullptr;
}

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
    int value = 0;
    auto [end, ec] = std::from_chars(storyName.data(), storyName.data() + storyName.size(), value);
    if (ec != std::errc() || end != storyName.data() + storyName.size() || value < 1) return std::nullopt;
    return value;
}

namespace {

// The file read into data, before the content rules; a broken structure gives one fault.
std::optional<LocationData> readFile(std::string_view text, const std::string& file, std::string& fault) {
    json j = json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded()) {
        // Find where it breaks, as a line number, for the author.
        try {
            (void)json::parse(text.begin(), text.end());
        } catch (const json::parse_error& e) {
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
        data = read(j, file);
    } catch (const Fault& f) {
        fault = file + ": " + (f.where.empty() ? "" : f.where + ": ") + f.message;
        return std::nullopt;
    }
    return data;
}

} // namespace

std::optional<LocationData> LocationFile::parse(std::string_view text, const std::string& file,
                                                std::string& fault) {
    std::optional<LocationData> data = readFile(text, file, fault);
    if (!data) return std::nullopt;
    std::vector<std::string> faults = check(*data);
    if (!faults.empty()) {
        fault = faults.front();
        return std::nullopt;
    }
    return data;
}

std::vector<std::string> LocationFile::faults(std::string_view text, const std::string& file) {
    std::string fault;
    std::optional<LocationData> data = readFile(text, file, fault);
    if (!data) return {fault};
    return check(*data);
}

std::vector<std::string> LocationFile::check(const LocationData& d) {
    std::vector<std::string> out;
    const Story_System& s = d.story.story_level_system.front();
    const std::string loc = "location " + s.story_name;
    auto at = [&](int level, const std::string& message) {
        out.push_back(d.file + ": " + loc + (level > 0 ? " level " + std::to_string(level) : "") + ": " +
                      message);
    };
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
    int previousPrice = 0;
    for (size_t i = 0; i < n; ++i) {
        const level_system& l = s.level_system[i];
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
        const bool reveals = std::any_of(d.furniture.begin(), d.furniture.end(),
                                         [&](const LocationFurniture& f) { return f.lvl == l.level; });
        if (i > 0 && !reveals) at(shown, "reveals no furniture");
        if (i == 0 && reveals) at(shown, "the cleaning reveals furniture");
        int lines = 0, lasts = 0;
        bool lastIsFinal = false;
        for (const dynamic_actors_& a : l.dialogues_system_level_based) {
            if (!d.findSpeaker(a.id)) at(shown, "unknown speaker id \"" + a.id + "\"");
            for (const dynamic_dialogues_by_actors_& line : a.dynamic_dialogues) {
                ++lines;
                lasts += line.last_dialogue;
                lastIsFinal = line.last_dialogue;
                if (line.Dialogue.empty()) at(shown, "an empty dialogue line");
                if (line.Dialogue.size() > 90) at(shown, "a dialogue line longer than 90 characters");
            }
        }
        if (l.Contains_Dialogue != (lines > 0))
            at(shown,
               l.Contains_Dialogue ? "Contains_Dialogue but no lines" : "lines but no Contains_Dialogue");
        if (lines > 4) at(shown, std::to_string(lines) + " dialogue lines; at most 4");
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
        if (!names.insert(f.furniture_name).second)
            at(0, "furniture \"" + f.furniture_name + "\" appears twice");
        if (f.lvl < 1 || f.lvl > int(n)) at(0, "furniture \"" + f.furniture_name + "\" is for no level");
        withVariants += !f.variants.empty();
    }
    if (!d.furniture.empty() && withVariants * 3 < int(d.furniture.size()) * 2)
        at(0, "fewer than two thirds of the furniture has three variants");
    std::set<std::string> ids;
    for (const LocationSpeaker& sp : d.speakers)
        if (!ids.insert(sp.id).second) at(0, "speaker id \"" + sp.id + "\" appears twice");
    return out;
}
