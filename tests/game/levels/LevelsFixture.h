#pragma once
// A scene manager over an in-memory store and a throw-away content folder
// holding small catalogues, so each test shapes the exact levels it needs.
#include "engine/platform/Log.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/res/Resources.h"
#include "engine/scene/SceneManager.h"
#include "game/levels/LevelsParser.h"
#include "game/play/GlobalVariables.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

// Story catalogue: two packs; pack 0 has a world of two levels and a world of
// one bonus level, pack 1 one world of two levels whose second has no words.
inline const char* kStoryCatalogue = R"(<?xml version="1.0" encoding="UTF-8"?>
<xml>
  <category name="First">
    <world title="Meadow" maxletters="3">
      <level bonus="no">
        <letters>t,a,e</letters>
        <words>ate,eat,tea</words>
        <additional_words>eta</additional_words>
        <solved_words></solved_words>
      </level>
      <level bonus="no">
        <solved_words></solved_words>
        <words>now,own</words>
        <letters>o,n,w</letters>
        <additional_words></additional_words>
      </level>
    </world>
    <world title="Orchard" maxletters="4">
      <level bonus="yes">
        <letters>c,a,r</letters>
        <words>car,arc</words>
        <additional_words></additional_words>
        <solved_words>scar,cars</solved_words>
        <additional_letters>s,x</additional_letters>
      </level>
    </world>
  </category>
  <notapack><world><level bonus="no"/></world></notapack>
  <category name="Second">
    <world title="Harbour" maxletters="4">
      <level bonus="no">
        <letters>b,u,s</letters>
        <words>bus,sub</words>
        <additional_words></additional_words>
        <solved_words></solved_words>
      </level>
      <level bonus="no">
        <letters>o,d,g</letters>
        <words></words>
        <additional_words>dog,god</additional_words>
        <solved_words></solved_words>
      </level>
    </world>
  </category>
</xml>
)";

// Secondary catalogue: one pack of two worlds, so its letters tell it apart.
inline const char* kSecondaryCatalogue = R"(<xml>
  <category name="Puzzles">
    <world title="North" maxletters="3">
      <level bonus="no"><letters>s,k,y</letters><words>sky</words><additional_words></additional_words><solved_words></solved_words></level>
      <level bonus="no"><letters>f,l,y</letters><words>fly</words><additional_words></additional_words><solved_words></solved_words></level>
    </world>
    <world title="South" maxletters="3">
      <level bonus="no"><letters>i,v,y</letters><words>ivy</words><additional_words></additional_words><solved_words></solved_words></level>
    </world>
  </category>
</xml>
)";

struct LevelsFixture : ::testing::Test {
    std::filesystem::path contentDir = makeContentDir();
    wn::EngineContext ctx;
    wn::MemoryPreferenceStore prefs;
    wn::Resources resources{contentDir};
    std::unique_ptr<wn::SceneManager> scenes;

    static std::filesystem::path makeContentDir() {
        std::string templ = (std::filesystem::temp_directory_path() / "wn-levels-XXXXXX").string();
        const char* made = ::mkdtemp(templ.data());
        EXPECT_NE(made, nullptr);
        std::filesystem::create_directories(std::filesystem::path(templ) / "levels");
        return templ;
    }

    void SetUp() override {
        wn::log::setEchoToStderr(false);
        ctx.prefs = &prefs;
        ctx.resources = &resources;
        scenes = std::make_unique<wn::SceneManager>(ctx);
        ctx.scenes = scenes.get();
        // The statics belong to the process; each test starts as a fresh run.
        LevelsParser::selectedPack = LevelsParser::selectedWorld = LevelsParser::selectedLevel = -1;
        LevelsParser::clearStartedFromSelection();
        LevelLists::isBonus = false;
        LevelsParser::stars = 0;
        writeCatalogue("WordSearch", kStoryCatalogue);
        writeCatalogue("WordSearch 2", kSecondaryCatalogue);
    }
    void TearDown() override {
        scenes.reset();
        std::filesystem::remove_all(contentDir);
        wn::log::setEchoToStderr(true);
    }

    void writeCatalogue(const std::string& name, const std::string& text) {
        std::ofstream(contentDir / "levels" / (name + ".xml"), std::ios::binary) << text;
    }
    void removeCatalogue(const std::string& name) {
        std::filesystem::remove(contentDir / "levels" / (name + ".xml"));
    }

    // Loads a scene holding a parser (with its image reference set unless
    // told otherwise) and a globals holder; returns the live parser.
    LevelsParser* loadScene(const std::string& name, bool withImage = true) {
        scenes->registerScene(name, [withImage](wn::Scene& s) {
            auto& holder = s.createObject("LevelsParser");
            auto& parser = holder.addComponent<LevelsParser>();
            if (withImage) parser.completLevelImage = s.createObject("CompleteImage").ref();
            s.createObject("Globals").addComponent<GlobalVariables>();
        });
        std::string why;
        EXPECT_TRUE(scenes->loadSceneNow(name, &why)) << why;
        return LevelsParser::levelParser;
    }

    void setSecondaryMode(bool on) { prefs.setString("FromLevelScreen", on ? "true" : "false"); }
};
