// House advertisements over the development server on a loopback port: the
// index and list fetch, rotation, the version-based picture cache, an offline
// start from the cache, every way the documents can be unusable, and the
// safety mends (JSON cache written atomically, picture caps, names from the
// index only, web links only).
#include "tests/game/shell/ShellFixture.h"

#include "engine/platform/Platform.h"
#include "engine/render/Texture.h"
#include "engine/res/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/ads/CustomAdDataHandler.h"
#include "game/ads/CustomAdPopup.h"
#include "game/ads/CustomeAdDownloader.h"
#include "game/remote/GameSettings.h"
#include "game/scenes/AdObjects.h"
#include "tests/support/EncodedPictures.h"
#include "tools/devserver/DevServer.h"

#include <chrono>
#include <cmath>
#include <fstream>
#include <limits>
#include <thread>

using wn::devserver::DevServer;
namespace fs = std::filesystem;

namespace {

// Entries are numbered from 0 in list order, so A, B and C become ads 0, 1 and 2. B is unframed
// and has version 2.5, while C has no IsFramed and an empty link. AllowCustomAd has to come first,
// because ads listed before it are not taken.
const char* kList3 = R"(<plist><dict>
<key>AllowCustomAd</key><true/>
<key>A</key><dict><key>AdVersion</key><real>1.0</real><key>IsFramed</key><true/><key>AdSSLink</key><string>{{server}}/ads/Ad0.jpg</string><key>AdAppLink</key><string>https://example.com/a</string></dict>
<key>B</key><dict><key>AdVersion</key><real>2.5</real><key>IsFramed</key><false/><key>AdSSLink</key><string>{{server}}/ads/Ad1.jpg</string><key>AdAppLink</key><string>https://example.com/b</string></dict>
<key>C</key><dict><key>AdVersion</key><real>1.0</real><key>AdSSLink</key><string>{{server}}/ads/Ad2.jpg</string><key>AdAppLink</key><string></string></dict>
</dict></plist>)";

std::string plist(const std::string& body) {
    return "<plist><dict>" + body + "</dict></plist>";
}

// Runs the real downloader, popup and cache against a local server. start() builds the ad objects,
// run() lets game time and real time pass until a condition holds, and restart() removes the
// objects so that start() can be called again in the same test. Preferences and files survive a
// restart, which is what the tests of the cache rely on.
struct HouseAdsTest : ShellFixture {
    std::unique_ptr<DevServer> server;
    fs::path dir;

