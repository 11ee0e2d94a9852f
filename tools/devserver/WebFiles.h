#pragma once
// The browser build's folder served as a good static host serves it:
//
// - a precompressed copy beside a file (X.br, X.gz) goes out in its place when
//   the request's Accept-Encoding takes that coding, with Content-Encoding and
//   the file's own type; every answer says Vary: Accept-Encoding;
// - every answer has a strong ETag (a hash of the bytes sent), and a request
//   whose If-None-Match names it gets 304 without a body;
// - a content-hashed name (wordnest.0123abcdef.wasm) is cached for a year as
//   immutable; everything else (the page, the service worker, the manifest,
//   plain names) is revalidated on every use (no-cache).
//
// Paths stay inside the folder: no "..", no back-slashes, no link that leads out.
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace wn::devserver {

// The regular file `path` ("/a/b.js") names below `root`, through links that
// stay below it; nullopt for anything else.
std::optional<std::filesystem::path> resolveBelow(const std::filesystem::path& root, const std::string& path);

class WebFiles {
  public:
    static constexpr std::string_view immutable = "public, max-age=31536000, immutable";
    static constexpr std::string_view revalidate = "no-cache";

    struct Answer {
        int status = 200; // 200, or 304 for a copy the client already has
        std::string body; // empty for 304
        std::string type; // the file's type, whatever the coding
        std::vector<std::pair<std::string, std::string>> headers;
        std::filesystem::path file; // the file whose bytes these are (the .gz or .br copy when coded)
    };

    explicit WebFiles(std::filesystem::path folder) : folder_(std::move(folder)) {}

    const std::filesystem::path& folder() const { return folder_; }

    // The answer for a GET of `path` ("/" is the folder's page); nullopt when
    // the folder holds no such file.
    std::optional<Answer> answer(const std::string& path, std::string_view acceptEncoding,
                                 std::string_view ifNoneMatch);

    // "name.<hex>.ext" with at least 8 hex digits in a part between the first
    // and the extension: the name changes whenever the bytes do.
    static bool isContentHashed(std::string_view fileName);
    static std::string_view cacheControlOf(std::string_view fileName);

    // The coding to send of those on offer ("br", "gzip"; identity is always
    // there): the one the header rates highest, brotli before gzip on a tie;
    // "" for identity. No header, or an empty one, takes identity only.
    static std::string chooseEncoding(std::string_view acceptEncoding, const std::vector<std::string>& available);

    // Whether If-None-Match's list names `etag` ("*" names any); the W/ of a
    // weak tag is ignored, as the header's comparison does.
    static bool matchesAny(std::string_view ifNoneMatch, std::string_view etag);

  private:
    // The strong tag of a file's bytes, hashed again only when its size or
    // modification time changed; `bytes` gets the file when it had to be read.
    std::optional<std::string> etagOf(const std::filesystem::path& file, std::optional<std::string>& bytes);

    struct Tagged {
        std::uintmax_t size;
        std::filesystem::file_time_type modified;
        std::string etag;
    };
    std::filesystem::path folder_;
    std::mutex mutex_;
    std::map<std::filesystem::path, Tagged> tags_;
};

} // namespace wn::devserver
