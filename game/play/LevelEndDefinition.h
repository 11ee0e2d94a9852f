#pragma once
// A small card that tells what a found word means: tapping a revealed word in
// the grid opens it with the word's senses from the shipped "definitions"
// table (word, part of speech, gloss; one sense a line). The table is read
// at the first tap of the screen, not at start, so levels open as fast as
// before.
#include "engine/scene/Component.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace wn {
class Text;
}

class LevelEndDefinition : public wn::Component {
  public:
    static constexpr const char* table = "definitions";
    static constexpr size_t maxSenses = 3;

    wn::Ref<wn::SceneObject> popup; // the card, opened through the menu stack
    wn::Text* wordText = nullptr;
    wn::Text* definitionText = nullptr;

    // Lives on the controller's object and starts after it, when the rows
    // exist: gives every row of the grid its tap.
    void start() override;
    // An open card whose table was still on its way shows the senses once it arrives.
    void update() override;

    // Opens the card for `word`; does nothing while the screen is locked.
    void ShowDefinition(const std::string& word);
    void CloseDefinition();

    // The card's text for `word`: one "part of speech: gloss" line per sense,
    // or a plain note when the table has none.
    std::string definitionOf(const std::string& word);
    // Reads table lines into `out` (word -> senses); lines without two tabs are skipped.
    static void parseTable(const std::string& text,
                           std::unordered_map<std::string, std::vector<std::string>>& out);

  private:
    std::unordered_map<std::string, std::vector<std::string>> senses_;
    bool loaded_ = false;
    std::string shownWord_;
    uint64_t arrivalsSeen_ = 0;
};
