// A house-ad picture of the largest size the caps allow arrives in the middle
// of a word level: the level goes on taking the player's words, through the
// real pointer path, while the downloader's worker decodes it.
#include "tests/game/play/PlayFixture.h"

#include "game/ads/CustomAdDataHandler.h"
#include "game/ads/CustomeAdDownloader.h"
#include "game/remote/GameSettings.h"
#include "tests/support/EncodedPictures.h"
#include "tools/devserver/DevServer.h"

#include <chrono>
#include <thread>

namespace fs = std::filesystem;
using wn::devserver::DevServer;

namespace {

const char* kList = R"(<plist><dict>
<key>AllowCustomAd</key><true/>
<key>A</key><dict><key>AdVersion</key><real>1.0</real><key>AdSSLink</key><string>{{server}}/ads/Ad0.jpg</string></dict>
<key>B</key><dict><key>AdVersion</key><real>1.0</real><key>AdSSLink</key><string>{{server}}/ads/Huge.jpg</string></dict>
</dict></plist>)";

struct HouseAdDuringLevelTest : PlayFixture {
    std::unique_ptr<DevServer> server;
    fs::path dir;

    void SetUp() override {
        PlayFixture::SetUp();
        if (HasFatalFailure()) return;
        dir = fs::temp_directory_path() / ("wordnest-housead-level-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        CustomAdDataHandler::persistantPath = dir;
        DevServer::Options o;
        o.root = fs::path(WORDNEST_SOURCE_DIR) / "content" / "remote";
        server = std::make_unique<DevServer>(o);
        ASSERT_TRUE(server->start());
        GameSettings::setOverride("houseAdIndexUrl", server->url("/ads/AdsIndex.plist"));
        GameSettings::setOverride("adServerUrl", server->baseUrl());
        server->setDocument("/ads/AdList.plist", kList);
        const std::vector<std::uint8_t> huge =
            wn::test::encodePicture(wn::test::bandedPicture(4096, 4096, true), "JPG");
        ASSERT_LE(huge.size(), CustomAdDataHandler::maxPictureBytes);
        server->setDocument("/ads/Huge.jpg", std::string(huge.begin(), huge.end()));
    }
    void TearDown() override {
        if (server) server->stop();
        PlayFixture::TearDown();
        CustomAdDataHandler::persistantPath.clear();
        fs::remove_all(dir);
    }
    // Frames until `done`, with real time between them for the server and the worker.
    bool until(const std::function<bool()>& done) {
        for (int i = 0; i < 20000 && !done(); ++i) {
            frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
};

TEST_F(HouseAdDuringLevelTest, WordsAreJudgedWhileAHugePictureDecodes) {
    open(0);
    CustomeAdDownloader* d = CustomeAdDownloader::instance;
    ASSERT_NE(d, nullptr);
    seconds(5.1); // the index fetch waits 5 s after start
    ASSERT_TRUE(until([&] { return d->decodingPicture() || d->customImage.has_value(); }));
    // The picture is on the worker; the frame that handed it over did not wait for it.
    ASSERT_TRUE(d->decodingPicture());
    ASSERT_FALSE(d->customImage);

    // A word begun while it decodes, held across the frames it may finish in.
    press(lettersFor("ate"));
    release();
    EXPECT_EQ(stripState(), "CorrectWord");
    frames(30);
    spell("eat");
    EXPECT_EQ(stripState(), "CorrectWord");

    ASSERT_TRUE(until([&] { return d->customImage.has_value(); }));
    EXPECT_NE(d->lastDecodeThread, std::this_thread::get_id());
    // Entry 1 has no IsFramed and shows framed: 860 x 1290 units, at a quarter
    // scale in this 270 x 480 window.
    EXPECT_EQ(d->shownPictureSize(true), (std::pair{215, 322}));
    EXPECT_EQ(d->customImage->width, 215);
    EXPECT_EQ(d->customImage->height, 215);
    spell("tea");
    EXPECT_EQ(stripState(), "CorrectWord");
}

} // namespace
