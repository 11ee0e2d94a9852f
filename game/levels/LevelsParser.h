#pragma once
// The level catalogue and the player's place in it.
//
// A catalogue is an XML document of packs (<category> under the root <xml>),
// each pack a list of worlds and each world a list of levels; every child node
// counts, in document order. A level's address is (pack, world, level), all
// 0-based. The parser loads the catalogue of the current word-game mode, keeps
// the player's next level (the "last unlocked" address) and the address to
// play (the selected statics), hands one level's lists to the level
// controller, and moves the player on when a level is won.
//
// One live instance survives every scene load; a copy that a later scene
// brings removes itself. The catalogue is indexed once per load, so finding a
// level by address costs no walk over the document.
#include "engine/scene/Component.h"
#include "game/levels/LevelLists.h"

#include <pugixml.hpp>

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace wn {
class PreferenceStore;
}

class LevelsParser : public wn::Component {
  public:
    static LevelsParser* levelParser;
    // The address of the level to play; belongs to the process, not to an instance.
    static int selectedPack;
    static int selectedWorld;
    static int selectedLevel;
    // The player's total stars, mirrored from "Stars": a won level adds one per
    // target word. The globals holder loads it at every scene that carries one.
    static int stars;
    // Loads the star total from the store, writing 0 on a first start.
    static void readStoredStars(wn::PreferenceStore& prefs);

    static constexpr std::string_view storyCatalogue = "WordSearch";
    static constexpr std::string_view secondaryCatalogue = "WordSearch 2";
    // The store keys that hold one mode's progress. Story mode keeps its world
    // and pack under "LastUnlockedWorld" and "LastUnlockedPack"; the secondary
    // word game keeps its own, so neither mode moves the other one's player.
    // `finished` holds "true" once the very last level of the catalogue was
    // won: the position cannot move past it, so without the mark that level
    // would count as a new win (and pay) every time it is played again.
    struct ProgressKeys {
        std::string_view level;
        std::string_view world;
        std::string_view pack;
        std::string_view finished;
    };
    static constexpr ProgressKeys storyKeys{"LastUnlockedLevel", "LastUnlockedWorld", "LastUnlockedPack",
                                            "AllLevelsWon"};
    static constexpr ProgressKeys secondaryKeys{"secondgameprogress", "secondgameworld", "secondgamepack",
                                                "secondgameallwon"};

    // Selection-screen references (set by the scene data; any may be unset).
    wn::Ref<wn::SceneObject> worldTabPrefab;
    wn::Ref<wn::SceneObject> levelPrefab;
    wn::Ref<wn::SceneObject> titlePrefab;
    wn::Ref<wn::SceneObject> completLevelImage;
    wn::Ref<wn::SceneObject> replayImage;
    // Level-list titles by pack and world.
    std::array<std::array<wn::Ref<wn::SceneObject>, 5>, 7> allTilesGo;

    // The catalogue last loaded and its packs, in document order.
    pugi::xml_document xmlDocument;
    std::vector<pugi::xml_node> packs;
    // The player's next level.
    int lastUnlockedPack = 0;
    int lastUnlockedWorld = 0;
    int lastUnlockedLevel = 0;
    // Stars each world can give (its target words), packs in order and the
    // worlds of each pack in order; from the catalogue loaded at creation.
    std::vector<int> starsInWorlds;

    LevelsParser() = default;

    // FromLevelScreen == "true": the secondary word game; anything else is story mode.
    static bool isSecondaryGame(const wn::PreferenceStore& prefs);
    static std::string_view catalogueFor(const wn::PreferenceStore& prefs);
    static const ProgressKeys& progressKeysFor(const wn::PreferenceStore& prefs);

    void awake() override;
    void onDestroy() override;

    // At level start: reloads the catalogue of the current mode, fixes the
    // address to play and fills `lists` (and LevelLists::isBonus) from it. A
    // level the catalogue lacks, or one missing a required element, logs an
    // error naming its address and leaves every list empty. A level that
    // cannot be laid out (LevelFaults::fitsTheScreen) is refused with one line
    // and the next level that can is selected and filled instead.
    void SetLevelParameters(LevelLists& lists);
    // After a won level: when it was the player's next level, moves the player
    // on and credits one star per target word in `lists`, all saved at once.
    // Winning the very last level marks the catalogue finished instead of
    // moving on. A replayed level changes nothing.
    void CheckIfLastLevelWasFinished(const LevelLists& lists);
    // Moves the selected address one level on, across worlds and packs; stops
    // at the very last level. Writes nothing.
    void IncrementLastSelectedLevel();
    // The one way to point the selection at the player's progress: selects
    // the player's next level, or with Step::After the level after it.
    enum class Step { At, After };
    void selectLastUnlocked(Step step = Step::At);
    // Whether the selected level is one the player has already won (every
    // level is, once the catalogue is finished).
    bool selectedIsReplay() const;
    // Whether the player of the current mode has won the very last level.
    bool catalogueFinished() const;

