/*
 * Turns a remote index into one prepared house advertisement at a time. GetAdsOrbList and
 * GetInfoPlistData end in myCustomAdInfo, filled from the network or the list cache, and
 * haveCustomeAdData releases the routines waiting in StartRequest. RequestCustomeAd then picks a
 * position and PrepareAd fills mycurrentAdInfo and customImage, which IsCustomAdReady hands to the
 * popup before ShowCustomAd makes it visible. The position is kept in the CurrentCustomAd
 * preference, so the rotation continues across runs. The network and decoding steps are
 * coroutines, so members can change at each co_await.
 */
#include "game/ads/CustomeAdDownloader.h"

#include "engine/net/HttpClient.h"
#include "engine/platform/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Utf8.h"
#include "engine/res/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/ads/CustomAdDataHandler.h"
#include "game/ads/CustomAdPopup.h"
#include "game/core/Keys.h"
#include "game/core/SharedPreferences.h"
#include "game/remote/GameSettings.h"

#include <cmath>

CustomeAdDownloader* CustomeAdDownloader::instance = nullptr;

// A second copy destroys its own object and returns before it loads settings or starts a routine,
// so only the surviving instance fetches the list.
void CustomeAdDownloader::awake() {
    if (instance && instance != this) {
        object().destroy();
        return;
    }
    instance = this;
    if (context().scenes) context().scenes->dontDestroyOnLoad(object());
    // Settings fill only the fields that are still empty, so a value assigned before awake wins
    // over the settings file.
    if (context().resources) {
        GameSettings s = GameSettings::load(*context().resources);
        if (defaultAdsOrbLink.empty())
            defaultAdsOrbLink = s.getAddress(indexUrlKey, "house ads come from the cached list only");
        if (defaultPictureUrl.empty())
            defaultPictureUrl =
                s.getAddress(defaultPictureUrlKey, "a house ad without its own picture address shows none");
        if (defaultLinkUrl.empty())
            defaultLinkUrl = s.getAddress(defaultLinkUrlKey,
                                          "a house ad without its own link closes when its link is tapped");
    }
    // The key GetInfoPlistData looks up in the index; assigning it here replaces any value set
    // before awake.
    adOrbNumber = "26";
    const std::string address = adsOrbLink.empty() ? defaultAdsOrbLink : adsOrbLink;
    // Both routines run side by side and their order does not matter: StartRequest waits on
    // haveCustomeAdData, which the list routine sets.
    startRoutine(GetAdsOrbList(address), "GetAdsOrbList");
    startRoutine(StartRequest(), "StartRequest");
}

void CustomeAdDownloader::onDestroy() {
    // A duplicate is destroyed while the first instance lives on, so the pointer is cleared only
    // by the object it refers to.
    if (instance == this) instance = nullptr;
}

CustomAdPopup* CustomeAdDownloader::popup() const {
    return getComponent<CustomAdPopup>();
}

// Not a pure query: when a picture is prepared, this also loads it and its links into the popup.
// ShowCustomAd only switches the popup on, so it relies on this call having come first.
bool CustomeAdDownloader::IsCustomAdReady() {
    if (!customImage) return false;
    if (CustomAdPopup* p = popup()) p->SetAdPopup(mycurrentAdInfo, *customImage);
    return true;
}

void CustomeAdDownloader::ShowCustomAd() {
    if (CustomAdPopup* p = popup()) p->showPopupObject(true);
    wn::PreferenceStore& prefs = *context().prefs;
    // Only moves the stored position on by one; it may now lie past the end of the list or in a
    // gap, which RequestCustomeAd resolves. customImage stays set until that next request.
    prefs.setInt(SharedPreferences::CurrentCustomAd, prefs.getInt(SharedPreferences::CurrentCustomAd, 1) + 1);
}

void CustomeAdDownloader::PrepareNextCustomAd() {
    startRoutine(StartRequest());
}

