// The side file a failed quit leaves: it reads back exactly what was written,
// refuses anything else whole, and later changes go on top of earlier ones.
#include "FloatBits.h"
#include "TempDir.h"

#include "engine/prefs/UnsavedPreferences.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <limits>

namespace fs = std::filesystem;
using wn::UnsavedPreferences;

namespace {

// One value of each kind at least, chosen where a text form easily loses something, together with
// the delete-all flag. The strings holding a zero byte are built with an explicit length, 14 and
// 22, or they would end at that byte.
UnsavedPreferences sample() {
    UnsavedPreferences u;
    u.cleared = true;
    u.values["CoinsCount"] = std::int32_t(1500);
    // Its magnitude, 2147483648, does not fit a positive 32-bit int, so reading the digits first
    // and negating afterwards would overflow.
    u.values["LowestInt"] = std::numeric_limits<std::int32_t>::min();
    u.values["adVersion3"] = 2.5f;
    // A NaN with an extra low bit set, which only a bitwise copy preserves.
    u.values["quietNaN"] = floatOfBits(0x7fc00001u);
    u.values["negativeZero"] = -0.0f;
    // Bytes a line-based reader would trip over, in keys and values alike.
    u.values[std::string("odd\nkey\0 end 1", 14)] = std::string("line one\nend 0 0\n\0tail", 22);
    // Key and value both have length 0, which must still count as an entry.
    u.values[""] = std::string();
    u.values["VremeQuit"] = std::string("2026-03-10T21:04:05");
    return u;
}

// Equal sizes and every key of `a` found in `b` together mean the same set of keys. A failed
// ASSERT leaves only this helper; the calling test goes on.
void expectSameValues(const UnsavedPreferences& a, const UnsavedPreferences& b) {
    EXPECT_EQ(a.cleared, b.cleared);
    ASSERT_EQ(a.values.size(), b.values.size());
    for (const auto& [key, value] : a.values) {
        auto it = b.values.find(key);
        ASSERT_NE(it, b.values.end()) << key;
        // The kinds must agree before the float branch, where std::get would throw on another
        // kind.
        ASSERT_EQ(value.index(), it->second.index()) << key;
        // Floats are compared by their bits, since NaN never equals itself and -0.0 equals 0.0.
        if (const float* f = std::get_if<float>(&value))
            EXPECT_EQ(bitsOf(*f), bitsOf(std::get<float>(it->second))) << key;
        else
            EXPECT_EQ(value, it->second) << key;
    }
}

TEST(UnsavedPreferences, ReadsBackEveryKindBitForBit) {
    const UnsavedPreferences u = sample();
    std::string why;
    std::optional<UnsavedPreferences> back = UnsavedPreferences::decode(u.encode(), why);
    ASSERT_TRUE(back) << why;
    expectSameValues(u, *back);
    // Encoding the decoded copy must give the same bytes, so nothing is lost that the comparison
    // above might miss.
    EXPECT_EQ(back->encode(), u.encode());
}

// Replaces the first `from` in `text` with `to`.
std::string edit(std::string text, std::string_view from, std::string_view to) {
    // A text that is not found fails the test, or a case could pass without having changed
    // anything.
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// Puts a matching hash on an edited file, so only the edit itself is refused.
std::string resign(const std::string& text) {
    // Searches from the back, because keys and values may contain "end " themselves.
    const size_t endAt = text.rfind("end ");
    const std::string body = text.substr(0, endAt);
    // 64-bit FNV-1a over all that comes before the end line: each byte is xored in, then the hash
    // is multiplied.
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char c : body) {
        h ^= c;
        h *= 1099511628211ull;
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    // The count is taken over as it stands, so an edited "end 3" stays wrong after the re-signing.
    const std::string count = text.substr(endAt + 4, text.find(' ', endAt + 4) - endAt - 4);
    return body + "end " + count + " " + hex + "\n";
}

TEST(UnsavedPreferences, RefusesAnythingButAWholeFile) {
    UnsavedPreferences u;
    u.values["CoinsCount"] = std::int32_t(25);
    u.values["KeyCount"] = std::int32_t(4);
    // An entry line gives the kind, the key's length and the value's length: "int 10 2" is
    // followed by CoinsCount25, and "int 8 1" by KeyCount4.
    const std::string good = u.encode();
    ASSERT_EQ(good, resign(good)) << "the test's re-signing must match the writer's";

    // Value edits: the entry line of CoinsCount is "int 10 2".
    auto coins = [&](const char* kindLine, const char* value) {
        // Changes the entry line and the value together, so their lengths can be kept in step:
        // "int 10 3" with "-25" gives CoinsCount-25.
        return resign(
            edit(edit(good, "int 10 2", kindLine), "CoinsCount25", std::string("CoinsCount") + value));
    };
    std::string flipped = good;
    // Turns 25 into 95, still a valid int of the same length. The old hash is kept, so only the
    // hash can give it away.
    flipped[good.find("25")] = '9';
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The cases without resign() break the frame or leave the old hash in place. The re-signed
    // ones carry a matching hash and must be refused for their content: 2147483648 is one more
    // than the largest 32-bit int, and KfinsCount keeps its 10 bytes but sorts after KeyCount.
    const Case cases[] = {
        {"empty", ""},
        {"another version", edit(good, "preferences 1", "preferences 2")},
        {"cut before the end line", good.substr(0, good.find("end "))},
        {"cut inside the end line", good.substr(0, good.size() - 3)},
        {"no last newline", good.substr(0, good.size() - 1)},
        {"a value changed", flipped},
        {"bytes after the end", good + "x"},
        {"a second end line", good + good.substr(good.find("end "))},
        {"wrong count", resign(edit(good, "end 2", "end 3"))},
        {"unknown kind", resign(edit(good, "int 10 2", "long 10 2"))},
        {"length past the end", resign(edit(good, "int 10 2", "int 10 99"))},
        {"length short of the value", resign(edit(good, "int 10 2", "int 10 1"))},
        {"leading zero in a length", resign(edit(good, "int 10 2", "int 010 2"))},
        {"two spaces", resign(edit(good, "int 10 2", "int  10 2"))},
        {"int with a leading zero", coins("int 10 3", "025")},
        {"int with a plus", coins("int 10 3", "+25")},
        {"minus zero", coins("int 10 2", "-0")},
        {"int past 32 bits", coins("int 10 10", "2147483648")},
        {"float not hex", coins("float 10 8", "3f80000g")},
        {"float in capitals", coins("float 10 8", "3F800000")},
        {"float too short", coins("float 10 7", "3f80000")},
        {"keys out of order", resign(edit(good, "CoinsCount", "KfinsCount"))},
        {"a key twice",
         resign(edit(edit(good, "KeyCount4", "KeyCount4\nint 8 1\nKeyCount5"), "end 2", "end 3"))},
    };
    for (const Case& c : cases) {
        // New for each case, so a reason found in it comes from this decode.
        std::string why;
        EXPECT_FALSE(UnsavedPreferences::decode(c.bytes, why)) << c.name;
        EXPECT_FALSE(why.empty()) << c.name;
    }
    // The same edits with a value this version writes are read, so the cases
    // above fail for what they change and not for the re-signing.
    std::string why;
    EXPECT_TRUE(UnsavedPreferences::decode(coins("int 10 3", "-25"), why)) << why;
    EXPECT_TRUE(UnsavedPreferences::decode(coins("float 10 8", "3f800000"), why)) << why;
}

TEST(UnsavedPreferences, LaterChangesGoOnTop) {
    auto make = [](bool cleared, std::initializer_list<std::pair<const char*, int>> values) {
        UnsavedPreferences u;
        u.cleared = cleared;
        for (auto [k, v] : values)
            u.values[k] = std::int32_t(v);
        return u;
    };
    // `later` is appended to `earlier`, and the result must equal `expected`.
    struct Case {
        const char* name;
        UnsavedPreferences earlier, later, expected;
    };
    const Case cases[] = {
        {"newer value wins, others stay", make(false, {{"a", 1}, {"b", 2}}), make(false, {{"b", 3}}),
         make(false, {{"a", 1}, {"b", 3}})},
        {"a later delete-all drops the earlier values", make(false, {{"a", 1}}), make(true, {{"b", 2}}),
         make(true, {{"b", 2}})},
        {"an earlier delete-all stays", make(true, {{"a", 1}}), make(false, {{"b", 2}}),
         make(true, {{"a", 1}, {"b", 2}})},
        {"nothing later changes nothing", make(true, {{"a", 1}}), make(false, {}), make(true, {{"a", 1}})},
    };
    for (const Case& c : cases) {
        UnsavedPreferences merged = c.earlier;
        merged.append(c.later);
        // Comparing the encoded bytes covers the delete-all flag, the keys, the kinds and the
        // values at once.
        EXPECT_EQ(merged.encode(), c.expected.encode()) << c.name;
    }
    UnsavedPreferences asInt;
    asInt.values["k"] = std::int32_t(1);
    UnsavedPreferences asString;
    asString.values["k"] = std::string("1");
    asInt.append(asString);
    // Wrapped in the variant type, so that the kind is compared along with the text.
    EXPECT_EQ(asInt.values.at("k"), wn::PreferenceStore::Value(std::string("1")))
        << "the later kind wins too";
}

TEST(UnsavedPreferences, FileIsReplacedWholeAndLeavesNoTemporary) {
    TempDir dir;
    const std::string path = dir.file("prefs.sqlite3.unsaved");
    std::string why;
    UnsavedPreferences first;
    first.values["CoinsCount"] = std::int32_t(10);
    // Puts a smaller file in place first, so the next write has something to replace.
    ASSERT_TRUE(first.writeFile(path, why)) << why;
    const UnsavedPreferences second = sample();
    ASSERT_TRUE(second.writeFile(path, why)) << why;
    std::optional<UnsavedPreferences> back = UnsavedPreferences::readFile(path, why);
    ASSERT_TRUE(back) << why;
    expectSameValues(second, *back);
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.path()))
        names.push_back(e.path().filename().string());
    // Listed before the folder below is created; a temporary left by either write would appear
    // here as a second name.
    EXPECT_EQ(names, std::vector<std::string>{"prefs.sqlite3.unsaved"});

    EXPECT_FALSE(UnsavedPreferences::readFile(dir.file("missing"), why));
    fs::create_directory(dir.file("folder"));
    EXPECT_FALSE(UnsavedPreferences::readFile(dir.file("folder"), why));
    // Emptied because the reads above may have left a reason in it, which would make the last
    // check pass without the write reporting one.
    why.clear();
    EXPECT_FALSE(second.writeFile(dir.file("no-such-folder/prefs.sqlite3.unsaved"), why));
    EXPECT_FALSE(why.empty());
}

} // namespace