    void SetUp() override {
        ShellFixture::SetUp();
        // The process id and the test name keep test processes that run side by side out of each
        // other's files.
        dir = fs::temp_directory_path() / ("wordnest-houseads-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        CustomAdDataHandler::persistantPath = dir;
        DevServer::Options o;
        o.root = engine.resources().root() / "remote";
        server = std::make_unique<DevServer>(o);
        ASSERT_TRUE(server->start());
        // The addresses are read from the server only after it has started.
        GameSettings::setOverride("houseAdIndexUrl", server->url("/ads/AdsIndex.plist"));
        GameSettings::setOverride("adServerUrl", server->baseUrl());
        // Replaces only the list. The index and the pictures come from the remote folder of the
        // resources.
        server->setDocument("/ads/AdList.plist", kList3);
    }
    void TearDown() override {
        server->stop();
        ShellFixture::TearDown();
        // The path is static and would stay set for the next test. It is cleared, and the
        // directory removed, only after the base teardown has finished.
        CustomAdDataHandler::persistantPath.clear();
        fs::remove_all(dir);
    }
    CustomeAdDownloader& start(std::function<void(CustomeAdDownloader&)> before = {}) {
        load("HouseAds", [](wn::Scene& s) { AdObjects::build(s); });
        CustomeAdDownloader& d = *CustomeAdDownloader::instance;
        // Lets a test set fields such as testing on the new downloader before run() moves time
        // past its wait.
        if (before) before(d);
        return d;
    }
    // Past the 5 s wait, then until `done` or a real-time limit.
    bool run(const std::function<bool()>& done, double wall = 5) {
        // Moves game time past the downloader's wait. The loop below is limited by the steady
        // clock instead, because the downloads take real time.
        seconds(5.1);
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(wall);
        // The condition is checked before the limit, so one that already holds succeeds at once.
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // The condition may turn true in the middle of a step, such as on a log line; two more
        // frames let the work that follows it finish.
        frames(2);
        return true;
    }
    // Forgets the ad objects as a new run would, keeping the store and the files.
    void restart() {
        for (const char* n : {"PluginsIdSetter", "AdsHandler", "UnitAdScript", "CustomeAdDownloader",
                              "SandboxAdCanvas", "HouseAdCanvas"})
            if (auto* o = engine.scenes().persistentScene().findPath(n)) o->destroy();
        // Gives the destroyed objects a frame before the next start() builds new ones under the
        // same names.
        frames(1);
    }
    CustomAdPopup& popup() { return *CustomeAdDownloader::instance->popup(); }
    void writeFile(const fs::path& f, const std::string& s) {
        fs::create_directories(f.parent_path());
        std::ofstream(f, std::ios::binary) << s;
    }
    // Gives an empty string when the file cannot be opened.
    std::string readFile(const fs::path& f) {
        std::ifstream in(f, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

TEST_F(HouseAdsTest, RotatesInListOrderFromIndexOneAndReusesPicturesOfTheSameVersion) {
    CustomeAdDownloader& d = start();
    ASSERT_TRUE(run([&] { return d.customImage.has_value(); }));
    ASSERT_TRUE(d.IsCustomAdReady());
    EXPECT_EQ(d.myCustomAdInfo.allAdsDic.size(), 3u);
    EXPECT_EQ(prefs().getInt("CurrentCustomAd"), 1);
    // The 720 x 1280 picture, reduced to the unframed holder (800 x 1320 units,
    // 200 x 330 pixels in this 270 x 480 window).
    EXPECT_EQ(d.shownPictureSize(false), (std::pair{200, 330}));
    EXPECT_EQ(d.customImage->width, 186);
    EXPECT_EQ(d.customImage->height, 330);
    EXPECT_EQ(d.mycurrentAdInfo.adStoreLink, "https://example.com/b");
    // Entry 1 is unframed; entry 2 has no IsFramed and shows framed.
    EXPECT_FALSE(popup().framedCustPopupImg->object().activeSelf());
    EXPECT_TRUE(popup().unframedCustPopupImg->object().activeSelf());
    EXPECT_TRUE(fs::exists(dir / "CustomAds/Ad1.jpg"));
    EXPECT_FLOAT_EQ(prefs().getFloat("adVersion1"), 2.5f);
    std::string order = "1";
    for (int i = 0; i < 4; ++i) {
        d.ShowCustomAd();
        EXPECT_TRUE(popup().isShowing());
        popup().CloseBtnPressed();
        d.PrepareNextCustomAd();
        ASSERT_TRUE(run([&] { return d.customImage.has_value(); }));
        ASSERT_TRUE(d.IsCustomAdReady());
        order += std::to_string(prefs().getInt("CurrentCustomAd"));
        if (prefs().getInt("CurrentCustomAd") == 2)
            EXPECT_TRUE(popup().framedCustPopupImg->object().activeSelf());
    }
    EXPECT_EQ(order, "12012");
    // Ad1 came back at the same version: from the picture cache, not fetched again.
    EXPECT_EQ(server->hits("/ads/Ad1.jpg"), 1);
    EXPECT_EQ(server->hits("/ads/Ad2.jpg"), 1);
    // Only the index names files.
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir / "CustomAds"))
        names.insert(e.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"Ad0.jpg", "Ad1.jpg", "Ad2.jpg"}));
}

// The largest picture the caps let through, as the server sends it: checked
// on the main loop, decoded on the downloader's worker and uploaded at the size
// its holder has in this window, never at its own 4096 x 4096.
void expectHugePictureDecodedOffTheLoop(HouseAdsTest& t, const char* format, bool grain) {
    const std::vector<std::uint8_t> bytes =
        wn::test::encodePicture(wn::test::bandedPicture(4096, 4096, grain), format);
    ASSERT_FALSE(bytes.empty());
    ASSERT_LE(bytes.size(), CustomAdDataHandler::maxPictureBytes);
    t.server->setDocument("/ads/Ad1.jpg", std::string(bytes.begin(), bytes.end()));
    CustomeAdDownloader& d = t.start();
    bool sawDecoding = false;
    ASSERT_TRUE(t.run(
        [&] {
            sawDecoding = sawDecoding || d.decodingPicture();
            return d.customImage.has_value();
        },
        60));
    EXPECT_TRUE(sawDecoding);
    EXPECT_NE(d.lastDecodeThread, std::thread::id());
    EXPECT_NE(d.lastDecodeThread, std::this_thread::get_id());
    ASSERT_TRUE(d.customImage->texture);
    // Entry 1 is unframed: 200 x 330 pixels here, so the square picture is 200 x 200.
    EXPECT_EQ(d.customImage->texture->width(), 200);
    EXPECT_EQ(d.customImage->texture->height(), 200);
    ASSERT_TRUE(d.IsCustomAdReady());
    EXPECT_EQ(t.popup().unframedCustPopupImg->texture(), d.customImage->texture.get());
    // The bytes are cached as they came; the next run decodes them from there.
    EXPECT_EQ(fs::file_size(t.dir / "CustomAds/Ad1.jpg"), bytes.size());
}

