/*
 * Makes the rows of the word grid tappable and shows a card with the meaning of a word. start()
 * prepares the rows, ShowDefinition() takes the input lock and fills the card, and definitionOf()
 * parses the table on first use and keeps it in senses_. While the table is late, loaded_ stays
 * false and update() refills an open card once something new has arrived. The lock is given back
 * by CloseDefinition(), or at once when no card opens.
 */
#include "game/play/LevelEndDefinition.h"

#include "engine/platform/Log.h"
#include "engine/res/Resources.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/play/GameplayManager.h"
#include "game/play/LevelEndWordTap.h"
#include "game/shell/MenuManager.h"

#include <cctype>

using namespace wn;

// Repeated words add senses in table order. Keys are stored as written, while definitionOf() looks
// up in lower case, so only lower-case table words can be found.
void LevelEndDefinition::parseTable(const std::string& text,
                                    std::unordered_map<std::string, std::vector<std::string>>& out) {
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string_view line(text.data() + at, end - at);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        size_t t1 = line.find('\t');
        size_t t2 = t1 == std::string_view::npos ? t1 : line.find('\t', t1 + 1);
        // A line such as "cat", tab, "noun", tab, "small animal" stores "noun: small animal" under
        // "cat"; further tabs stay in the gloss.
        if (t2 != std::string_view::npos && t1 > 0) {
            std::string word(line.substr(0, t1));
            std::string sense =
                std::string(line.substr(t1 + 1, t2 - t1 - 1)) + ": " + std::string(line.substr(t2 + 1));
            out[word].push_back(std::move(sense));
        }
        // For a last line without a newline, end is the text's size, so this steps past it and
        // ends the loop.
        at = end + 1;
    }
}

std::string LevelEndDefinition::definitionOf(const std::string& word) {
    if (!loaded_) {
        const wn::Resources* res = context().resources;
        // A table that is still on its way (see wn::Resources) is asked for
        // again at the next tap; one that is not shipped at all, never.
        const bool late = res && res->isLateText(table);
        std::optional<std::string> text = res && !late ? res->loadText(table) : std::nullopt;
        // Also set when the table is absent, so the lookup and the warning happen once.
        loaded_ = !late;
        if (text)
            parseTable(*text, senses_);
        else if (!late)
            log::warning("LevelEndDefinition: no word definitions are shipped");
    }
    std::string key = word;
    for (char& c : key)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    auto it = senses_.find(key);
    if (it == senses_.end() || it->second.empty()) return "No definition for this word yet.";
    std::string out;
    // Newlines go between senses only: five stored senses give three lines and two breaks.
    for (size_t n = 0; n < it->second.size() && n < maxSenses; ++n) {
        if (n) out += "\n";
        out += it->second[n];
    }
    return out;
}

void LevelEndDefinition::start() {
    GameplayManager* gm = getComponent<GameplayManager>();
    if (!gm) return;
    for (SceneObject* row : gm->wordRows()) {
        // A clear surface over the row catches the tap; the tiles themselves
        // ignore the pointer.
        Image& hit = row->getComponent<Image>() ? *row->getComponent<Image>() : row->addComponent<Image>();
        hit.color = Color{0, 0, 0, 0};
        hit.raycastTarget = true;
        row->addComponent<LevelEndWordTap>().definition = this;
    }
}

void LevelEndDefinition::update() {
    const wn::Resources* res = context().resources;
    // Compares arrival counts so that an open card retries the table once per change, not every
    // frame.
    if (loaded_ || !res || res->arrivals() == arrivalsSeen_) return;
    arrivalsSeen_ = res->arrivals();
    if (popup && popup->activeInHierarchy() && definitionText && !shownWord_.empty())
        definitionText->setText(definitionOf(shownWord_));
}

void LevelEndDefinition::ShowDefinition(const std::string& word) {
    if (GameplayManager::inputLocked() || word.empty()) return;
    // Locked before the card opens; each path below that shows no card must unlock again.
    GameplayManager::gameFinished = true;
    std::string upper = word;
    for (char& c : upper)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    if (wordText) wordText->setText(upper);
    shownWord_ = word;
    // Noted before the lookup, so a later arrival differs from it and makes update() try again.
    if (context().resources) arrivalsSeen_ = context().resources->arrivals();
    if (definitionText) definitionText->setText(definitionOf(word));
    if (!popup) {
        GameplayManager::gameFinished = false;
        return;
    }
    bool opened = true;
    if (MenuManager::Instance)
        opened = MenuManager::Instance->ShowPopUpMenu(popup.get());
    else
        popup->setActive(true);
    // The menu stack refuses a second popup (or one asked for while another
    // is closing); the board must not stay locked then.
    if (!opened) GameplayManager::gameFinished = false;
}

void LevelEndDefinition::CloseDefinition() {
    if (popup && MenuManager::Instance)
        MenuManager::Instance->ClosePopUpMenu(popup.get());
    else if (popup)
        popup->setActive(false);
    GameplayManager::gameFinished = false;
}
