/*
 * Turns a set of pending preference changes into checked text and back, and moves that text to and
 * from a file. The write path runs from the values through encode() to a temporary file that is
 * renamed into place; the read path checks the file's type and size, then hands its bytes to
 * decode(). The two directions must stay exact mirrors, because decode() accepts a form only if
 * encode() would have written it. A change to either one therefore needs the same change in the
 * other.
 */
#include "engine/prefs/UnsavedPreferences.h"

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace wn {
namespace {

constexpr std::string_view kHeader = "wordnest unsaved preferences 1\n";
constexpr std::string_view kCleared = "cleared\n";
// Far beyond any player's store; a bigger file is not one of ours.
constexpr std::uintmax_t kLargestFile = 64u << 20;

// The product wraps modulo 2^64, which the hash relies on. Bytes are taken as unsigned: a negative
// char would be sign-extended and flip the upper bits of the state.
std::uint64_t fnv1a(std::string_view bytes) {
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// Fills the digits from the right and pads with zeros: hex(0x1f, 4) gives "001f". Bits above the
// requested digits are dropped.
std::string hex(std::uint64_t v, int digits) {
    static const char* d = "0123456789abcdef";
    std::string s(size_t(digits), '0');
    for (int i = digits - 1; i >= 0; --i, v >>= 4)
        s[size_t(i)] = d[v & 15];
    return s;
}

// Reads the value text of `kind` in the one form encode() writes, so a file
// that decodes also encodes back to the same bytes.
std::optional<PreferenceStore::Value> valueOf(std::string_view kind, std::string_view text) {
    if (kind == "string") return PreferenceStore::Value(std::string(text));
    if (kind == "int") {
        std::string_view digits = text.substr(text.starts_with('-') ? 1 : 0);
        // Refuses second spellings of a number: "", "-", "007" and "-0" fail, while "0" and "-5"
        // pass.
        if (digits.empty() || (digits[0] == '0' && (digits.size() > 1 || text.size() > 1)))
            return std::nullopt;
        std::int32_t n = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
        // from_chars reports 2147483648 as out of range and stops early at the x in "12x"; both
        // tests are needed to refuse both.
        if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
        return PreferenceStore::Value(n);
    }
    if (kind == "float") {
        if (text.size() != 8) return std::nullopt;
        std::uint32_t bits = 0;
        for (char c : text) {
            // Upper-case digits are refused because hex() writes lower case. "3f800000" builds the
            // bits of 1.0f, four at a time from the left.
            int v = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
            if (v < 0) return std::nullopt;
            bits = bits << 4 | std::uint32_t(v);
        }
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return PreferenceStore::Value(f);
    }
    return std::nullopt;
}

std::string textOf(const PreferenceStore::Value& v) {
    if (const std::int32_t* i = std::get_if<std::int32_t>(&v)) return std::to_string(*i);
    if (const float* f = std::get_if<float>(&v)) {
        std::uint32_t bits;
        std::memcpy(&bits, f, sizeof bits);
        return hex(bits, 8);
    }
    // std::get throws when the value holds something other than a string, so a new value type
    // needs a branch here and in valueOf().
    return std::get<std::string>(v);
}

// A plain decimal count: digits only, no leading zero.
bool count(std::string_view text, size_t& out) {
    // Twelve digits stay far below what 64 bits hold, so the lengths read here remain small enough
    // to add up.
    if (text.empty() || text.size() > 12 || (text[0] == '0' && text.size() > 1)) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc{} && end == text.data() + text.size();
}

// Splits "a b c" on single spaces.
std::vector<std::string_view> words(std::string_view line) {
    // Doubled or trailing spaces give empty words instead of being swallowed, so decode()'s test
    // for exactly three words refuses such a line. The views point into the caller's bytes and
    // must not outlive them.
    std::vector<std::string_view> out;
    size_t start = 0;
    for (;;) {
        size_t sp = line.find(' ', start);
        out.push_back(line.substr(start, sp == std::string_view::npos ? sp : sp - start));
        if (sp == std::string_view::npos) return out;
        start = sp + 1;
    }
}

std::string errnoText(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

bool writeAll(int fd, std::string_view bytes) {
    // write() may take only part of the bytes, so the rest is offered again. A signal repeats the
    // call; a return of zero counts as failure, or the loop could spin.
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(size_t(n));
    }
    return true;
}

} // namespace

void UnsavedPreferences::append(const UnsavedPreferences& later) {
    // The delete-all is applied before the later values, since those were written after it.
    // Keeping {A=1, B=2} and appending cleared with {B=3} leaves cleared with {B=3}; without it
    // the result is {A=1, B=3}.
    if (later.cleared) {
        cleared = true;
        values.clear();
    }
    for (const auto& [key, value] : later.values)
        values.insert_or_assign(key, value);
}

std::string UnsavedPreferences::encode() const {
    std::string out(kHeader);
    if (cleared) out += kCleared;
    for (const auto& [key, value] : values) {
        const std::string text = textOf(value);
        // The cast needs PrefKind to number its kinds in the order of Value's alternatives, and
        // the names must be those valueOf() compares with.
        out += prefKindName(static_cast<PrefKind>(value.index()));
        out += ' ' + std::to_string(key.size()) + ' ' + std::to_string(text.size()) + '\n';
        out += key;
        out += text;
        out += '\n';
    }
    // The right-hand side is computed before anything is appended, so the hash covers the text up
    // to, but not including, the end line. decode() hashes the same range.
    out += "end " + std::to_string(values.size()) + ' ' + hex(fnv1a(out), 16) + '\n';
    return out;
}

std::optional<UnsavedPreferences> UnsavedPreferences::decode(std::string_view bytes, std::string& why) {
    auto refuse = [&](std::string reason) {
        why = std::move(reason);
        return std::nullopt;
    };
    if (!bytes.starts_with(kHeader)) return refuse("not an unsaved-preferences file of this version");
    UnsavedPreferences out;
    size_t pos = kHeader.size();
    if (bytes.substr(pos).starts_with(kCleared)) {
        out.cleared = true;
        pos += kCleared.size();
    }
    for (;;) {
        const size_t lineEnd = bytes.find('\n', pos);
        if (lineEnd == std::string_view::npos) return refuse("cut short");
        const std::vector<std::string_view> w = words(bytes.substr(pos, lineEnd - pos));
        // Keys and values are skipped by their length, so a key or string containing "end 1 ..."
        // on a line of its own is not mistaken for the last line.
        if (w.size() == 3 && w[0] == "end") {
            size_t n = 0;
            if (!count(w[1], n) || n != out.values.size()) return refuse("the entry count does not match");
            if (w[2] != hex(fnv1a(bytes.substr(0, pos)), 16)) return refuse("the check sum does not match");
            if (lineEnd + 1 != bytes.size()) return refuse("bytes after the end line");
            return out;
        }
        size_t keyBytes = 0, valueBytes = 0;
        if (w.size() != 3 || !count(w[1], keyBytes) || !count(w[2], valueBytes))
            return refuse("an unreadable entry line");
        const size_t start = lineEnd + 1;
        // The lengths are subtracted from what is left, one after the other, so a huge count
        // cannot wrap a sum. The third test makes sure the closing newline exists: lengths 9 and 4
        // need at least 14 bytes from `start`.
        if (keyBytes > bytes.size() - start || valueBytes > bytes.size() - start - keyBytes ||
            start + keyBytes + valueBytes >= bytes.size() || bytes[start + keyBytes + valueBytes] != '\n')
            return refuse("an entry runs past its length");
        const std::string_view key = bytes.substr(start, keyBytes);
        std::optional<PreferenceStore::Value> value =
            valueOf(w[0], bytes.substr(start + keyBytes, valueBytes));
        if (!value) return refuse("an entry of an unknown kind or form");
        // encode() writes keys in order, each once.
        if (!out.values.empty() && !(out.values.rbegin()->first < key))
            return refuse("entries out of order or repeated");
        // The order check has just shown this key to be the greatest, so the end is the exact
        // place for it.
        out.values.emplace_hint(out.values.end(), std::string(key), std::move(*value));
        pos = start + keyBytes + valueBytes + 1;
    }
}

std::string UnsavedPreferences::temporaryPrefix(const std::string& path) {
    return path + ".tmp-";
}

bool UnsavedPreferences::writeFile(const std::string& path, std::string& why) const {
    const std::string bytes = encode();
    // Staying in the same folder keeps the rename within one file system, where it can replace the
    // target in one step. The process id keeps two processes from writing to the same temporary
    // file.
    const std::string temp = temporaryPrefix(path) + std::to_string(::getpid());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = errnoText("create");
        return false;
    }
    bool ok = writeAll(fd, bytes);
    if (!ok) why = errnoText("write");
    // The data must be on disk before the rename; otherwise a power cut could leave the new name
    // on a file whose contents never arrived.
    if (ok && ::fsync(fd) != 0) ok = false, why = errnoText("sync");
    // The close runs whether or not the steps before it worked, but it reports its error only if
    // they did, so `why` keeps the first failure.
    if (::close(fd) != 0 && ok) ok = false, why = errnoText("close");
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) ok = false, why = errnoText("rename");
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    // The rename is only as lasting as the folder entry that records it.
    const std::string folder = fs::path(path).parent_path().string();
    // A bare file name has no parent path, so the current folder is opened. Syncing the folder is
    // best effort: the new file is already in place, and the result stays true.
    int dirFd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

std::optional<UnsavedPreferences> UnsavedPreferences::readFile(const std::string& path, std::string& why) {
    std::error_code ec;
    // A missing path also ends here. Testing the type before opening keeps a folder or a pipe from
    // being read; opening a pipe could block.
    if (!fs::is_regular_file(path, ec)) {
        why = "not a file";
        return std::nullopt;
    }
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec || size > kLargestFile) {
        why = ec ? ec.message() : "far too large";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A failed open leaves the stream in this state. The buffer iterators do not set stream flags,
    // so bytes lost during the read are left to decode()'s length, count and hash checks.
    if (!in.good() && !in.eof()) {
        why = "could not be read";
        return std::nullopt;
    }
    return decode(bytes, why);
}

} // namespace wn