TEST_F(HouseAdsTest, HugeJpegIsDecodedOffTheMainLoopAtTheShownSize) {
    expectHugePictureDecodedOffTheLoop(*this, "JPG", true);
}

TEST_F(HouseAdsTest, HugePngIsDecodedOffTheMainLoopAtTheShownSize) {
    expectHugePictureDecodedOffTheLoop(*this, "PNG", false);
}

// The downloader going away (the run ends) while its worker decodes: the
// result is dropped, nothing reaches the destroyed popup, nothing leaks.
TEST_F(HouseAdsTest, ADecodeInFlightIsDroppedWhenTheDownloaderGoes) {
    const std::vector<std::uint8_t> bytes =
        wn::test::encodePicture(wn::test::bandedPicture(4096, 4096, true), "JPG");
    server->setDocument("/ads/Ad1.jpg", std::string(bytes.begin(), bytes.end()));
    CustomeAdDownloader& d = start();
    ASSERT_TRUE(run([&] { return d.decodingPicture() || d.customImage.has_value(); }, 60));
    ASSERT_FALSE(d.customImage) << "the worker answered within the frame that asked it";
    restart();
    frames(3);
    EXPECT_EQ(CustomeAdDownloader::instance, nullptr);
    EXPECT_EQ(engine.scenes().persistentScene().findPath("HouseAdCanvas"), nullptr);
}

TEST_F(HouseAdsTest, OfflineStartServesTheCachedListAndPictures) {
    CustomeAdDownloader& d = start();
    ASSERT_TRUE(run([&] { return d.customImage.has_value(); }));
    d.ShowCustomAd();
    d.PrepareNextCustomAd();
    ASSERT_TRUE(run([&] { return d.customImage.has_value(); }));
    restart();
    server->stop();
    // Ad0's version was never stored: its fetch fails and the cached file is used all the same.
    writeFile(dir / "CustomAds/Ad0.jpg", readFile(engine.resources().root() / "remote/ads/Ad0.jpg"));
    prefs().setInt("CurrentCustomAd", 3);
    wn::log::Capture cap;
    CustomeAdDownloader& again = start();
    ASSERT_TRUE(run([&] { return again.customImage.has_value(); }));
    // The server is gone: one line for it, none for each document and picture.
    EXPECT_EQ(cap.count("Network: cannot reach " + server->baseUrl()), 1) << cap.all();
    EXPECT_FALSE(cap.contains("Failed to download with error:- ")) << cap.all();
    EXPECT_EQ(again.myCustomAdInfo.allAdsDic.size(), 3u);
    EXPECT_EQ(prefs().getInt("CurrentCustomAd"), 0);
    EXPECT_TRUE(again.IsCustomAdReady());
}

