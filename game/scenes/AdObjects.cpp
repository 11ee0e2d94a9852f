#include "game/scenes/AdObjects.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsHandler.h"
#include "game/ads/BannerState.h"
#include "game/ads/CustomAdPopup.h"
#include "game/ads/CustomeAdDownloader.h"
#include "game/ads/PluginsIdSetter.h"
#include "game/ads/SandboxAdOverlay.h"
#include "game/ads/UnitAdScript.h"
#include "game/scenes/UiKit.h"

using namespace wn;
using namespace UiKit;

namespace {

// Over every screen: the sandbox's banner, then the house ads over it (a
// full-screen advertisement hides the banner), then the sandbox's own
// full-screen advertisements over both.
constexpr int sandboxBannerSortingOrder = 850;
// Over every screen; the sandbox's own overlay goes over the house ads.
constexpr int houseAdSortingOrder = 900;
constexpr int sandboxSortingOrder = 1000;

void houseAdPopup(Scene& scene, CustomAdPopup& popup) {
    SceneObject& root = canvas(scene, "HouseAdCanvas", houseAdSortingOrder);
    // It lives as long as the downloader that shows it.
    if (scene.context().scenes) scene.context().scenes->dontDestroyOnLoad(root);
    SceneObject& p = fill(root, "CustomAdPopup");
    p.addComponent<Image>().color = Palette::dim; // takes every tap meant for the screen below

    // The picture sits between the screen's top bar and the caption and link
    // under it; on the shortest canvas (1920 high) its top stays below the
    // heads-up bar's titles and counters.
    // Framed: the picture in a cream frame with a soft shadow.
    SceneObject& framed = rect(p, "Framed", {0, 90}, {860, 1290});
    Image& fi = framed.addComponent<Image>();
    fi.shape = Image::Shape::RoundedRect;
    fi.cornerRadius = 36;
    fi.border = Image::Border{Palette::cream, 22};
    fi.shadow = Image::Shadow{};
    Button& closeF = button(framed, "CloseButton", "Close", {-130, -70}, {220, 96}, Palette::coral,
                            Palette::coralDark, {}, {1, 1});
    // Unframed: the picture edge to edge.
    SceneObject& unframed = rect(p, "Unframed", {0, 90}, {800, 1320});
    unframed.addComponent<Image>();
    Button& closeU = button(unframed, "CloseButton", "Close", {-130, -70}, {220, 96}, Palette::coral,
                            Palette::coralDark, {}, {1, 1});
    Button& link =
        button(p, "LinkButton", "Get the app", {0, -730}, {520, 130}, Palette::teal, Palette::tealDark, {});
    label(rect(p, "Caption", {0, -615}, {800, 70}), "From the makers of Wordnest", 42, Palette::cream);

    popup.framedCustPopupImg = &fi;
    popup.unframedCustPopupImg = unframed.getComponent<Image>();
    popup.custAdPopup = p.ref();
    popup.custPopupLinkBtn = &link;
    popup.closeBtnFramed = &closeF;
    popup.cloaseBtnUnframed = &closeU;
    p.setActive(false);
}

void sandboxOverlay(Scene& scene) {
    SceneObject& root = canvas(scene, "SandboxAdCanvas", sandboxSortingOrder);
    SandboxAdOverlay& o = root.addComponent<SandboxAdOverlay>();

    // The banner on a canvas of its own, under the house ads.
    SceneObject& bannerRoot = canvas(scene, "SandboxBannerCanvas", sandboxBannerSortingOrder);
    if (scene.context().scenes) scene.context().scenes->dontDestroyOnLoad(bannerRoot);
    SceneObject& banner = rect(bannerRoot, "Banner", {0, BannerState::stripHeight / 2},
                               {1080, BannerState::stripHeight}, {0.5f, 0});
    Image& bannerBg = panel(banner, Color::rgb(0x3b7dd8), Color::rgb(0x20457a), 0, false);
    bannerBg.raycastTarget = true;
    Text& bannerText = label(fill(banner, "Text"), "", 48, Palette::white);

    SceneObject& ad = fill(root, "TestAd");
    Image& bg = panel(ad, Color::rgb(0x3b7dd8), Color::rgb(0x20457a), 0, false);
    bg.raycastTarget = true; // a full-screen ad takes every tap
    SceneObject& badge = rect(ad, "Badge", {170, -100}, {260, 96}, {0, 1});
    panel(badge, Palette::gold, Color::rgb(0xe8a326), 48, false).raycastTarget = false;
    Text& badgeText = label(badge, "Test ad", 52, Palette::ink);
    Text& source = label(rect(ad, "Source", {0, -220}, {960, 70}, {0.5f, 1}), "", 36, Palette::cream);
    Text& headline = label(rect(ad, "Headline", {0, 220}, {940, 320}), "", 92, Palette::white,
                           TextAnchor::MiddleCenter, "lobster");
    headline.wrap = true;
    Text& body = label(rect(ad, "Body", {0, -70}, {900, 220}), "", 48, Palette::cream);
    body.wrap = true;
    SceneObject& cd = rect(ad, "Countdown", {-130, -100}, {150, 150}, {1, 1});
    Image& disc = panel(cd, Color::rgb(0x000000, 0.35f), Color::rgb(0x000000, 0.35f), 75, false);
    disc.shape = Image::Shape::Circle;
    disc.raycastTarget = false;
    Text& countdown = label(cd, "", 72, Palette::white);
    Button& skip = button(ad, "SkipButton", "Skip", {0, 260}, {380, 130}, Palette::coral, Palette::coralDark,
                          {}, {0.5f, 0});
    Button& close = button(ad, "CloseButton", "Close", {0, 260}, {380, 130}, Palette::teal, Palette::tealDark,
                           {}, {0.5f, 0});

    o.adPanel = ad.ref();
    o.adBackground = &bg;
    o.badgeText = &badgeText;
    o.sourceText = &source;
    o.headlineText = &headline;
    o.bodyText = &body;
    o.countdownText = &countdown;
    o.closeButton = &close;
    o.skipButton = &skip;
    o.bannerPanel = banner.ref();
    o.bannerBackground = &bannerBg;
    o.bannerText = &bannerText;
}

} // namespace

namespace AdObjects {

void build(Scene& scene) {
    // A living AdsHandler means an earlier scene has already built the whole layer, so one test
    // covers all the objects below.
    if (AdsHandler::Instance) return;
    scene.createObject("AdsHandler").addComponent<AdsHandler>();
    scene.createObject("UnitAdScript").addComponent<UnitAdScript>();
    SceneObject& house = scene.createObject("CustomeAdDownloader");
    // The popup is added and wired before the downloader joins the same object, so the downloader
    // can find it complete from its first moment.
    houseAdPopup(scene, house.addComponent<CustomAdPopup>());
    house.addComponent<CustomeAdDownloader>();
    sandboxOverlay(scene);
    // Last, because it starts the others and needs them in place.
    scene.createObject("PluginsIdSetter").addComponent<PluginsIdSetter>();
}

} // namespace AdObjects
