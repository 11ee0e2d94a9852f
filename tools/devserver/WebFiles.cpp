/*
 * Turns a request path into the answer for one static file. answer() finds the file with
 * resolveBelow, gathers the precompressed copies that are not stale, lets chooseEncoding pick
 * among them, and asks etagOf for the tag of the file that will go out. The tag is compared with
 * If-None-Match before a body is attached, so a 304 carries none. Tags are cached in tags_ under
 * mutex_, while reading and hashing happen outside the lock.
 */
#include "tools/devserver/WebFiles.h"

#include "tools/devserver/DevServer.h"

#include <openssl/evp.h>

#include <algorithm>
#include <chrono>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace wn::devserver {

namespace fs = std::filesystem;

// Checks the path twice: as text, then again after links are resolved. "/a/../b.js" normalizes to
// "b.js" and passes; "/../x" keeps its ".." and is refused.
std::optional<fs::path> resolveBelow(const fs::path& root, const std::string& path) {
    if (root.empty() || path.empty() || path[0] != '/') return std::nullopt;
    // The system ends a file name at a zero byte, so with one inside, the name checked and the
    // name opened could differ.
    if (path.find('\\') != std::string::npos || path.find('\0') != std::string::npos) return std::nullopt;
    // Without its leading slash the path joins onto the root instead of replacing it. "//etc/x" is
    // still absolute after this and does replace it; the comparison with the root below refuses
    // that.
    fs::path rel = fs::path(path.substr(1)).lexically_normal();
    for (const auto& part : rel)
        if (part == "..") return std::nullopt;
    std::error_code ec;
    fs::path canonicalRoot = fs::canonical(root, ec);
    if (ec) return std::nullopt;
    // weakly_canonical accepts a missing tail, so a file that does not exist gets as far as
    // is_regular_file.
    fs::path file = fs::weakly_canonical(canonicalRoot / rel, ec);
    if (ec) return std::nullopt;
    // Compared part by part, not as text: "/srv/web2/a" is not below "/srv/web".
    auto [r, f] = std::mismatch(canonicalRoot.begin(), canonicalRoot.end(), file.begin(), file.end());
    if (r != canonicalRoot.end()) return std::nullopt;
    if (!fs::is_regular_file(file, ec)) return std::nullopt;
    return file;
}

namespace {

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

std::string lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

// True for an empty view, so callers must check the length themselves.
bool isHex(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
}

// A qvalue: "0" to "1" with up to three decimals; anything else rates 0, so a
// garbled entry never picks a coding the client may not read.
double qualityOf(std::string_view params) {
    // Skips other parameters until the first q: "level=1;q=0.5" gives 0.5.
    while (!params.empty()) {
        const std::size_t semi = params.find(';');
        const std::string_view param = trim(params.substr(0, semi));
        params = semi == std::string_view::npos ? std::string_view() : params.substr(semi + 1);
        if (param.size() < 2 || std::tolower(static_cast<unsigned char>(param[0])) != 'q' || param[1] != '=')
            continue;
        const std::string value(trim(param.substr(2)));
        char* end = nullptr;
        const double q = std::strtod(value.c_str(), &end);
        // *end refuses trailing text such as "0.5x", and the negated range test also catches NaN.
        if (value.empty() || *end || !(q >= 0 && q <= 1)) return 0;
        return q;
    }
    return 1;
}

// An empty file sets failbit on s, not on in, so it comes back as an empty string, not nullopt.
std::optional<std::string> readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(s).str();
}

// Each byte gives two digits, high half first, so 32 digits cover the first 16 bytes of the hash.
std::string sha256Hex(std::string_view bytes, std::size_t hexDigits) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), md, &length, EVP_sha256(), nullptr);
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < length && hex.size() < hexDigits; ++i) {
        hex += digits[md[i] >> 4];
        hex += digits[md[i] & 15];
    }
    return hex;
}

// The precompressed copies a file may have beside it, in the order a tie between
// them is broken.
struct Coding {
    const char* name;
    const char* suffix;
};
constexpr Coding codings[] = {{"br", ".br"}, {"gzip", ".gz"}};

} // namespace

// "wordnest.0123abcdef.wasm" qualifies through its middle part; "app.js" has only two parts.
// Digits alone are hex too, so "a.12345678.js" counts as hashed.
bool WebFiles::isContentHashed(std::string_view fileName) {
    std::vector<std::string_view> parts;
    for (std::size_t at = 0;;) {
        const std::size_t dot = fileName.find('.', at);
        parts.push_back(fileName.substr(at, dot == std::string_view::npos ? dot : dot - at));
        if (dot == std::string_view::npos) break;
        at = dot + 1;
    }
    if (parts.size() < 3 || parts.front().empty()) return false;
    return std::any_of(parts.begin() + 1, parts.end() - 1,
                       [](std::string_view p) { return p.size() >= 8 && isHex(p); });
}

std::string_view WebFiles::cacheControlOf(std::string_view fileName) {
    return isContentHashed(fileName) ? immutable : revalidate;
}