// The outcomes fall into three groups. If the index cannot be fetched or read, the cached list
// serves. If the index lacks the app, or the list fails or is malformed, there are no ads but the
// cache file stays. If the list is well formed but yields no ads, the empty result is saved over
// the cache.
TEST_F(HouseAdsTest, UnusableDocumentsLeaveTheRunWithoutHouseAdsAndTheCacheAsItWas) {
    struct Case {
        const char* name;
        std::function<void(DevServer&)> breakIt;
        bool cacheUsed; // the cached list serves instead
        bool cacheKept; // the cache file is left as it was
        // Text the case must log; the loop also waits for it as the sign that the document has
        // been dealt with.
        const char* log;
    };
    const std::string ad =
        "<key>X</key><dict><key>AdSSLink</key><string>{{server}}/ads/Ad0.jpg</string></dict>";
    const Case cases[] = {
        {"index fails", [](DevServer& s) { s.addFault("/ads/AdsIndex.plist=status:500"); }, true, true,
         "Failed to download with error:- "},
        {"index is no plist", [](DevServer& s) { s.setDocument("/ads/AdsIndex.plist", "not a plist"); }, true,
         true, "not a property list"},
        {"index truncated", [](DevServer& s) { s.addFault("/ads/AdsIndex.plist=truncate"); }, true, true,
         "Failed to download"},
        {"app missing from the index",
         [](DevServer& s) { s.setDocument("/ads/AdsIndex.plist", plist("<key>25</key><string>x</string>")); },
         false, true, "is not in the ad orb list"},
        {"list fails", [](DevServer& s) { s.addFault("/ads/AdList.plist=status:404"); }, false, true,
         "Failed to download with error:- "},
        {"list oversize", [](DevServer& s) { s.addFault("/ads/AdList.plist=oversize:3000000"); }, false, true,
         "Failed to download"},
        {"allow is not a boolean",
         [&](DevServer& s) {
             s.setDocument("/ads/AdList.plist", plist("<key>AllowCustomAd</key><string>yes</string>" + ad));
         },
         false, true, "AllowCustomAd is not true or false"},
        {"an ad is not a dictionary",
         [&](DevServer& s) {
             s.setDocument("/ads/AdList.plist",
                           plist("<key>AllowCustomAd</key><true/><key>X</key><string>a</string>"));
         },
         false, true, "is not a dictionary"},
        {"a value of the wrong kind",
         [&](DevServer& s) {
             s.setDocument("/ads/AdList.plist",
                           plist("<key>AllowCustomAd</key><true/><key>X</key><dict><key>AdVersion</"
                                 "key><string>1</string></dict>"));
         },
         false, true, "wrong kind"},
        {"allow not first",
         [&](DevServer& s) {
             // The same ad and flag as in a valid list but in the other order, which gives an
             // empty result that is saved.
             s.setDocument("/ads/AdList.plist", plist(ad + "<key>AllowCustomAd</key><true/>"));
         },
         false, false, "Saved the info list"},
        {"allow false",
         [&](DevServer& s) {
             s.setDocument("/ads/AdList.plist", plist("<key>AllowCustomAd</key><false/>" + ad));
         },
         false, false, "Saved the info list"},
    };
    AdInfo cached;
    cached.allowCustomAds = true;
    // This link appears in no served document, so finding it on the downloader proves that the
    // cached list was used.
    cached.allAdsDic[0] = CustomAdInfo{0, true, "https://example.com/cached", server->url("/ads/Ad0.jpg")};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prefs().deleteAll();
        server->clearFaults();
        // Takes away the document a previous case may have set, so the index comes from the served
        // folder again.
        server->removeDocument("/ads/AdsIndex.plist");
        server->setDocument("/ads/AdList.plist", kList3);
        CustomAdDataHandler::SaveCustomAdsData(cached);
        writeFile(dir / "CustomAds/Ad0.jpg", readFile(engine.resources().root() / "remote/ads/Ad0.jpg"));
        // Taken after the save and before the downloader starts, so the comparison below is byte
        // for byte.
        const std::string before = readFile(dir / "CustomAdData.cad");
        c.breakIt(*server);
        wn::log::Capture cap;
        CustomeAdDownloader& d = start();
        run([&] { return cap.contains(c.log); });
        // Most cases never get a picture, so running into the limit is expected here and the
        // result is not checked.
        run([&] { return d.customImage.has_value(); }, 0.5);
        EXPECT_TRUE(cap.contains(c.log));
        EXPECT_EQ(d.haveCustomeAdData, c.cacheUsed);
        EXPECT_EQ(d.IsCustomAdReady(), c.cacheUsed);
        if (c.cacheUsed) EXPECT_EQ(d.mycurrentAdInfo.adStoreLink, "https://example.com/cached");
        if (c.cacheKept) {
            EXPECT_EQ(readFile(dir / "CustomAdData.cad"), before);
        } else {
            std::optional<AdInfo> now = CustomAdDataHandler::LoadCustomAdsData();
            // The cache must exist and hold no ads, which differs from having no cache at all.
            ASSERT_TRUE(now);
            EXPECT_TRUE(now->allAdsDic.empty());
        }
        restart();
    }
}

// The flag is obeyed even though the list holds three ads: the saved cache carries false and no
// entries. With testing set, the same document gives all three.
TEST_F(HouseAdsTest, AllowFalseYieldsNothingUnlessTesting) {
    server->setDocument("/ads/AdList.plist",
                        std::string(kList3).replace(std::string(kList3).find("<true/>"), 7, "<false/>"));
    CustomeAdDownloader& d = start();
    // The condition never holds, so this waits out the full time and shows that nothing arrives
    // late.
    run([] { return false; }, 0.5);
    EXPECT_FALSE(d.haveCustomeAdData);
    std::optional<AdInfo> c = CustomAdDataHandler::LoadCustomAdsData();
    ASSERT_TRUE(c);
    EXPECT_FALSE(c->allowCustomAds);
    EXPECT_TRUE(c->allAdsDic.empty());
    restart();
    CustomeAdDownloader& t = start([](CustomeAdDownloader& x) { x.testing = true; });
    ASSERT_TRUE(run([&] { return t.customImage.has_value(); }));
    EXPECT_EQ(t.myCustomAdInfo.allAdsDic.size(), 3u);
}