// Waits without a time limit, so with no list the routine simply stays suspended. A request made
// before the list arrives is served once it does.
wn::Routine CustomeAdDownloader::StartRequest() {
    co_await wn::waitUntil([this] { return haveCustomeAdData; });
    RequestCustomeAd();
}

void CustomeAdDownloader::LoadSavedData() {
    if (std::optional<AdInfo> r = CustomAdDataHandler::LoadCustomAdsData()) {
        myCustomAdInfo = std::move(*r);
        // Set even when the cached record holds no entries; RequestCustomeAd copes with an empty
        // list by preparing nothing.
        haveCustomeAdData = true;
    }
}

wn::Routine CustomeAdDownloader::LoadSavedImage(std::string fileName) {
    // Cleared first, so every early exit leaves customImage empty, which is how PrepareAd
    // recognises failure.
    customImage.reset();
    const std::string path = std::string(CustomAdDataHandler::pictureFolder) + "/" + fileName;
    std::optional<std::vector<std::uint8_t>> bytes = CustomAdDataHandler::ReadImage(path);
    if (!bytes) co_return;
    std::optional<CustomAdPicture> picture;
    co_await DecodePicture(std::move(*bytes), path, &picture);
    customImage = std::move(picture);
}

wn::PictureDecoder& CustomeAdDownloader::pictureDecoder() {
    if (!pictureDecoder_) pictureDecoder_ = std::make_unique<wn::PictureDecoder>();
    return *pictureDecoder_;
}

std::pair<int, int> CustomeAdDownloader::shownPictureSize(bool framed) const {
    CustomAdPopup* p = popup();
    wn::Image* holder = p ? (framed ? p->framedCustPopupImg : p->unframedCustPopupImg) : nullptr;
    wn::RectTransform* rt = holder ? holder->rectTransform() : nullptr;
    wn::Canvas* canvas = holder ? holder->object().getComponentInParent<wn::Canvas>() : nullptr;
    // No limit is imposed when the holder or its canvas cannot be found; the picture then decodes
    // at its own size.
    if (!rt || !canvas) return {0, 0};
    // The scale the canvas has at this window size, worked out here rather than
    // read from its last layout pass, which may not have run at this size yet.
    const wn::Vec2 screen{float(context().screenWidth), float(context().screenHeight)};
    const float scale = canvas->scaleMode == wn::Canvas::ScaleMode::ConstantPixelSize
                            ? canvas->constantScaleFactor
                            : wn::Canvas::scaleFor(screen, canvas->referenceResolution);
    const wn::Rect r = rt->worldRect();
    // Whole pixels, rounded down: the picture is never larger than its holder.
    const int w = int(std::floor(r.w * scale + 1e-3f));
    const int h = int(std::floor(r.h * scale + 1e-3f));
    if (w <= 0 || h <= 0) return {0, 0};
    return {w, h};
}

// `out` must stay valid until this routine finishes or is stopped; both callers pass a local of
// the coroutine that awaits it. mycurrentAdInfo must already describe this picture, because its
// isFramed selects the holder that sets the decode size.
wn::Routine CustomeAdDownloader::DecodePicture(std::vector<std::uint8_t> bytes, std::string name,
                                               std::optional<CustomAdPicture>* out) {
    out->reset();
    // Runs before the bytes are moved to the worker, and supplies the format name the decoder is
    // told to use.
    std::optional<CustomAdDataHandler::PictureHeader> header = CustomAdDataHandler::checkPicture(bytes, name);
    if (!header) co_return;
    const auto [w, h] = shownPictureSize(mycurrentAdInfo.isFramed);
    wn::PictureDecoder::Pending pending =
        pictureDecoder().submit(std::move(bytes), std::string(header->format),
                                CustomAdDataHandler::decodeLimits(w, h), context().frames.crossThreadWake());
    // Stopping this routine destroys `pending`, which drops the worker's result.
    struct InFlight {
        // Holds its own reference to the counter, so the destructor can still decrement it when
        // the routine is torn down after the component's fields are gone. Being a destructor, it
        // covers normal return, failure and a stopped routine alike.
        std::shared_ptr<int> count;
        explicit InFlight(std::shared_ptr<int> c) : count(std::move(c)) { ++*count; }
        ~InFlight() { --*count; }
    } inFlight(decodesInFlight_);
    co_await wn::waitUntil([&pending] { return pending.ready(); });
    wn::PictureDecoder::Result r = pending.take();
    lastDecodeThread = r.decodedOn;
    if (!r.image) {
        wn::log::warning("CustomeAdDownloader: picture " + name + " does not decode: " + r.error);
        co_return;
    }
    *out = CustomAdDataHandler::pictureFromPixels(*r.image, context().textures, name);
}