    // The selection screen calls this just before it loads the level scene, so
    // that the next SetLevelParameters plays the address it chose; every other
    // start plays the player's next level. Consumed by that SetLevelParameters.
    static void markStartedFromSelection() { startedFromSelection_ = true; }
    static bool startedFromSelection() { return startedFromSelection_; }
    static void clearStartedFromSelection() { startedFromSelection_ = false; }

    // Shape of the loaded catalogue; 0 for an address it does not have.
    int packCount() const { return int(packs.size()); }
    int worldCount(int pack) const;
    int levelCount(int pack, int world) const;
    bool hasLevel(int pack, int world, int level) const;
    // Null nodes for an address the catalogue does not have.
    pugi::xml_node worldNode(int pack, int world) const;
    pugi::xml_node levelNode(int pack, int world, int level) const;
    // The number players see for a level: 1-based, counted across the worlds
    // and packs before it. 0 for an address the catalogue does not have.
    int levelNumberOf(int pack, int world, int level) const;
    int nextLevelNumber() const {
        return levelNumberOf(lastUnlockedPack, lastUnlockedWorld, lastUnlockedLevel);
    }
    // How often this parser read and parsed a catalogue file (once per mode in use).
    int cataloguesParsed() const { return parses_; }
    // Makes the next level start read the catalogue file again: for tools that
    // change the file under a running parser (the fuzzer); the game never does.
    void forgetParsedCatalogue() { catalogueName_.clear(); }
    // Name of the catalogue resource last loaded ("" before any load).
    const std::string& catalogueName() const { return catalogueName_; }

    // A list element's text split at every comma; items are kept as written,
    // so "" gives one empty item and "a,,b" an empty middle one.
    static std::vector<std::string> splitList(std::string_view text);
    // The number of items splitList would give, without building them.
    static int countListItems(std::string_view text);

    // ---- Selection screen (LevelsParserSelection.cpp) ----------------------
    // Templates of the selection lists, built through Resources by name; the
    // screen that shows the lists registers them.
    std::string worldTabTemplate = "WorldTab";
    std::string levelTileTemplate = "LevelTile";
    std::string titleTemplate = "ListTitle";
    // Builds the world list under "WorldsHolder/Worlds/Content" of the open
    // screen: a title per pack, then a tab per world, styled by progress.
    void SetPackWorlds();
    // Rebuilds the level list of one world under the first child of the first
    // child of "LevelsHolder".
    void SetWorldLevels(int packIndex, int worldIndex);
    // A world tab or level tile passed its unlock test: hand over to the screen.
    void WorldSelected();
    void LevelSelected();
    // Fits the children of a list and scrolls it to the selection (a routine).
    void SetTabs(wn::SceneObject* packsHolder);
    // Scrolls so that `target` sits at the scroll view's origin.
    void SnapTo(wn::SceneObject* target, wn::SceneObject* contentPanel, wn::SceneObject* scrollRect);
    // A screen brings its own look objects; the live parser takes them when
    // its own have gone with an earlier screen.
    void takeSelectionReferences(const LevelsParser& sceneCopy);
    // Stars of every world before the flat world index `upTo` (exclusive).
    int starsBefore(int flatWorldIndex) const;
    // Flat index of the player's current world, packs in order.
    int flatIndexOfLastUnlockedWorld() const;
    // ---- end of the selection screen block ----------------------------------

  private:
    struct WorldSpan {
        pugi::xml_node node;
        int firstLevel = 0; // index into levels_
        int levelCount = 0;
    };

    // Loads the current mode's catalogue and the player's position in it.
    void loadForCurrentMode();
    void loadCatalogue(std::string_view name);
    void indexCatalogue();
    void computeStarsInWorlds();
    int worldIndex(int pack, int world) const; // into worlds_, or -1
    std::string addressText(int pack, int world, int level) const;
    int lineOf(pugi::xml_node node) const;
    // The lists of a level that has every required element.
    static void fillLists(pugi::xml_node level, bool bonus, LevelLists& lists);
    // After the selected level was refused: selects the next level that can be
    // laid out and fills `lists` from it; says which one for the log line.
    std::string playNextPlayable(LevelLists& lists);

    static bool startedFromSelection_;

    std::string catalogueName_;
    int parses_ = 0;
    // The parsed document points into this text (parsed in place).
    std::string text_;
    std::vector<pugi::xml_node> levels_; // every level, address order
    std::vector<WorldSpan> worlds_;      // every world, address order
    std::vector<int> packFirstWorld_;    // per pack, index into worlds_; one extra at the end
    bool duplicate_ = false;
};