TEST_F(HouseAdsTest, PicturesOverTheCapsAreRefusedLikeAFailedDownload) {
    struct Case {
        const char* name;
        std::function<void(DevServer&)> breakIt;
        const char* log;
    };
    // A PNG header that claims 5000 x 10 pixels.
    std::string wide("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\x13\x88\0\0\0\x0a\x08\x06\0\0\0", 29);
    const Case cases[] = {
        {"over 2 MiB", [](DevServer& s) { s.addFault("/ads/Ad1.jpg=oversize:2097153"); }, "too large"},
        {"over 4096 wide", [&](DevServer& s) { s.setDocument("/ads/Ad1.jpg", wide); }, "over 4096 x 4096"},
        {"not a picture", [](DevServer& s) { s.setDocument("/ads/Ad1.jpg", "<html>hello</html>"); },
         "refused"},
        {"truncated", [](DevServer& s) { s.addFault("/ads/Ad1.jpg=truncate"); }, "Failed to download"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prefs().deleteAll();
        fs::remove_all(dir / "CustomAds");
        server->clearFaults();
        server->removeDocument("/ads/Ad1.jpg");
        c.breakIt(*server);
        wn::log::Capture cap;
        CustomeAdDownloader& d = start();
        // Ad 1 is skipped with one line naming it, and the rotation goes on to ad 2,
        // where this run and the next ones carry on.
        ASSERT_TRUE(run([&] { return d.customImage.has_value(); }));
        EXPECT_TRUE(cap.contains(c.log));
        EXPECT_EQ(
            cap.count("house ad 1 (" + server->url("/ads/Ad1.jpg") + ") has no usable picture; skipped"), 1);
        EXPECT_TRUE(d.IsCustomAdReady());
        EXPECT_EQ(d.mycurrentAdInfo.adSsLink, server->url("/ads/Ad2.jpg"));
        EXPECT_EQ(prefs().getInt("CurrentCustomAd"), 2);
        EXPECT_FALSE(fs::exists(dir / "CustomAds/Ad1.jpg"));
        EXPECT_FALSE(prefs().hasKey("adVersion1"));
        restart();
    }
}

// A link that is not UTF-8 cannot go into the list cache: that one entry is
// skipped, named with the list's address, and the others keep their indices.
TEST_F(HouseAdsTest, AnEntryWithALinkThatIsNotUtf8IsSkippedAndTheOthersServe) {
    std::string list = kList3;
    const std::string good = "https://example.com/b";
    list.replace(list.find(good), good.size(), "https://example.com/\xff\xfe");
    server->setDocument("/ads/AdList.plist", list);
    wn::log::Capture cap;
    CustomeAdDownloader& d = start();
    ASSERT_TRUE(run([&] { return d.customImage.has_value(); }));
    EXPECT_EQ(cap.count("house ad 1 of " + server->url("/ads/AdList.plist") +
                        " has a link that is not valid UTF-8; skipped"),
              1);
    EXPECT_EQ(d.myCustomAdInfo.allAdsDic.size(), 2u);
    EXPECT_TRUE(d.myCustomAdInfo.allAdsDic.count(0) && d.myCustomAdInfo.allAdsDic.count(2));
    // Index 1 is gone, so a fresh store starts at 2; the cache holds the two that are left.
    EXPECT_EQ(prefs().getInt("CurrentCustomAd"), 2);
    EXPECT_EQ(d.mycurrentAdInfo.adSsLink, server->url("/ads/Ad2.jpg"));
    std::optional<AdInfo> cached = CustomAdDataHandler::LoadCustomAdsData();
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->allAdsDic, d.myCustomAdInfo.allAdsDic);
    // The rotation steps over the gap: 2, then 0, then 2.
    for (int expected : {0, 2}) {
        d.ShowCustomAd();
        d.PrepareNextCustomAd();
        ASSERT_TRUE(run([&] { return d.customImage.has_value(); }));
        EXPECT_EQ(prefs().getInt("CurrentCustomAd"), expected);
    }
}

// A cached picture whose version matches but that does not decode is fetched again.
TEST_F(HouseAdsTest, ACachedPictureThatDoesNotDecodeIsFetchedAgain) {
    prefs().setFloat("adVersion1", 2.5f);
    writeFile(dir / "CustomAds/Ad1.jpg", "half a picture");
    wn::log::Capture cap;
    CustomeAdDownloader& d = start();
    ASSERT_TRUE(run([&] { return d.customImage.has_value(); }));
    EXPECT_TRUE(
        cap.contains("the cached picture of house ad 1 is missing or does not decode; fetching it again"));
    EXPECT_EQ(d.mycurrentAdInfo.adSsLink, server->url("/ads/Ad1.jpg"));
    EXPECT_EQ(readFile(dir / "CustomAds/Ad1.jpg"),
              readFile(engine.resources().root() / "remote/ads/Ad1.jpg"));
}