namespace {
// The links go into the list cache's JSON, which holds only valid UTF-8.
bool isUtf8(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        const size_t start = i;
        // The decoder returns the replacement character for malformed input, but the text may also
        // contain that character legitimately. Comparing the consumed bytes with its real
        // encoding, EF BF BD, tells the two apart.
        if (wn::Utf8::next(text, i) == wn::Utf8::kReplacement &&
            text.substr(start, i - start) != "\xef\xbf\xbd")
            return false;
    }
    return true;
}
std::shared_ptr<wn::HttpRequest> fetch(wn::EngineContext& ctx, const std::string& url, double timeout,
                                       std::size_t maxBytes) {
    if (!ctx.http) return nullptr;
    wn::HttpOptions o;
    // Connecting gets at most 5 seconds of the total: a 10 second request allows 5 to connect, a 3
    // second one allows 3.
    o.connectTimeout = std::min(timeout, 5.0);
    o.totalTimeout = timeout;
    o.maxBytes = maxBytes;
    return ctx.http->get(url, o);
}
std::string why(const std::shared_ptr<wn::HttpRequest>& r) {
    return r ? r->error() : "no HTTP client";
}
// An unreachable host is said once by the HTTP client for the whole run.
bool worthALine(const std::shared_ptr<wn::HttpRequest>& r) {
    return !r || !r->unreachable();
}
} // namespace

// Any failure to obtain the index falls back to the cached list. Once the index has parsed,
// GetInfoPlistData takes over and its failures do not load the cache.
wn::Routine CustomeAdDownloader::GetAdsOrbList(std::string address) {
    co_await wn::waitRealSeconds(indexDelaySeconds);
    // No address: the settings reader has said why; the cached list is all there is.
    if (address.empty()) {
        LoadSavedData();
        co_return;
    }
    auto req = fetch(context(), address, 5, 1 << 20);
    co_await wn::waitFor(req);
    if (!req || !req->ok()) {
        if (worthALine(req)) wn::log::info("Failed to download with error:- " + why(req));
        LoadSavedData();
        co_return;
    }
    if (!adsOrbList.Load(req->text())) {
        wn::log::info("Failed to download with error:- the house-ad index is not a property list: " +
                      adsOrbList.error());
        LoadSavedData();
        co_return;
    }
    co_await GetInfoPlistData();
}

wn::Routine CustomeAdDownloader::GetInfoPlistData() {
    const PlistValue* entry = adsOrbList.find(adOrbNumber);
    // Covers both a missing key and an entry that is not a string; haveCustomeAdData is left as it
    // was.
    if (!entry || !entry->asString()) {
        wn::log::info("CustomeAdDownloader: orb number " + adOrbNumber + " is not in the ad orb list");
        co_return;
    }
    listAddress = *entry->asString();
    auto req = fetch(context(), listAddress, 10, 1 << 20);
    co_await wn::waitFor(req);
    if (!req || !req->ok()) {
        if (worthALine(req)) wn::log::info("Failed to download with error:- " + why(req));
        co_return;
    }
    if (!adsInfoList.Load(req->text())) {
        wn::log::info("CustomeAdDownloader: the house-ad list is not a property list (" +
                      adsInfoList.error() + "); no house ads this run");
        co_return;
    }
    AssignCustomAdData();
}

