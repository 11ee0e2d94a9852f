#pragma once
// The development server: serves a folder of remote documents and pictures on
// loopback, answers the IP geolocation lookup with a chosen country, and fails
// on purpose where told to (see Fault). Used by the devserver tool and, in
// process on an ephemeral port, by tests and benchmarks.
//
// Text documents (.plist, .xml, .json, .html, .txt) have "{{server}}" replaced
// by the server's own address, so one folder works on any port.
//
// With a web folder it also serves the browser build of the game, byte for byte
// (index at "/"), so one server is both the page and its remote configuration;
// its files go out as a static host would send them (see WebFiles: precompressed
// copies, ETags and 304s, long caching for content-hashed names).
// Every answer carries CORS headers: a page from another origin (the browser
// build on another port) may read them, as it may a public configuration.
// The control endpoints (/_control/*) do not: they answer only requests
// without an Origin (curl, the game) or from the server's own origin.
#include "tools/devserver/Fault.h"

#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace wn::devserver {

class DevServer {
  public:
    struct Options {
        std::filesystem::path root; // the folder served; empty serves only set documents
        // The browser build (html, js, wasm, data) served as it is, before `root`;
        // empty serves none.
        std::filesystem::path web;
        int port = 0;               // 0: any free port
        std::string country = "DE"; // geolocation answer; empty leaves "countryCode" out
        std::string lookupStatus = "success";
        int threads = 32; // requests served at once (delayed ones each hold one)
        // How long a connection may wait for its next request (its head and
        // announced body) before it is closed; one sending an answer is not
        // idle. Idle connections hold no thread.
        int idleMs = 5000;
        // How long a client may take no bytes of an answer before its
        // connection is closed (a dead or stuck peer). A slow client that
        // keeps taking bytes is never cut, however long the answer takes.
        int writeStallMs = 30000;
        // The ad server (/adserver/FORMAT): the share of requests filled per
        // format (0..1; formats not listed are always filled), a delay before
        // every answer, and the videos' running times.
        std::map<std::string, double, std::less<>> adFill;
        int adLatencyMs = 0;
        double rewardedSeconds = 6;
        double videoSeconds = 15;
    };

    static constexpr std::string_view adServerPrefix = "/adserver/";
    static constexpr std::array<std::string_view, 4> adFormats = {"interstitial", "video", "rewarded",
                                                                  "banner"};

    static constexpr std::string_view serverToken = "{{server}}";
    static constexpr std::string_view lookupPath = "/json/";

    // The page "/" answers in a web folder: index.html, else its only .html
    // file; empty when there is none.
    static std::filesystem::path webIndexOf(const std::filesystem::path& web);
    // The type a file is served with, by its extension.
    static std::string contentTypeOf(const std::filesystem::path& file);

    explicit DevServer(Options options);
    ~DevServer();
    DevServer(const DevServer&) = delete;
    DevServer& operator=(const DevServer&) = delete;

    // Binds 127.0.0.1 and serves on a thread of its own. False, with the
    // reason, when the port cannot be had.
    bool start(std::string* error = nullptr);
    // Ends delayed answers at once and joins every thread.
    void stop();
    bool running() const;

    int port() const;
    std::string baseUrl() const; // "http://127.0.0.1:PORT"
    std::string url(std::string_view path) const { return baseUrl() + std::string(path); }

    // Faults by exact path ("/info.plist") or "*" for every path without its own.
    void setFault(std::string path, Fault fault);
    // "PATH=FAULT", as the command line and the control endpoint take it.
    bool addFault(std::string_view pathAndFault, std::string* error = nullptr);
    void clearFaults();

    // "FORMAT=SHARE" (FORMAT one of adFormats or * for all), as the command line takes it.
    bool setAdFill(std::string_view formatAndShare, std::string* error = nullptr);
    void setAdLatency(int ms);

    void setCountry(std::string code);
    void setLookupStatus(std::string status);

    // Serves `body` at `path` in place of any file there (tests).
    void setDocument(std::string path, std::string body);
    void removeDocument(const std::string& path);

    // Requests seen for a path (query removed), faulted ones included.
    int hits(std::string_view path) const;

    // Answers the first request in `request` as a connection that sent those
    // bytes is answered, without a socket, and gives back the bytes sent:
    // empty while the request is not whole, or when its path resets the
    // connection. Needs no start().
    std::string answer(std::string_view request);

    // Connections open now, idle or being answered.
    std::size_t openConnections() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace wn::devserver
