// Feeds arbitrary bytes to what the preference store reads at start: the side
// file a failed quit leaves, the rows of the preference file itself as an
// image of the file (inputs that begin like one), and otherwise a table built
// from the bytes, row by row, with every kind and value SQLite can hold.
// Nothing may crash; a side file that is accepted must be in the one form the
// writer uses; rows must be read exactly when they are of a known form.
#include "engine/platform/Log.h"
#include "engine/prefs/StoredRows.h"
#include "engine/prefs/UnsavedPreferences.h"

#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <string>
#include <string_view>

namespace {

using Values = std::map<std::string, wn::PreferenceStore::Value, std::less<>>;

// A cursor over the fuzz input that never fails: past the end, numbers read as zero bytes and
// strings come back short, so any input builds some table.
struct Reader {
    const std::uint8_t* at;
    size_t left;
    std::uint8_t byte() {
        if (!left) return 0;
        --left;
        return *at++;
    }
    std::string bytes(size_t n) {
        n = std::min(n, left);
        std::string s(reinterpret_cast<const char*>(at), n);
        at += n;
        left -= n;
        return s;
    }
    // Highest byte first, and a short input pads the low end: a lone remaining 0x01 gives
    // 0x0100000000000000.
    std::uint64_t word() {
        std::uint64_t v = 0;
        for (int i = 0; i < 8; ++i)
            v = v << 8 | byte();
        return v;
    }
};

// The result and the rows are ignored, since an arbitrary image has no known right answer; only a
// crash counts. The size must not be zero, as sqlite3_malloc64(0) returns null and would trap.
void readImage(const std::uint8_t* data, size_t size) {
    sqlite3* db = nullptr;
    if (sqlite3_open(":memory:", &db) != SQLITE_OK) __builtin_trap();
    // The copy has to come from SQLite's own allocator: FREEONCLOSE hands it over, and SQLite
    // frees it at close or when deserialize fails.
    auto* image = static_cast<unsigned char*>(sqlite3_malloc64(size));
    if (!image) __builtin_trap();
    std::memcpy(image, data, size);
    if (sqlite3_deserialize(db, "main", image, sqlite3_int64(size), sqlite3_int64(size),
                            SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE) == SQLITE_OK) {
        Values values;
        std::string why;
        wn::readStoredRows(db, values, why);
    }
    sqlite3_close(db);
}

// What a row of this kind and value must read back as, or nothing when the
// reader has to skip it.
struct Expected {
    bool read = false;
    wn::PreferenceStore::Value value;
};

void readBuiltRows(const std::uint8_t* data, size_t size) {
    sqlite3* db = nullptr;
    if (sqlite3_open(":memory:", &db) != SQLITE_OK) __builtin_trap();
    // The value column has no declared type, so SQLite converts nothing and each row keeps the
    // storage class it was bound with.
    sqlite3_exec(db,
                 "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value) WITHOUT ROWID",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO prefs VALUES(?1, ?2, ?3)", -1, &insert, nullptr);
    Reader in{data, size};
    std::map<std::string, Expected> expected;
    for (int row = 0; in.left && row < 64; ++row) {
        const std::uint8_t kindByte = in.byte(), valueByte = in.byte();
        static const char* kinds[] = {"int", "float", "string"};
        // Three of four kind bytes pick a known kind; the rest take up to 7 raw bytes. With 15, 15
        // % 4 is 3 and 15 >> 2 & 7 is 3, so three bytes follow, which may themselves spell "int".
        const std::string kind = kindByte % 4 < 3 ? kinds[kindByte % 4] : in.bytes(kindByte >> 2 & 7);
        // The row number keeps keys distinct, so no insert fails on the primary key.
        const std::string key = "k" + std::to_string(row);
        Expected e;
        sqlite3_bind_text(insert, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, kind.data(), int(kind.size()), SQLITE_TRANSIENT);
        switch (valueByte % 5) {
        case 0: {
            const auto n = std::int64_t(in.word());
            sqlite3_bind_int64(insert, 3, n);
            if (kind == "int" && n >= std::numeric_limits<std::int32_t>::min() &&
                n <= std::numeric_limits<std::int32_t>::max()) {
                e = {true, std::int32_t(n)};
            } else if (kind == "float" && n >= 0 && n <= 0xFFFFFFFFll) {
                // A float is stored as the integer of its 32 bits: 1065353216 (0x3F800000) must
                // read back as 1.0f.
                const auto bits = std::uint32_t(n);
                float f;
                std::memcpy(&f, &bits, sizeof f);
                e = {true, f};
            }
            break;
        }
        case 1: {
            // No kind accepts a real, so the row stays expected as skipped.
            const std::uint64_t bits = in.word();
            double d;
            std::memcpy(&d, &bits, sizeof d);
            sqlite3_bind_double(insert, 3, d);
            break;
        }
        case 2: {
            const std::string text = in.bytes(valueByte >> 3);
            sqlite3_bind_text(insert, 3, text.data(), int(text.size()), SQLITE_TRANSIENT);
            if (kind == "string") e = {true, text};
            break;
        }
        case 3: {
            const std::string blob = in.bytes(valueByte >> 3);
            sqlite3_bind_blob(insert, 3, blob.data(), int(blob.size()), SQLITE_TRANSIENT);
            break;
        }
        default:
            sqlite3_bind_null(insert, 3);
            break;
        }
        // A row that SQLite refuses to insert is left out of the expectations.
        if (sqlite3_step(insert) == SQLITE_DONE) expected[key] = e;
        // Without the reset, the next turn's binds would be refused.
        sqlite3_reset(insert);
        sqlite3_clear_bindings(insert);
    }
    // An unfinalized statement would make sqlite3_close fail and leak the database.
    sqlite3_finalize(insert);
    Values values;
    std::string why;
    // Rows that must be skipped do not make the read as a whole fail.
    if (!wn::readStoredRows(db, values, why)) __builtin_trap();
    sqlite3_close(db);
    size_t readRows = 0;
    for (const auto& [key, e] : expected) {
        auto it = values.find(key);
        if (!e.read) {
            if (it != values.end()) __builtin_trap();
            continue;
        }
        ++readRows;
        // The kinds are compared first because std::get below throws on a mismatch.
        if (it == values.end() || it->second.index() != e.value.index()) __builtin_trap();
        if (const float* f = std::get_if<float>(&e.value)) {
            // Bits are compared, not values: a NaN never equals itself, and -0.0f equals 0.0f.
            if (std::memcmp(f, &std::get<float>(it->second), sizeof *f) != 0) __builtin_trap();
        } else if (it->second != e.value) {
            __builtin_trap();
        }
    }
    // Catches rows read under a key that was never inserted.
    if (values.size() != readRows) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    wn::log::setEchoToStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string why;
    if (std::optional<wn::UnsavedPreferences> kept = wn::UnsavedPreferences::decode(bytes, why)) {
        if (kept->encode() != bytes) __builtin_trap();
        return 0;
    }
    // The explicit 16 takes in the closing NUL of the header, which a view made from the bare
    // literal would drop.
    if (bytes.starts_with(std::string_view("SQLite format 3\0", 16)))
        readImage(data, size);
    else
        readBuiltRows(data, size);
    return 0;
}
