#include "game/levels/LevelsParser.h"

#include "engine/platform/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/res/Resources.h"
#include "engine/scene/SceneManager.h"
#include "game/core/FlagMarker.h"
#include "game/core/Keys.h"
#include "game/core/SharedPreferences.h"
#include "game/levels/LevelFaults.h"

#include <algorithm>
#include <cassert>
#include <optional>
#include <tuple>
#include <utility>

LevelsParser* LevelsParser::levelParser = nullptr;
int LevelsParser::selectedPack = 0;
int LevelsParser::selectedWorld = 0;
int LevelsParser::selectedLevel = 0;
int LevelsParser::stars = 0;
bool LevelsParser::startedFromSelection_ = false;

namespace {

wn::PreferenceStore& prefsOf(const wn::Component& c) {
    assert(c.context().prefs && "LevelsParser needs the preference store");
    return *c.context().prefs;
}

} // namespace

bool LevelsParser::isSecondaryGame(const wn::PreferenceStore& prefs) {
    return prefs.getString(SharedPreferences::FromLevelScreen) == "true";
}

std::string_view LevelsParser::catalogueFor(const wn::PreferenceStore& prefs) {
    return isSecondaryGame(prefs) ? secondaryCatalogue : storyCatalogue;
}

const LevelsParser::ProgressKeys& LevelsParser::progressKeysFor(const wn::PreferenceStore& prefs) {
    return isSecondaryGame(prefs) ? secondaryKeys : storyKeys;
}

std::vector<std::string> LevelsParser::splitList(std::string_view text) {
    std::vector<std::string> items;
    items.reserve(size_t(countListItems(text)));
    size_t from = 0;
    for (;;) {
        size_t comma = text.find(',', from);
        if (comma == std::string_view::npos) {
            items.emplace_back(text.substr(from));
            return items;
        }
        items.emplace_back(text.substr(from, comma - from));
        from = comma + 1;
    }
}

void LevelsParser::readStoredStars(wn::PreferenceStore& p) {
    if (p.hasKey(Keys::Stars)) {
        stars = p.getInt(Keys::Stars);
    } else {
        stars = 0;
        p.setInt(Keys::Stars, 0);
    }
}

int LevelsParser::countListItems(std::string_view text) {
    return int(std::count(text.begin(), text.end(), ',')) + 1;
}

void LevelsParser::awake() {
    // The picture of a won level's tile comes with the selection screen's copy
    // (takeSelectionReferences); a parser made by the word level
    // has no tiles to paint and needs none.
    if (levelParser && levelParser != this) {
        // The live parser already holds the catalogue and the position; a copy
        // has nothing to add, and resetting the selected address here would
        // throw away the level the selection screen just chose.
        duplicate_ = true;
        scene().destroy(*this);
        return;
    }
    loadForCurrentMode();
    selectLastUnlocked();
    levelParser = this;
    if (context().scenes) context().scenes->dontDestroyOnLoad(object());
    computeStarsInWorlds();
}

void LevelsParser::onDestroy() {
    if (levelParser == this) levelParser = nullptr;
}

void LevelsParser::loadForCurrentMode() {
    wn::PreferenceStore& prefs = prefsOf(*this);
    loadCatalogue(catalogueFor(prefs));
    // The world and pack are read back as well as the level: the level key
    // counts within one world only, so without them a player who finished
    // world 0 would be sent back to its first level for ever.
    const ProgressKeys& keys = progressKeysFor(prefs);
    lastUnlockedPack = prefs.getInt(keys.pack, 0);
    lastUnlockedWorld = prefs.getInt(keys.world, 0);
    lastUnlockedLevel = prefs.getInt(keys.level, 0);
}

void LevelsParser::selectLastUnlocked(Step step) {
    selectedPack = lastUnlockedPack;
    selectedWorld = lastUnlockedWorld;
    selectedLevel = lastUnlockedLevel;
    if (step == Step::After) IncrementLastSelectedLevel();
}

