// The store's contract, run against every back-end: the memory store, the
// SQLite store, and the SQLite store closed and reopened between writing and
// reading (so each case also proves the value survives the file).
#include "FloatBits.h"
#include "TempDir.h"

#include "engine/platform/Log.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/SqlitePreferenceStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

using wn::PreferenceStore;
using wn::PrefKind;

namespace {

// The order matters: caseName uses the numeric value as an index into its list of names.
enum class Backend { Memory, Sqlite, SqliteReopened };

// Writing and checking are separate functions so that the fixture can end the frame, and for one
// back-end reopen the file, between them. The check gets a const store and so cannot repair what
// the write left behind.
struct ContractCase {
    const char* name;
    std::function<void(PreferenceStore&)> write;
    std::function<void(const PreferenceStore&)> check;
};

const std::vector<ContractCase>& cases() {
    static const std::vector<ContractCase> all = {
        {"AbsentKeysReadAsDefaults", [](PreferenceStore&) {},
         [](const PreferenceStore& s) {
             EXPECT_EQ(s.getInt("missing"), 0);
             EXPECT_EQ(s.getFloat("missing"), 0.0f);
             EXPECT_EQ(s.getString("missing"), "");
             EXPECT_EQ(s.getInt("missing", 3), 3);
             EXPECT_EQ(s.getFloat("missing", 1.5f), 1.5f);
             EXPECT_EQ(s.getString("missing", "V0.0"), "V0.0");
             EXPECT_FALSE(s.hasKey("missing"));
             EXPECT_FALSE(s.kindOf("missing").has_value());
             EXPECT_TRUE(s.keys().empty());
         }},
        {"HasKeyTellsAStoredDefaultFromAbsence",
         [](PreferenceStore& s) {
             s.setInt("Stars", 0);
             s.setString("empty", "");
         },
         [](const PreferenceStore& s) {
             EXPECT_TRUE(s.hasKey("Stars"));
             EXPECT_TRUE(s.hasKey("empty"));
             EXPECT_EQ(s.kindOf("empty"), PrefKind::String);
         }},
        {"WritingAnotherKindReplacesTheValue",
         [](PreferenceStore& s) {
             s.setInt("k", 7);
             s.setString("k", "seven");
             s.setString("f", "x");
             s.setFloat("f", 2.5f);
         },
         [](const PreferenceStore& s) {
             EXPECT_EQ(s.kindOf("k"), PrefKind::String);
             EXPECT_EQ(s.getString("k"), "seven");
             EXPECT_EQ(s.getInt("k", -1), -1);
             EXPECT_EQ(s.kindOf("f"), PrefKind::Float);
             EXPECT_EQ(s.getFloat("f"), 2.5f);
             EXPECT_EQ(s.getString("f", "d"), "d");
             EXPECT_EQ(s.getInt("f", -1), -1);
             EXPECT_EQ(s.keys(), (std::vector<std::string>{"f", "k"}));
         }},
        {"DeleteAllThenWriteInTheSameFrame",
         [](PreferenceStore& s) {
             s.setInt("CoinsCount", 500);
             s.setString("once_in_life", "sds");
             s.deleteAll();
             s.setInt("HintsCount", 1);
         },
         [](const PreferenceStore& s) {
             EXPECT_FALSE(s.hasKey("CoinsCount"));
             EXPECT_FALSE(s.hasKey("once_in_life"));
             EXPECT_EQ(s.getInt("HintsCount"), 1);
             EXPECT_EQ(s.keys(), (std::vector<std::string>{"HintsCount"}));
         }},
        {"KeysAreCaseSensitive",
         [](PreferenceStore& s) {
             s.setInt("Coins", 1);
             s.setInt("coins", 2);
         },
         [](const PreferenceStore& s) {
             EXPECT_EQ(s.getInt("Coins"), 1);
             EXPECT_EQ(s.getInt("coins"), 2);
             EXPECT_FALSE(s.hasKey("COINS"));
             EXPECT_EQ(s.keys(), (std::vector<std::string>{"Coins", "coins"}));
         }},
        {"IntegersKeepTheir32BitLimits",
         [](PreferenceStore& s) {
             s.setInt("min", std::numeric_limits<std::int32_t>::min());
             s.setInt("max", std::numeric_limits<std::int32_t>::max());
             s.setInt("neg", -1);
         },
         [](const PreferenceStore& s) {
             EXPECT_EQ(s.getInt("min"), std::numeric_limits<std::int32_t>::min());
             EXPECT_EQ(s.getInt("max"), std::numeric_limits<std::int32_t>::max());
             EXPECT_EQ(s.getInt("neg"), -1);
         }},
        {"FloatsComeBackBitForBit",
         [](PreferenceStore& s) {
             s.setFloat("tenth", 0.1f);
             s.setFloat("zero", 0.0f);
             s.setFloat("negzero", -0.0f);
             s.setFloat("denormal", std::numeric_limits<float>::denorm_min());
             s.setFloat("max", std::numeric_limits<float>::max());
             s.setFloat("inf", -std::numeric_limits<float>::infinity());
             s.setFloat("nan", floatOfBits(0x7fc01234u));
         },
         [](const PreferenceStore& s) {
             EXPECT_EQ(bitsOf(s.getFloat("tenth")), bitsOf(0.1f));
             EXPECT_EQ(bitsOf(s.getFloat("zero", 9.0f)), 0u);
             EXPECT_EQ(bitsOf(s.getFloat("negzero")), 0x80000000u);
             EXPECT_EQ(s.getFloat("denormal"), std::numeric_limits<float>::denorm_min());
             EXPECT_EQ(s.getFloat("max"), std::numeric_limits<float>::max());
             EXPECT_EQ(s.getFloat("inf"), -std::numeric_limits<float>::infinity());
             EXPECT_EQ(bitsOf(s.getFloat("nan")), 0x7fc01234u);
         }},
        {"OverwritingZeroWithNegativeZeroIsAChange",
         [](PreferenceStore& s) {
             s.setFloat("z", 0.0f);
             s.setFloat("z", -0.0f);
         },
         [](const PreferenceStore& s) { EXPECT_TRUE(std::signbit(s.getFloat("z"))); }},
        {"EmptyKeyIsAKeyLikeAnyOther", [](PreferenceStore& s) { s.setString("", "blank"); },
         [](const PreferenceStore& s) {
             EXPECT_TRUE(s.hasKey(""));
             EXPECT_EQ(s.getString(""), "blank");
         }},
        {"UnicodeAndControlCharactersSurvive",
         [](PreferenceStore& s) {
             s.setString("Home_Save_Scene", "Salon d\xC3\xA9t\xC3\xA9 \xE2\x98\x95 \xE6\x97\xA5\xE6\x9C\xAC");
             s.setString("k\xC3\xA9y with spaces", std::string("a\nb\\c\0d", 8));
         },
         [](const PreferenceStore& s) {
             EXPECT_EQ(s.getString("Home_Save_Scene"),
                       "Salon d\xC3\xA9t\xC3\xA9 \xE2\x98\x95 \xE6\x97\xA5\xE6\x9C\xAC");
             EXPECT_EQ(s.getString("k\xC3\xA9y with spaces"), std::string("a\nb\\c\0d", 8));
         }},
    };
    return all;
}

// The parameter is a pair: the back-end and an index into cases(). Each test has its own store and
// folder, so cases cannot see each other's keys.
class StoreContract : public ::testing::TestWithParam<std::tuple<Backend, int>> {
  protected:
    void SetUp() override {
        wn::log::setEchoToStderr(false);
        open();
    }
    // Also called by endFrame to reopen. The SQLite store is then built on the same folder and
    // must find the data written before.
    void open() {
        if (std::get<0>(GetParam()) == Backend::Memory)
            store = std::make_unique<wn::MemoryPreferenceStore>();
        else
            store = std::make_unique<wn::SqlitePreferenceStore>(dir.path());
    }
    // Ends the frame as the game would, so pending writes are committed. The memory and plain
    // SQLite back-ends then go on with the same object, while the reopened one continues with a
    // new object that knows only what is in the file.
    void endFrame() {
        store->flushFrame();
        if (std::get<0>(GetParam()) == Backend::SqliteReopened) {
            // The old store must be gone before open() runs. Plain assignment would create the new
            // store first and leave two of them on one file for a moment.
            store.reset();
            open();
        }
    }