// Builds the list in a local record and assigns it only at the end, so a return of false leaves
// the current list, the cache file and haveCustomeAdData untouched.
bool CustomeAdDownloader::AssignCustomAdData() {
    AdInfo next;
    const auto& keys = adsInfoList.keys();
    for (std::size_t p = 0; p < keys.size(); ++p) {
        const PlistValue& v = *adsInfoList.find(keys[p]);
        if (keys[p] == allowKey) {
            if (!v.asBoolean()) {
                wn::log::warning(
                    "CustomeAdDownloader: AllowCustomAd is not true or false; no house ads this run");
                return false;
            }
            // The testing flag switches the list on even when the document says false.
            next.allowCustomAds = *v.asBoolean() || testing;
        }
        // The flag starts out false, so entries are read only if the allow key comes first;
        // otherwise the loop stops here with an empty list.
        if (!next.allowCustomAds) break;
        if (p == 0) continue;
        if (!v.asDict()) {
            wn::log::warning("CustomeAdDownloader: house ad \"" + keys[p] +
                             "\" is not a dictionary; no house ads this run");
            return false;
        }
        if (next.allAdsDic.size() >= CustomAdDataHandler::maxAds) break;
        CustomAdInfo ad;
        ad.adSsLink = defaultPictureUrl;
        ad.adStoreLink = defaultLinkUrl;
        const PlistReader& d = *v.asDict();
        const PlistValue* ver = d.find("AdVersion");
        const PlistValue* framed = d.find("IsFramed");
        const PlistValue* ss = d.find("AdSSLink");
        const PlistValue* link = d.find("AdAppLink");
        // A missing member is fine and keeps its default; one that is present with the wrong type
        // rejects the whole document, not just this entry.
        if ((ver && !ver->asReal()) || (framed && !framed->asBoolean()) || (ss && !ss->asString()) ||
            (link && !link->asString())) {
            wn::log::warning("CustomeAdDownloader: house ad \"" + keys[p] +
                             "\" has a value of the wrong kind; no house ads this run");
            return false;
        }
        if (ver) ad.adVersion = *ver->asReal();
        if (framed) ad.isFramed = *framed->asBoolean();
        if (ss) ad.adSsLink = *ss->asString();
        if (link) ad.adStoreLink = *link->asString();
        if (!isUtf8(ad.adSsLink) || !isUtf8(ad.adStoreLink)) {
            wn::log::warning("CustomeAdDownloader: house ad " + std::to_string(p - 1) + " of " + listAddress +
                             " has a link that is not valid UTF-8; skipped");
            // The index comes from the key's position, so skipping leaves a gap: with keys
            // AllowCustomAd, A, B, C and a bad B, the list holds 0 for A and 2 for C.
            continue;
        }
        next.allAdsDic[std::int32_t(p - 1)] = std::move(ad);
    }
    myCustomAdInfo = std::move(next);
    // Also reached when advertisements are switched off, in which case the empty record replaces
    // the cached list and later offline runs show none either.
    CustomAdDataHandler::SaveCustomAdsData(myCustomAdInfo);
    haveCustomeAdData = !myCustomAdInfo.allAdsDic.empty();
    return true;
}

std::optional<std::int32_t> CustomeAdDownloader::adAtOrAfter(std::int32_t k) const {
    if (myCustomAdInfo.allAdsDic.empty()) return std::nullopt;
    // With entries 0, 1 and 3, a k of 2 gives 3, a k of 4 wraps to 0, and a negative k counts as
    // 0.
    auto it = myCustomAdInfo.allAdsDic.lower_bound(std::max(k, 0));
    return it == myCustomAdInfo.allAdsDic.end() ? myCustomAdInfo.allAdsDic.begin()->first : it->first;
}