bool LevelsParser::selectedIsReplay() const {
    // Addresses order by pack, then world, then level.
    auto key = [](int p, int w, int l) { return std::tuple(p, w, l); };
    return catalogueFinished() || key(selectedPack, selectedWorld, selectedLevel) <
                                      key(lastUnlockedPack, lastUnlockedWorld, lastUnlockedLevel);
}

void LevelsParser::loadCatalogue(std::string_view name) {
    // The shipped catalogue does not change while the game runs: once parsed,
    // every later level start of the same mode reuses it.
    if (name == catalogueName_ && !packs.empty()) return;
    ++parses_;
    // The nodes point into text_, so they go before the text is replaced.
    packs.clear();
    levels_.clear();
    worlds_.clear();
    packFirstWorld_.assign(1, 0);
    xmlDocument.reset();
    text_.clear();
    catalogueName_ = std::string(name);

    const wn::Resources* res = context().resources;
    std::optional<std::string> text = res ? res->loadText(name) : std::nullopt;
    if (!text) {
        // A catalogue on its way (see wn::Resources) is read at the next level start.
        if (res && res->isLateText(name))
            wn::log::info("Level catalogue " + catalogueName_ + " has not arrived yet");
        else
            wn::log::error("Level catalogue " + catalogueName_ + " could not be read; no level can be played");
        return;
    }
    text_ = std::move(*text);
    // Parsed in place: the catalogue is several hundred kilobytes and is
    // loaded at every level start, so it is not copied again.
    pugi::xml_parse_result result = xmlDocument.load_buffer_inplace(text_.data(), text_.size());
    if (!result) {
        size_t offset = std::min(size_t(std::max<ptrdiff_t>(result.offset, 0)), text_.size());
        int line = int(std::count(text_.begin(), text_.begin() + ptrdiff_t(offset), '\n')) + 1;
        wn::log::error("Level catalogue " + catalogueName_ + " line " + std::to_string(line) + ": " +
                       result.description() + "; no level can be played");
        xmlDocument.reset();
        text_.clear();
        return;
    }
    indexCatalogue();
}

void LevelsParser::indexCatalogue() {
    // The same nodes as the path "/xml/category", walked directly.
    for (pugi::xml_node root : xmlDocument.children("xml")) {
        for (pugi::xml_node pack : root.children("category")) {
            packs.push_back(pack);
            for (pugi::xml_node world : pack.children()) {
                WorldSpan span{world, int(levels_.size()), 0};
                for (pugi::xml_node level : world.children())
                    levels_.push_back(level);
                span.levelCount = int(levels_.size()) - span.firstLevel;
                worlds_.push_back(span);
            }
            packFirstWorld_.push_back(int(worlds_.size()));
        }
    }
}

void LevelsParser::computeStarsInWorlds() {
    starsInWorlds.clear();
    starsInWorlds.reserve(worlds_.size());
    for (const WorldSpan& w : worlds_) {
        int sum = 0;
        for (int i = 0; i < w.levelCount; ++i) {
            pugi::xml_node words = levels_[size_t(w.firstLevel + i)].child("words");
            // A level without a words element gives no stars when played either.
            if (words) sum += countListItems(words.text().get());
        }
        starsInWorlds.push_back(sum);
    }
}

int LevelsParser::worldIndex(int pack, int world) const {
    if (pack < 0 || pack >= packCount() || world < 0) return -1;
    int index = packFirstWorld_[size_t(pack)] + world;
    return index < packFirstWorld_[size_t(pack) + 1] ? index : -1;
}

int LevelsParser::worldCount(int pack) const {
    if (pack < 0 || pack >= packCount()) return 0;
    return packFirstWorld_[size_t(pack) + 1] - packFirstWorld_[size_t(pack)];
}

int LevelsParser::levelCount(int pack, int world) const {
    int w = worldIndex(pack, world);
    return w < 0 ? 0 : worlds_[size_t(w)].levelCount;
}

bool LevelsParser::hasLevel(int pack, int world, int level) const {
    return level >= 0 && level < levelCount(pack, world);
}

