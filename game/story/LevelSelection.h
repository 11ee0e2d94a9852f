#pragma once
// The location map: the coin counter, the purchase of locations 4 and 5, the
// first-visit popup, the secondary word game's button (a progress fill until
// eight story word levels are won, then a bouncing button with a one-time
// introduction) and the entry into a location behind the loading overlay.
#include "engine/scene/Component.h"
#include "game/story/LocationMap.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace wn {
class Button;
class Image;
class Text;
} // namespace wn

class LevelSelection : public wn::Component {
  public:
    static constexpr const char* firstVisitText =
        "Here you can select your renovation Projects. Click Enter to start renovating Lounge";
    static constexpr const char* lockedText =
        "Complete Renovating previous Locations to unlock this Location";
    // The two texts of the bought locations name their price from the economy file.
    static std::string lockedCoinsText();
    static std::string buyText();
    // The price of a bought location as the cards show it ("1,000").
    static std::string priceText();
    // What a locked card (location 2 to 5) tells the player to do now, given
    // the last finished story: "Finish The Pool to open", "Finish The Bedroom,
    // then buy it", "Buy for 1,000 coins". Names come from `rooms`.
    static std::string lockRuleText(int location, int storySelection, const std::vector<MapLocation>& rooms);
    // The locked-location popup's title: "Open The Kitchen?" when it is for
    // sale, else the room's name.
    static std::string lockedPopupTitle(int location, bool forSale, const std::vector<MapLocation>& rooms);
    static constexpr int secondaryGameOpensAt = 8;
    static constexpr const char* loadingTemplate = "LocationLoading";
    static constexpr const char* splashScene = "Splash";

    std::string LoadingPrefab = loadingTemplate; // template name of the loading overlay
    wn::SceneObject* canvas = nullptr;
    wn::SceneObject* LockedPopup = nullptr;
    wn::Text* Description = nullptr;
    wn::Text* LockedTitle = nullptr; // the popup's title
    std::vector<MapLocation> rooms;  // the map's list, in location order
    // The rule line on each locked card, by location number - 1 (entry 0 is unused: location 1 is open).
    std::array<wn::Text*, LocationMap::locationCount> lockRules{};
    wn::SceneObject* btnCross = nullptr;
    wn::SceneObject* BtnUnlockWithCoins = nullptr;
    wn::SceneObject* Shop = nullptr;
    wn::SceneObject* enter1 = nullptr;
    wn::SceneObject* strip1 = nullptr;
    wn::Button* b1 = nullptr;
    wn::SceneObject* enter2 = nullptr;
    wn::SceneObject* strip2 = nullptr;
    wn::Button* b2 = nullptr;
    wn::Image* PlayBtnImage = nullptr;
    wn::SceneObject* PlayButton = nullptr;
    float FillAmount = 0;
    bool bounce = false;
    wn::SceneObject* RodoZirerIntro = nullptr;
    wn::SceneObject* InitialTutPopup = nullptr;
    wn::Text* TutDescription = nullptr;
    wn::Text* CoinsCount = nullptr;
    std::int32_t id = 0;
    // Hides and destroys the banners of both ad networks (bound by the scene).
    std::function<void()> hideBanners;

    void onEnable() override;
    void update() override;

    void LoadLevel(const std::string& sceneName);
    void OpenLockedPopup(int x);
    void UnlockLocationbyCoin();
    void PlaySecondaryGame();
    void CloseLockedPopup();
    void CloseShop();
    void CloseInitialTut();
    // The introduction's button: closes it and starts the secondary word game.
    void IntroPlay();

    // The overlay created by the last LoadLevel, while it lives.
    wn::SceneObject* loadingOverlay() const { return overlay_.get(); }

  private:
    wn::Routine Loading();
    void activation();
    wn::Ref<wn::SceneObject> overlay_;
};
