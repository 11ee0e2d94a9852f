// A preference file that cannot be read is put aside, never overwritten, and
// the game starts fresh with a log line that says what happened.
#include "TempDir.h"

#include "engine/platform/Log.h"
#include "engine/prefs/SqlitePreferenceStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

namespace fs = std::filesystem;
using wn::SqlitePreferenceStore;

namespace {

// Damages a preference file in several ways, opens a store on it and checks what is left in the
// folder. The helpers make the bad files, list the copies put aside and read raw bytes for
// comparison. The parameterized test takes one Damage at a time through the same path: make the
// damage, open the store, write a value, close, reopen. The plain tests cover repeated damage, a
// 0-byte file and the limit on kept copies. Stores live in inner scopes where their closing must
// come before the next look at the folder.
void writeRandomBytes(const std::string& path, unsigned seed) {
    std::mt19937 rng(seed);
    std::ofstream out(path, std::ios::binary);
    for (int i = 0; i < 8192; ++i)
        out.put(char(rng() & 0xFF));
}

// Leaves out the -wal logs, so one damaged store counts once, but look-alikes with the same prefix
// are included. Directory order is unspecified, hence the sort; it is by text and not by age, so a
// name ending in -10 comes before one ending in -2.
std::vector<std::string> damagedEntries(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) {
        std::string name = e.path().filename().string();
        if (name.rfind("prefs.sqlite3.damaged-", 0) == 0 && name.find("-wal") == std::string::npos)
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Damage {
    const char* name;
    std::function<void(const std::string& dir, const std::string& path)> make;
};

const Damage damages[] = {
    {"RandomBytes", [](const std::string&, const std::string& path) { writeRandomBytes(path, 7); }},
    {"TruncatedFile",
     [](const std::string& dir, const std::string& path) {
         {
             // The inner scope closes the store before the file is cut. The values alone take 400
             // * 120 = 48,000 bytes, so halving the file removes whole pages of the database.
             SqlitePreferenceStore s(dir);
             for (int i = 0; i < 400; ++i)
                 s.setString("key" + std::to_string(i), std::string(120, char('a' + i % 26)));
             s.save();
         }
         fs::resize_file(path, fs::file_size(path) / 2);
     }},
    {"FolderInsteadOfFile",
     [](const std::string&, const std::string& path) {
         fs::create_directory(path);
         std::ofstream(path + "/note.txt") << "not a database";
     }},
    {"AnotherProgramsDatabase",
     [](const std::string&, const std::string& path) {
         sqlite3* db = nullptr;
         sqlite3_open(path.c_str(), &db);
         // This is a valid SQLite file whose table has the expected name but other columns, so it
         // opens without error and only its layout gives it away.
         sqlite3_exec(db, "CREATE TABLE prefs(name TEXT, data BLOB); INSERT INTO prefs VALUES('a', x'00')",
                      nullptr, nullptr, nullptr);
         sqlite3_close(db);
     }},
};

class DamagedFile : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedFile, IsMovedAsideAndTheGameStartsFresh) {
    wn::log::setEchoToStderr(false);
    TempDir dir;
    const std::string path = dir.file(SqlitePreferenceStore::fileName);
    GetParam().make(dir.path(), path);
    // Both the kind and the bytes must be taken before the store opens, since opening moves the
    // entry away. A folder has no bytes to compare.
    const bool isFile = fs::is_regular_file(path);
    const std::string found = isFile ? readFile(path) : std::string();
    {
        wn::log::Capture log;
        SqlitePreferenceStore store(dir.path());
        EXPECT_TRUE(log.contains("moved it aside to prefs.sqlite3.damaged-")) << log.all();
        EXPECT_TRUE(log.contains("started fresh")) << log.all();
        EXPECT_TRUE(store.keys().empty());
        EXPECT_TRUE(store.writingToDisk());
        store.setInt("CoinsCount", 100);
    }
    ASSERT_EQ(damagedEntries(dir.path()).size(), 1u);
    // The copy kept aside is the file as it was found, not one the store
    // already began to change (a journal-mode switch rewrites header bytes).
    if (isFile) {
        // Comparing inside EXPECT_TRUE keeps the raw bytes out of the failure message.
        EXPECT_TRUE(readFile(dir.file(damagedEntries(dir.path())[0])) == found);
    }
    EXPECT_TRUE(fs::is_regular_file(path));
    wn::log::Capture log;
    SqlitePreferenceStore reopened(dir.path());
    EXPECT_EQ(reopened.getInt("CoinsCount"), 100);
    EXPECT_FALSE(log.contains("Preferences:")) << log.all();
}

// The names become part of the test names, where GoogleTest accepts only letters, digits and
// underscores, and they must be unique.
INSTANTIATE_TEST_SUITE_P(Kinds, DamagedFile, ::testing::ValuesIn(damages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DamagedFile, AnEarlierDamagedFileIsNeverOverwritten) {
    wn::log::setEchoToStderr(false);
    TempDir dir;
    const std::string path = dir.file(SqlitePreferenceStore::fileName);
    writeRandomBytes(path, 1);
    const std::string first = readFile(path);
    { SqlitePreferenceStore store(dir.path()); }
    fs::remove(path);
    writeRandomBytes(path, 2);
    { SqlitePreferenceStore store(dir.path()); }

    std::vector<std::string> aside = damagedEntries(dir.path());
    ASSERT_EQ(aside.size(), 2u);
    std::string a = readFile(dir.file(aside[0])), b = readFile(dir.file(aside[1]));
    // Which copy sorts first is left open: one must hold the first file's bytes, and the two must
    // differ.
    EXPECT_TRUE(a == first || b == first);
    EXPECT_NE(a, b);
}

// A 0-byte file is what SQLite leaves behind when the disk was full on the very
// first start: a store that never got its first page, not a damaged one.
TEST(DamagedFile, AnEmptyFileIsANewStore) {
    wn::log::setEchoToStderr(false);
    TempDir dir;
    const std::string path = dir.file(SqlitePreferenceStore::fileName);
    std::ofstream(path, std::ios::binary).close();
    {
        wn::log::Capture log;
        SqlitePreferenceStore store(dir.path());
        EXPECT_FALSE(log.contains("Preferences:")) << log.all();
        EXPECT_TRUE(store.writingToDisk());
        store.setInt("CoinsCount", 40);
    }
    EXPECT_TRUE(damagedEntries(dir.path()).empty());
    SqlitePreferenceStore reopened(dir.path());
    EXPECT_EQ(reopened.getInt("CoinsCount"), 40);
}

// Every start on a bad file puts one copy aside; only the three newest stay,
// with their logs, and files that merely look alike are left alone.
TEST(DamagedFile, OnlyTheThreeNewestCopiesAreKept) {
    wn::log::setEchoToStderr(false);
    TempDir dir;
    const std::string path = dir.file(SqlitePreferenceStore::fileName);
    // Age follows the stamp and then the trailing number, so -2 is older than -10. With the copy
    // made below there are five, and the unnumbered one and -2 have to go.
    const char* older[] = {"20200101-000000", "20200101-000000-2", "20200101-000000-10", "20210101-000000"};
    for (const char* stamp : older)
        std::ofstream(path + ".damaged-" + stamp) << stamp;
    std::ofstream(path + ".damaged-20200101-000000-wal") << "log of the oldest";
    std::ofstream(path + ".damaged-notes.txt") << "the player's own file";
    writeRandomBytes(path, 3);
    { SqlitePreferenceStore store(dir.path()); }

    std::vector<std::string> aside = damagedEntries(dir.path());
    ASSERT_EQ(aside.size(), 4u) << "three copies and the look-alike";
    // In text order -10 comes first, then the 2021 copy, then the new one, whose stamp depends on
    // the clock and is checked only by its start. The look-alike is last because letters sort
    // after digits.
    EXPECT_EQ(aside[0], "prefs.sqlite3.damaged-20200101-000000-10");
    EXPECT_EQ(aside[1], "prefs.sqlite3.damaged-20210101-000000");
    EXPECT_EQ(aside[3], "prefs.sqlite3.damaged-notes.txt");
    EXPECT_NE(aside[2].find("damaged-20"), std::string::npos);
    // damagedEntries hides -wal names, so the removal of the log along with its copy needs a check
    // of its own.
    EXPECT_FALSE(fs::exists(path + ".damaged-20200101-000000-wal"));
}

} // namespace