pugi::xml_node LevelsParser::worldNode(int pack, int world) const {
    int w = worldIndex(pack, world);
    return w < 0 ? pugi::xml_node() : worlds_[size_t(w)].node;
}

pugi::xml_node LevelsParser::levelNode(int pack, int world, int level) const {
    if (!hasLevel(pack, world, level)) return {};
    return levels_[size_t(worlds_[size_t(worldIndex(pack, world))].firstLevel + level)];
}

int LevelsParser::levelNumberOf(int pack, int world, int level) const {
    if (!hasLevel(pack, world, level)) return 0;
    return worlds_[size_t(worldIndex(pack, world))].firstLevel + level + 1;
}

std::string LevelsParser::addressText(int pack, int world, int level) const {
    return "pack " + std::to_string(pack) + ", world " + std::to_string(world) + ", level " +
           std::to_string(level);
}

int LevelsParser::lineOf(pugi::xml_node node) const {
    ptrdiff_t offset = node.offset_debug();
    if (offset < 0 || size_t(offset) > text_.size()) return 0;
    return int(std::count(text_.begin(), text_.begin() + offset, '\n')) + 1;
}

void LevelsParser::SetLevelParameters(LevelLists& lists) {
    const bool fromSelection = std::exchange(startedFromSelection_, false);
    loadForCurrentMode();
    // Only a start from the selection screen plays the address chosen there
    // (a replay, or an earlier level); any other start plays the next level.
    if (!fromSelection) selectLastUnlocked();

    // Every list is emptied, the bonus letters too: a controller that is
    // filled again must not keep the extra letters of an earlier bonus level.
    lists.clear();
    LevelLists::isBonus = false;

    const std::string where =
        "Level catalogue " + catalogueName_ + ", " + addressText(selectedPack, selectedWorld, selectedLevel);
    pugi::xml_node level = levelNode(selectedPack, selectedWorld, selectedLevel);
    if (!level) {
        wn::log::error(where + ": no such level; the level is left empty");
        return;
    }
    const bool bonus = std::string_view(level.attribute("bonus").value()) == "yes";
    pugi::xml_node letters = level.child("letters");
    pugi::xml_node words = level.child("words");
    pugi::xml_node additionalWords = level.child("additional_words");
    pugi::xml_node solvedWords = level.child("solved_words");
    pugi::xml_node additionalLetters = level.child("additional_letters");

    std::string missing;
    auto require = [&missing](pugi::xml_node n, const char* name) {
        if (!n) missing += std::string(missing.empty() ? "" : ", ") + "<" + name + ">";
    };
    require(letters, "letters");
    require(words, "words");
    require(additionalWords, "additional_words");
    require(solvedWords, "solved_words");
    if (bonus) require(additionalLetters, "additional_letters");
    const std::string line = " (line " + std::to_string(lineOf(level)) + ")";
    if (!missing.empty()) {
        wn::log::error(where + line + " lacks " + missing + "; the level is left empty");
        return;
    }
    if (!level.attribute("bonus"))
        wn::log::error(where + line + " has no bonus attribute; played as an ordinary level");

    LevelLists::isBonus = bonus;
    fillLists(level, bonus, lists);
    const std::string faults = LevelFaults::describe(lists, bonus);
    if (faults.empty()) return;
    if (LevelFaults::fitsTheScreen(lists, bonus)) {
        wn::log::error(where + line + ": " + faults);
        return;
    }
    // The screen lays out whatever it gets, and a level past its limits
    // (thousands of letters on the circle, say) can hang it: such a level is
    // not played; the next one that fits is.
    lists.clear();
    LevelLists::isBonus = false;
    wn::log::error(where + line + ": " + faults + "; " + playNextPlayable(lists));
}