// A web address opens and leaves the popup up. Another scheme opens nothing, is logged and leaves
// the popup up as well. An empty link opens nothing and closes the popup.
TEST_F(HouseAdsTest, LinkControlOpensOnlyWebAddressesAndAnEmptyOneCloses) {
    CustomeAdDownloader& d = start();
    run([&] { return d.customImage.has_value(); });
    CustomAdPopup& p = popup();
    struct Case {
        const char* link;
        bool opened, stillShowing;
    };
    const Case cases[] = {{"https://example.com/b", true, true},
                          {"http://example.com/c", true, true},
                          {"javascript:alert(1)", false, true},
                          {"file:///etc/passwd", false, true},
                          {"", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        // The list of opened links grows across the cases, so each one compares with the count
        // just before its press.
        const size_t before = engine.platform().openedLinks().size();
        // Shown again for each case, because pressing with an empty link closes it.
        p.showPopupObject(true);
        p.myAdAppLink = c.link;
        wn::log::Capture cap;
        ASSERT_TRUE(p.custPopupLinkBtn->press());
        EXPECT_EQ(engine.platform().openedLinks().size(), before + (c.opened ? 1 : 0));
        EXPECT_EQ(p.isShowing(), c.stillShowing);
        if (!c.opened && c.stillShowing) EXPECT_TRUE(cap.contains("not an http or https address"));
    }
    p.showPopupObject(true);
    // Only the close button of the layout in use is active, and which one that is depends on
    // whether the ad is framed.
    ASSERT_TRUE(p.closeBtnFramed->object().activeInHierarchy() ? p.closeBtnFramed->press()
                                                               : p.cloaseBtnUnframed->press());
    EXPECT_FALSE(p.isShowing());
}

// The round trip covers a fractional version, a version of 0 and empty links, which must come back
// as they were.
TEST(CustomAdCache, RoundTripsAndTreatsAnythingElseAsMissing) {
    AdInfo r;
    r.allowCustomAds = true;
    r.allAdsDic[0] = {1.5f, false, "https://a", "http://b/p.jpg"};
    r.allAdsDic[1] = {0, true, "", ""};
    std::optional<AdInfo> back = CustomAdDataHandler::decode(CustomAdDataHandler::encode(r));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, r);
    // Among the refused are a missing ad list, the number 1 in place of true, an entry that is not
    // an object, the index -1, a version given as text and the index 0 used twice. One bad entry
    // makes the whole cache count as missing.
    const char* broken[] = {
        "",
        "{",
        "[]",
        R"({"allowCustomAds": true})",
        R"({"allowCustomAds": 1, "allAdsDic": []})",
        R"({"allowCustomAds": true, "allAdsDic": [1]})",
        R"({"allowCustomAds": true, "allAdsDic": [{"index": -1, "adVersion": 1, "isFramed": true, "adStoreLink": "", "adSsLink": ""}]})",
        R"({"allowCustomAds": true, "allAdsDic": [{"index": 0, "adVersion": "1", "isFramed": true, "adStoreLink": "", "adSsLink": ""}]})",
        R"({"allowCustomAds": true, "allAdsDic": [{"index": 0, "adVersion": 1, "isFramed": true, "adStoreLink": "", "adSsLink": ""}, {"index": 0, "adVersion": 1, "isFramed": true, "adStoreLink": "", "adSsLink": ""}]})",
        "[[[[[[[[[[]]]]]]]]]]",
        "\x00\x01\x00\x00\x00\xff\xff\xff\xff\x01\x00\x00\x00", // the old binary record format
    };
    for (const char* b : broken) {
        SCOPED_TRACE(b);
        EXPECT_FALSE(CustomAdDataHandler::decode(b));
    }
}

// The directory is not created here, so the first save has to make it. The half-written temporary
// file must be ignored when loading and be gone after the next save.
TEST(CustomAdCache, WritesThroughATemporaryFileSoAnInterruptedWriteLeavesTheOldCache) {
    fs::path dir = fs::temp_directory_path() / ("wordnest-cadcache-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    CustomAdDataHandler::persistantPath = dir;
    AdInfo a;
    a.allowCustomAds = true;
    a.allAdsDic[0] = {1, true, "https://a", "https://a.jpg"};
    CustomAdDataHandler::SaveCustomAdsData(a);
    // A crash mid-write leaves at most a half temporary file beside a whole cache.
    std::ofstream(dir / "CustomAdData.cad.tmp") << "{\"allowCustomAds\": tr";
    std::optional<AdInfo> read = CustomAdDataHandler::LoadCustomAdsData();
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, a);
    // A shorter record replaces a longer one whole (no tail of the old bytes).
    AdInfo b;
    CustomAdDataHandler::SaveCustomAdsData(b);
    EXPECT_FALSE(fs::exists(dir / "CustomAdData.cad.tmp"));
    read = CustomAdDataHandler::LoadCustomAdsData();
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, b);
    // A cache that does not decode counts as missing.
    std::ofstream(dir / "CustomAdData.cad", std::ios::trunc) << "garbage";
    // Both failures return no value, but the log tells a cache that does not decode from a file
    // that is not there.
    wn::log::Capture cap;
    EXPECT_FALSE(CustomAdDataHandler::LoadCustomAdsData());
    EXPECT_TRUE(cap.contains("treated as missing"));
    fs::remove(dir / "CustomAdData.cad");
    EXPECT_FALSE(CustomAdDataHandler::LoadCustomAdsData());
    EXPECT_TRUE(cap.contains("File not found Here: "));
    CustomAdDataHandler::persistantPath.clear();
    fs::remove_all(dir);
}