    // Declared before the store so that it is destroyed after it, and the store is closed before
    // its folder goes away.
    TempDir dir;
    std::unique_ptr<PreferenceStore> store;
};

TEST_P(StoreContract, Holds) {
    wn::log::Capture log;
    const ContractCase& c = cases()[size_t(std::get<1>(GetParam()))];
    c.write(*store);
    endFrame();
    c.check(*store);
    // Values can be right while the store complains, so a log line with this prefix fails the case
    // too.
    EXPECT_FALSE(log.contains("Preferences:")) << log.all();
}

// Gives readable names such as Sqlite_KeysAreCaseSensitive. GoogleTest needs them to be unique and
// made of letters, digits and underscores, so a case name must not contain spaces or dashes.
std::string caseName(const ::testing::TestParamInfo<StoreContract::ParamType>& info) {
    static const char* backends[] = {"Memory", "Sqlite", "SqliteReopened"};
    return std::string(backends[int(std::get<0>(info.param))]) + "_" +
           cases()[size_t(std::get<1>(info.param))].name;
}

// Combines each back-end with each case, 3 x 10 = 30 tests. The upper end of Range is exclusive
// and follows the size of the list, so a new case is picked up for all back-ends without a change
// here.
INSTANTIATE_TEST_SUITE_P(AllBackends, StoreContract,
                         ::testing::Combine(::testing::Values(Backend::Memory, Backend::Sqlite,
                                                              Backend::SqliteReopened),
                                            ::testing::Range(0, int(cases().size()))),
                         caseName);

} // namespace