// Indices keep their list positions (they name the cached pictures and their
// versions), so a skipped entry leaves a gap that the rotation steps over.
void CustomeAdDownloader::RequestCustomeAd() {
    wn::PreferenceStore& prefs = *context().prefs;
    const std::int32_t k = prefs.getInt(SharedPreferences::CurrentCustomAd, 1);
    if (!haveCustomeAdData) return;
    customImage.reset();
    const std::optional<std::int32_t> at = adAtOrAfter(k);
    // Stores the resolved position, so the later increment starts from a real entry: a stored 5
    // with entries 0 to 2 becomes 0, and showing it makes 1.
    prefs.setInt(SharedPreferences::CurrentCustomAd, at.value_or(0));
    // The last request decides what is prepared.
    stopRoutine("PrepareAd");
    if (at) startRoutine(PrepareAd(*at), "PrepareAd");
}

// Prepares entry k, or, when it has no usable picture, the next entry with one:
// a bad entry is skipped with one line naming it, at most once round the list,
// and the rotation (also of later runs) goes on past it.
wn::Routine CustomeAdDownloader::PrepareAd(std::int32_t k) {
    wn::PreferenceStore& prefs = *context().prefs;
    // The count of tries is the list size, so a list without one usable picture ends the loop
    // instead of circling forever.
    for (std::size_t tries = myCustomAdInfo.allAdsDic.size(); tries > 0; --tries) {
        mycurrentAdInfo = myCustomAdInfo.allAdsDic.at(k);
        const std::string file = CustomAdDataHandler::pictureName(k);
        // An unset preference reads as 0, which equals the default adVersion. Such an entry tries
        // the cache first even if it was never fetched, finds nothing and goes on to the download.
        if (mycurrentAdInfo.adVersion == prefs.getFloat(Keys::adVersion(k), 0.0f)) {
            co_await LoadSavedImage(file);
            if (customImage) co_return;
            wn::log::info("CustomeAdDownloader: the cached picture of house ad " + std::to_string(k) +
                          " is missing or does not decode; fetching it again");
        }
        // Copied because the address is still needed for the log line after the wait, when the
        // member may have changed.
        const std::string address = mycurrentAdInfo.adSsLink;
        co_await DownloadAdImage(k, file, address);
        if (customImage) co_return;
        wn::log::warning("CustomeAdDownloader: house ad " + std::to_string(k) + " (" + address +
                         ") has no usable picture; skipped");
        k = *adAtOrAfter(k + 1);
        // Stored at each step, so a later run starts at the entry after the bad one instead of
        // trying that one again first.
        prefs.setInt(SharedPreferences::CurrentCustomAd, k);
    }
}

wn::Routine CustomeAdDownloader::DownloadAdImage(int index, std::string fileName, std::string address) {
    auto req = fetch(context(), address, 5, CustomAdDataHandler::maxPictureBytes);
    co_await wn::waitFor(req);
    std::optional<CustomAdPicture> pic;
    if (req && req->ok()) {
        const auto bytes = req->bytes();
        co_await DecodePicture(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), fileName, &pic);
    }
    if (!pic) {
        if (worthALine(req))
            wn::log::info("Failed to download with error:- " +
                          (req && req->ok() ? std::string("not a usable picture") : why(req)));
        // An outdated cached picture is better than none. The stored version is not updated on
        // this path, so a changed entry is downloaded again next time.
        co_await LoadSavedImage(fileName);
        co_return;
    }
    // The downloaded bytes are stored, not the reduced pixels, so a later load can decode them for
    // a different window size. Only bytes that have just decoded get this far, so a bad download
    // never replaces a good cached picture.
    CustomAdDataHandler::SaveImage(std::string(CustomAdDataHandler::pictureFolder) + "/" + fileName,
                                   req->bytes());
    customImage = std::move(pic);
    // The version is recorded only after a successful decode, and find writes nothing if the list
    // no longer has this entry.
    const auto it = myCustomAdInfo.allAdsDic.find(index);
    if (it != myCustomAdInfo.allAdsDic.end())
        context().prefs->setFloat(Keys::adVersion(index), it->second.adVersion);
}
