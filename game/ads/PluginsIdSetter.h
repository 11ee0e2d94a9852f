#pragma once
// The ad ids and the start-up order of the ad layer. Created by the first
// scene, it survives scene loads; a copy a later scene brings removes itself.
//
// Every id is a setting (content/settings.json); a field the scene left empty
// is read from there when the setter is created. At start it binds the
// networks (the sandbox ones unless a test handed others in), sets the unit
// adapter up and lets the policy initialise the placement network.
#include "engine/scene/Component.h"

#include <memory>
#include <string>
#include <string_view>

class PlacementAdNetwork;
class UnitAdNetwork;
class GameSettings;

class PluginsIdSetter : public wn::Component {
  public:
    static PluginsIdSetter* Instance;

    // Setting names in content/settings.json.
    static constexpr std::string_view placementGameIDKey = "placementGameID";
    static constexpr std::string_view kPlacementGameIDKey = "kPlacementGameID";
    static constexpr std::string_view unitAppIDKey = "unitAppID";
    static constexpr std::string_view unitInterstitialIDKey = "unitInterstitialID";
    static constexpr std::string_view unitRewardedIDKey = "unitRewardedID";
    static constexpr std::string_view unitBannerKey = "unitBanner";
    static constexpr std::string_view unitTestInterstitialIDKey = "unitTestInterstitialID";
    static constexpr std::string_view unitTestRewardedIDKey = "unitTestRewardedID";
    static constexpr std::string_view unitTestBannerIDKey = "unitTestBannerID";
    static constexpr std::string_view unitTestDeviceIDKey = "unitTestDeviceID";
    static constexpr std::string_view packageURLKey = "packageURL";
    static constexpr std::string_view adServerUrlKey = "adServerUrl";

    std::string placementGameID, unitAppID, unitInterstitialID, unitRewardedID, unitBanner, kPlacementGameID,
        packageURL;
    std::string testInterstitialID, testRewardedID, testBannerID, testDeviceID;
    // Where the sandbox networks fetch their creatives (the development server by default).
    std::string adServerUrl;

    // Networks to bind instead of the sandbox ones (tests). Not owned.
    PlacementAdNetwork* placementNetwork = nullptr;
    UnitAdNetwork* unitNetwork = nullptr;

    void awake() override;
    void start() override;
    void onDestroy() override;

    // The game id the placement network is initialised with.
    std::string placementGameIdInUse() const {
        return placementGameID.empty() ? kPlacementGameID : placementGameID;
    }

    // The networks in use once started (owned ones or the handed-in ones).
    PlacementAdNetwork* placement() const { return placementNetwork; }
    UnitAdNetwork* unit() const { return unitNetwork; }

  private:
    void readSettings(const GameSettings& s);

    std::unique_ptr<PlacementAdNetwork> ownedPlacement_;
    std::unique_ptr<UnitAdNetwork> ownedUnit_;
};