// The formats store sizes differently. PNG has the high byte first, so 01 00 is 256. GIF has the
// low byte first, so 20 00 is 32. JPEG gives the height before the width: 03 84 is 900 and 02 58
// is 600, so the result, width first, is 600 and 900.
TEST(CustomAdPicture, SizesComeFromTheHeaderBeforeAnyDecoding) {
    // The test strings contain zero bytes, so they are built with an explicit length before they
    // get here.
    auto bytes = [](std::string s) { return std::vector<std::uint8_t>(s.begin(), s.end()); };
    EXPECT_EQ(CustomAdDataHandler::pictureSize(
                  bytes(std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\x01\x00\0\0\x00\x80", 24))),
              (std::pair<int, int>{256, 128}));
    EXPECT_EQ(CustomAdDataHandler::pictureSize(bytes(std::string("GIF89a\x20\x00\x10\x00", 10))),
              (std::pair<int, int>{32, 16}));
    // JPEG: an APP0 segment, then the frame header with 900 x 600.
    EXPECT_EQ(CustomAdDataHandler::pictureSize(bytes(
                  std::string("\xff\xd8\xff\xe0\x00\x04\x00\x00\xff\xc0\x00\x11\x08\x03\x84\x02\x58", 17))),
              (std::pair<int, int>{600, 900}));
    EXPECT_FALSE(CustomAdDataHandler::pictureSize(bytes("hello")));
    // A JPEG segment length includes its own two bytes, so a length of 1 is impossible and must
    // give no size.
    EXPECT_FALSE(CustomAdDataHandler::pictureSize(bytes(std::string("\xff\xd8\xff\xe0\x00\x01", 6))));
}

} // namespace

namespace {

std::vector<std::uint8_t> gifBytes(std::initializer_list<int> b) {
    return std::vector<std::uint8_t>(b.begin(), b.end());
}

} // namespace

// A GIF's decoder allocates each frame at the frame's own size, so the size
// check must read every image descriptor, not only the logical screen.
TEST(CustomAdPicture, GifSizeIsTheLargestFrameTheDecoderWillAllocate) {
    // 35 bytes: a 16 x 16 screen holding one 65535 x 65535 frame.
    const std::vector<std::uint8_t> bomb =
        gifBytes({'G',  'I',  'F',  '8',  '9', 'a', 16, 0,    16, 0, 0,    0,    0, 0x2c, 0,    0, 0,   0,
                  0xff, 0xff, 0xff, 0xff, 0,   2,   8,  0x4c, 1,  0, 0x3b, 0x4c, 1, 0,    0x3b, 0, 0x3b});
    ASSERT_EQ(bomb.size(), 35u);
    ASSERT_EQ(CustomAdDataHandler::pictureSize(bomb), (std::pair<int, int>{65535, 65535}));
    wn::log::Capture cap;
    EXPECT_FALSE(CustomAdDataHandler::TextureToSprite(bomb, nullptr, "Ad0.jpg"));
    EXPECT_TRUE(cap.contains("65535 x 65535, over 4096 x 4096; refused"));

    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::optional<std::pair<int, int>> size;
    };
    const Case cases[] = {
        {"frame inside the screen", gifBytes({'G', 'I', 'F', '8', '7', 'a', 32, 0, 16, 0, 0, 0, 0, 0x2c,
                                              0,   0,   0,   0,   8,   0,   8,  0, 0,  2, 1, 0, 0, 0x3b}),
         std::pair{32, 16}},
        {"wide frame after a global colour table and an extension",
         gifBytes({'G', 'I', 'F', '8', '9',  'a',  16,   0, 16, 0, 0x80, 0, 0, 1,
                   2,   3,   4,   5,   6,    0x21, 0xf9, 4, 0,  0, 0,    0, 0, 0x2c,
                   0,   0,   0,   0,   0x88, 0x13, 4,    0, 0,  2, 1,    0, 0, 0x3b}),
         std::pair{5000, 16}},
        {"tall second frame behind a local colour table",
         gifBytes({'G', 'I',  'F', '8', '9', 'a', 16,   0, 16,   0,    0, 0, 0, 0x2c, 0, 0,
                   0,   0,    4,   0,   4,   0,   0x80, 1, 2,    3,    4, 5, 6, 2,    1, 0,
                   0,   0x2c, 0,   0,   0,   0,   4,    0, 0x70, 0x17, 0, 2, 1, 0,    0, 0x3b}),
         std::pair{16, 6000}},
        {"file ends inside the first frame's data: the screen and that frame",
         gifBytes({'G',  'I', 'F', '8', '9', 'a', 16, 0, 16, 0, 0, 0, 0,
                   0x2c, 0,   0,   0,   0,   20,  0,  4, 0,  0, 2, 9, 1}),
         std::pair{20, 16}},
        // The decoder skips stray bytes to the next frame; we cannot follow it, so refuse.
        {"stray byte between blocks",
         gifBytes({'G', 'I', 'F', '8', '9',  'a',  16,   0,    16, 0, 0, 0, 0, 'x', 0x2c,
                   0,   0,   0,   0,   0xff, 0xff, 0xff, 0xff, 0,  2, 1, 0, 0, 0x3b}),
         std::nullopt},
        {"not a GIF signature", gifBytes({'G', 'I', 'F', '9', '9', 'a', 16, 0, 16, 0, 0, 0, 0, 0x3b}),
         std::nullopt},
        {"zero-wide frame", gifBytes({'G', 'I', 'F', '8', '9', 'a', 0, 0, 16, 0, 0, 0, 0, 0x3b}),
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CustomAdDataHandler::pictureSize(c.bytes), c.size);
    }
}

