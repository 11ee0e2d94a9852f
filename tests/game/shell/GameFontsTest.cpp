// The start-up font check names exactly the files that are missing, empty or
// unreadable, with their paths.
#include "engine/platform/Platform.h"
#include "game/shell/GameFonts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

TEST(GameFonts, NamesEveryMissingOrEmptyFile) {
    std::string templ = (fs::temp_directory_path() / "wn-fonts-XXXXXX").string();
    ASSERT_NE(::mkdtemp(templ.data()), nullptr);
    const fs::path content = templ;
    EXPECT_EQ(GameFonts::missing(content).size(), GameFonts::files.size()) << "no fonts folder at all";

    fs::create_directories(content / "fonts");
    std::ofstream(content / "fonts" / "Quicksand-Bold.ttf") << "font bytes";
    std::ofstream(content / "fonts" / "Quicksand-Medium.ttf"); // empty: a failed copy
    fs::create_directory(content / "fonts" / "lobster.otf");   // not a file
    std::vector<std::string> gone = GameFonts::missing(content);
    EXPECT_EQ(gone, (std::vector<std::string>{(content / "fonts" / "Quicksand-Medium.ttf").string(),
                                              (content / "fonts" / "lobster.otf").string()}));
    fs::remove_all(content);
}

TEST(GameFonts, TheBuiltContentFolderHasThemAll) {
    EXPECT_TRUE(GameFonts::missing(wn::Platform::defaultContentDir("wordnest")).empty());
}

} // namespace