// With both copies on offer, "gzip, br;q=0.5" first takes br at 0.5, then gzip at 1 replaces it.
std::string WebFiles::chooseEncoding(std::string_view acceptEncoding, const std::vector<std::string>& available) {
    std::map<std::string, double> rated;
    for (std::string_view rest = acceptEncoding; !rest.empty();) {
        const std::size_t comma = rest.find(',');
        const std::string_view entry = rest.substr(0, comma);
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        const std::size_t semi = entry.find(';');
        const std::string name = lower(trim(entry.substr(0, semi)));
        if (name.empty()) continue;
        // emplace keeps the first rating when a name is listed twice.
        rated.emplace(name, semi == std::string_view::npos ? 1.0 : qualityOf(entry.substr(semi + 1)));
    }
    // "*" speaks only for names not listed: "gzip;q=0, *" rates gzip 0 and br 1.
    auto rating = [&](const std::string& name, double otherwise) {
        if (auto it = rated.find(name); it != rated.end()) return it->second;
        if (auto any = rated.find("*"); any != rated.end()) return any->second;
        return otherwise;
    };
    std::string best;
    double bestQ = 0;
    for (const Coding& c : codings) {
        if (std::find(available.begin(), available.end(), c.name) == available.end()) continue;
        const double q = rating(c.name, 0);
        // Strictly greater, so a coding rated 0 is never chosen and a tie stays with the earlier
        // entry of codings.
        if (q > bestQ) {
            best = c.name;
            bestQ = q;
        }
    }
    // Identity is always there to fall back on; it wins over a coding on offer
    // only when the header rates it higher.
    return rating("identity", 0) > bestQ ? std::string() : best;
}

bool WebFiles::matchesAny(std::string_view ifNoneMatch, std::string_view etag) {
    std::size_t at = 0;
    while (at < ifNoneMatch.size()) {
        const char c = ifNoneMatch[at];
        if (c == ' ' || c == '\t' || c == ',') {
            ++at;
            continue;
        }
        if (c == '*') return true;
        if (ifNoneMatch.compare(at, 2, "W/") == 0) at += 2;
        // Malformed input counts as no match, which costs a full answer but never a wrong 304.
        if (at >= ifNoneMatch.size() || ifNoneMatch[at] != '"') return false; // not a list of tags
        const std::size_t close = ifNoneMatch.find('"', at + 1);
        if (close == std::string_view::npos) return false;
        // The quotes are part of the comparison, so `etag` must come with its own.
        if (ifNoneMatch.substr(at, close + 1 - at) == etag) return true;
        at = close + 1;
    }
    return false;
}

// On a cache hit `bytes` stays as it was, and the caller must read the file itself if it needs the
// body.
std::optional<std::string> WebFiles::etagOf(const fs::path& file, std::optional<std::string>& bytes) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(file, ec);
    if (ec) return std::nullopt;
    const fs::file_time_type modified = fs::last_write_time(file, ec);
    if (ec) return std::nullopt;
    {
        std::lock_guard lock(mutex_);
        if (auto it = tags_.find(file); it != tags_.end() && it->second.size == size && it->second.modified == modified)
            return it->second.etag;
    }
    bytes = readFile(file);
    if (!bytes) return std::nullopt;
    const std::string etag = "\"" + sha256Hex(*bytes, 32) + "\"";
    // Kept only when the file did not change while it was read.
    if (bytes->size() == size && fs::last_write_time(file, ec) == modified && !ec) {
        std::lock_guard lock(mutex_);
        tags_[file] = {size, modified, etag};
    }
    return etag;
}

std::optional<WebFiles::Answer> WebFiles::answer(const std::string& path, std::string_view acceptEncoding,
                                                 std::string_view ifNoneMatch) {
    // If webIndexOf finds no page, this stays "/", which names the folder itself and is refused as
    // not a regular file.
    const std::string page = path == "/" ? "/" + DevServer::webIndexOf(folder_).string() : path;
    const std::optional<fs::path> file = resolveBelow(folder_, page);
    if (!file) return std::nullopt;

    // A copy older than its file was left by an earlier build: it is not this
    // file. Within a second counts as as new: compressors that keep the
    // file's time (brotli -k, gzip -k) may keep whole seconds only.
    std::error_code ec;
    const fs::file_time_type modified = fs::last_write_time(*file, ec);
    std::vector<std::string> available;
    std::map<std::string, fs::path> copies;
    for (const Coding& c : codings) {
        std::optional<fs::path> copy = resolveBelow(folder_, page + c.suffix);
        if (!copy || ec) continue;
        std::error_code copyEc;
        // A copy from 10.0 s beside a file from 10.6 s is kept, as 11.0 is later than 10.6; beside
        // a file from 11.0 s it is dropped.
        if (fs::last_write_time(*copy, copyEc) + std::chrono::seconds(1) <= modified || copyEc) continue;
        available.push_back(c.name);
        copies[c.name] = *copy;
    }
    const std::string coding = chooseEncoding(acceptEncoding, available);

    Answer a;
    a.file = coding.empty() ? *file : copies[coding];
    // Taken from the plain file, since the copy's name ends in .br or .gz.
    a.type = DevServer::contentTypeOf(*file);
    std::optional<std::string> bytes;
    // Tagged by the bytes that go out, so the plain file and its copies are told apart by their
    // tags.
    const std::optional<std::string> etag = etagOf(a.file, bytes);
    if (!etag) return std::nullopt;
    // The name as requested, without a copy's suffix or a link's target, decides the caching.
    const std::string name = fs::path(page).filename().string();
    a.headers = {{"ETag", *etag},
                 {"Cache-Control", std::string(cacheControlOf(name))},
                 {"Vary", "Accept-Encoding"}};
    if (matchesAny(ifNoneMatch, *etag)) {
        a.status = 304;
        return a;
    }
    // Empty here when the tag came from the cache.
    if (!bytes) bytes = readFile(a.file);
    if (!bytes) return std::nullopt;
    a.body = std::move(*bytes);
    if (!coding.empty()) a.headers.emplace_back("Content-Encoding", coding);
    return a;
}

} // namespace wn::devserver