// Only the decoder whose header was checked may run. These bytes start like a
// 272 x 272 JPEG but break off, so sniffing would hand them to another decoder
// (here the SVG one, drawing a 5000-pixel-wide picture the check never saw).
TEST(CustomAdPicture, DecodesWithTheFormatTheHeaderWasCheckedFor) {
    std::string s = "\xff\xd8\xff\xc0\x01\x11\x08\x01\x10\x01\x10\x01\x01\x11\x01";
    s += std::string(0x111 - 2 - 13, 'x');
    s += "\xff\xfe\xff\xff<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"5000\" height=\"10\"></svg>";
    const std::vector<std::uint8_t> bytes(s.begin(), s.end());
    ASSERT_EQ(CustomAdDataHandler::pictureSize(bytes), (std::pair<int, int>{272, 272}));
    std::optional<CustomAdPicture> p = CustomAdDataHandler::TextureToSprite(bytes, nullptr, "Ad0.jpg");
    EXPECT_FALSE(p) << "decoded as " << p->width << " x " << p->height;
}

// A version is kept as a 32-bit float and compared exactly: the cache takes any
// finite float back unchanged and refuses numbers a float cannot hold.
TEST(CustomAdCache, VersionsAreFiniteFloatsThatSurviveTheRoundTrip) {
    auto recordText = [](const std::string& version) {
        return R"({"allowCustomAds": true, "allAdsDic": [{"index": 0, "adVersion": )" + version +
               R"(, "isFramed": true, "adStoreLink": "", "adSsLink": ""}]})";
    };
    for (const char* bad : {"3e45", "-3e45", "3.5e38", "1e400", "-1e400", "1e-50", "null", "true"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(CustomAdDataHandler::decode(recordText(bad)));
    }
    for (float good : {0.0f, -0.0f, 1.5f, -2.25f, 123456.79f, std::numeric_limits<float>::max(),
                       -std::numeric_limits<float>::max(), std::numeric_limits<float>::denorm_min(),
                       std::numeric_limits<float>::min()}) {
        SCOPED_TRACE(good);
        AdInfo r;
        r.allowCustomAds = true;
        r.allAdsDic[0] = {good, true, "", ""};
        std::optional<AdInfo> back = CustomAdDataHandler::decode(CustomAdDataHandler::encode(r));
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, r);
        EXPECT_EQ(std::signbit(back->allAdsDic[0].adVersion), std::signbit(good));
    }
}

// SDL_image's GIF decoder writes past its own buffer on crafted LZW data, and
// a house-ad picture is whatever a server or the picture cache hands over: a
// GIF, however well formed, is refused before any decoder sees it.
TEST(CustomAdPicture, GifPicturesAreRefusedBeforeDecoding) {
    // A whole, well-formed 1 x 1 GIF.
    const std::vector<std::uint8_t> gif =
        gifBytes({'G',  'I',  'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0,    0, 0, 0xff, 0xff,
                  0xff, 0x2c, 0,   0,   0,   0,   1, 0, 1, 0, 0,    2, 2, 0x44, 1, 0, 0x3b});
    ASSERT_EQ(CustomAdDataHandler::pictureSize(gif), (std::pair<int, int>{1, 1}));
    wn::log::Capture cap;
    std::optional<CustomAdPicture> p = CustomAdDataHandler::TextureToSprite(gif, nullptr, "Ad0.jpg");
    EXPECT_FALSE(p) << "decoded as " << p->width << " x " << p->height;
    EXPECT_TRUE(cap.contains("picture Ad0.jpg is a GIF; refused")) << cap.all();
}
