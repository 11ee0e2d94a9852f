#pragma once
// House advertisements: fetches the index and this app's list once per run
// (5 s after start, beside play), keeps the list in the cache file, and
// prepares one advertisement at a time: its picture downloaded, or taken from
// the picture cache when its version has not changed. The policy asks whether
// one is ready, shows it and asks for the next. Offline, the cached list and
// pictures serve.
//
// One live instance survives scene loads; a copy a later scene brings removes
// itself. The popup (CustomAdPopup) sits on the same object.
//
// Pictures are checked on the main loop (size, header, pixel budget), decoded
// on the downloader's picture worker at the size the popup shows them at the
// current window size, and only uploaded on the main loop; an advertisement is
// ready once its texture is. A request that a newer one replaces (or a
// downloader that goes away) drops its decode's result.
#include "engine/render/PictureDecoder.h"
#include "engine/scene/Component.h"
#include "game/ads/CustomAdInfo.h"
#include "game/ads/HouseAdSource.h"
#include "game/remote/PlistReader.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

class CustomAdPopup;

class CustomeAdDownloader : public wn::Component, public HouseAdSource {
  public:
    static CustomeAdDownloader* instance;

    static constexpr std::string_view indexUrlKey = "houseAdIndexUrl";
    static constexpr std::string_view defaultPictureUrlKey = "houseAdDefaultPictureUrl";
    static constexpr std::string_view defaultLinkUrlKey = "houseAdDefaultLinkUrl";
    static constexpr std::string_view allowKey = "AllowCustomAd";

    bool haveCustomeAdData = false;
    // Settings; left empty they are read from content/settings.json.
    std::string adsOrbLink;
    std::string defaultAdsOrbLink;
    std::string defaultPictureUrl;
    std::string defaultLinkUrl;
    std::string adOrbNumber;
    AdInfo myCustomAdInfo;
    bool testing = false;
    CustomAdInfo mycurrentAdInfo;
    PlistReader adsOrbList;
    PlistReader adsInfoList;
    // Where this app's list came from, to name it in diagnostics.
    std::string listAddress;
    std::optional<CustomAdPicture> customImage;
    // Real seconds before the index fetch (tests shorten it).
    double indexDelaySeconds = 5;
    // The thread that decoded the last picture (diagnostics: never the main loop's).
    std::thread::id lastDecodeThread;

    void awake() override;
    void onDestroy() override;

    // HouseAdSource.
    bool IsCustomAdReady() override;
    void ShowCustomAd() override;
    void PrepareNextCustomAd() override;

    wn::Routine StartRequest();
    void LoadSavedData();
    // Loads the cached picture of that name into customImage (empty when missing or unusable).
    wn::Routine LoadSavedImage(std::string fileName);

    wn::Routine GetAdsOrbList(std::string address);
    wn::Routine GetInfoPlistData();
    // Fills the list from adsInfoList; false (and nothing changed) when the
    // document has a value of the wrong kind.
    bool AssignCustomAdData();
    void RequestCustomeAd();
    wn::Routine PrepareAd(std::int32_t index);
    // The first list index at or after k, wrapping to the first; nullopt for an empty list.
    std::optional<std::int32_t> adAtOrAfter(std::int32_t k) const;
    wn::Routine DownloadAdImage(int index, std::string fileName, std::string address);

    // Checks the bytes, decodes them on the picture worker to fit the popup's
    // picture holder and uploads the result into *out (left empty on failure).
    wn::Routine DecodePicture(std::vector<std::uint8_t> bytes, std::string name,
                              std::optional<CustomAdPicture>* out);
    // The pixels of the popup's framed or unframed picture holder at the current
    // window size; {0, 0} (no limit) without a popup.
    std::pair<int, int> shownPictureSize(bool framed) const;
    // Whether a picture is on the worker now.
    bool decodingPicture() const { return *decodesInFlight_ > 0; }

    CustomAdPopup* popup() const;

  private:
    wn::PictureDecoder& pictureDecoder();
    std::unique_ptr<wn::PictureDecoder> pictureDecoder_; // made on the first picture
    // Shared with the decoding routines, which may outlive this object's fields.
    std::shared_ptr<int> decodesInFlight_ = std::make_shared<int>(0);
};