void LevelsParser::fillLists(pugi::xml_node level, bool bonus, LevelLists& lists) {
    lists.offeredLetters = splitList(level.child("letters").text().get());
    if (bonus) lists.offeredBonusLetters = splitList(level.child("additional_letters").text().get());
    lists.targetWords = splitList(level.child("words").text().get());
    lists.additionalWords = splitList(level.child("additional_words").text().get());
    lists.solvedWords = splitList(level.child("solved_words").text().get());
}

std::string LevelsParser::playNextPlayable(LevelLists& lists) {
    // A refused next level of the player's moves the player's place with it,
    // in memory only: winning the level played instead then moves the player
    // on as usual, and the store never skips a level that gets mended.
    const bool wasNext = selectedPack == lastUnlockedPack && selectedWorld == lastUnlockedWorld &&
                         selectedLevel == lastUnlockedLevel;
    for (;;) {
        const auto before = std::tuple(selectedPack, selectedWorld, selectedLevel);
        IncrementLastSelectedLevel();
        if (std::tuple(selectedPack, selectedWorld, selectedLevel) == before)
            return "no playable level follows; the level is left empty";
        pugi::xml_node level = levelNode(selectedPack, selectedWorld, selectedLevel);
        const bool bonus = std::string_view(level.attribute("bonus").value()) == "yes";
        const bool complete = level.child("letters") && level.child("words") &&
                              level.child("additional_words") && level.child("solved_words") &&
                              (!bonus || level.child("additional_letters"));
        if (!complete) continue;
        lists.clear();
        fillLists(level, bonus, lists);
        if (!LevelFaults::fitsTheScreen(lists, bonus)) continue;
        LevelLists::isBonus = bonus;
        if (wasNext) {
            lastUnlockedPack = selectedPack;
            lastUnlockedWorld = selectedWorld;
            lastUnlockedLevel = selectedLevel;
        }
        return "refused; " + addressText(selectedPack, selectedWorld, selectedLevel) + " is played instead";
    }
}

void LevelsParser::CheckIfLastLevelWasFinished(const LevelLists& lists) {
    if (lastUnlockedPack != selectedPack || lastUnlockedWorld != selectedWorld ||
        lastUnlockedLevel != selectedLevel || catalogueFinished())
        return; // a replay: no progress, no stars

    wn::PreferenceStore& prefs = prefsOf(*this);
    const ProgressKeys& keys = progressKeysFor(prefs);
    if (lastUnlockedLevel < levelCount(lastUnlockedPack, selectedWorld) - 1) {
        ++lastUnlockedLevel;
        prefs.setInt(keys.level, lastUnlockedLevel);
    } else if (selectedWorld < worldCount(selectedPack) - 1) {
        ++lastUnlockedWorld;
        lastUnlockedLevel = 0;
        prefs.setInt(keys.level, 0);
        prefs.setInt(keys.world, lastUnlockedWorld);
    } else if (lastUnlockedPack < packCount() - 1) {
        ++lastUnlockedPack;
        lastUnlockedWorld = 0;
        lastUnlockedLevel = 0;
        prefs.setInt(keys.level, 0);
        prefs.setInt(keys.world, 0);
        prefs.setInt(keys.pack, lastUnlockedPack);
    } else {
        // The very last level keeps the position; from now on it is a replay.
        prefs.setString(keys.finished, FlagMarker::True);
    }
    stars += int(lists.targetWords.size());
    prefs.setInt(Keys::Stars, stars);
    // One save: the position and its stars reach the disk together.
    prefs.save();
}

bool LevelsParser::catalogueFinished() const {
    const wn::PreferenceStore& prefs = prefsOf(*this);
    return Keys::isFlagSet(prefs, progressKeysFor(prefs).finished, FlagMarker::True);
}

void LevelsParser::IncrementLastSelectedLevel() {
    if (selectedLevel < levelCount(selectedPack, selectedWorld) - 1) {
        ++selectedLevel;
    } else if (selectedWorld < worldCount(selectedPack) - 1) {
        ++selectedWorld;
        selectedLevel = 0;
    } else if (selectedPack < packCount() - 1) {
        ++selectedPack;
        selectedWorld = 0;
        selectedLevel = 0;
    }
}
