/*
 * Serves in-memory documents, files below a root folder, an optional browser build, a country
 * lookup and an ad endpoint on the loopback address, with faults injected by path. A GET runs
 * through Impl::serve, which counts the hit, applies the fault and asks lookup() and then
 * webAnswer() for the content. A POST to a control path is parsed by ControlCommand and ends in
 * the setters that the owning program calls as well. Handlers run on several workers at once, so
 * what the setters change is kept under Impl::mutex. start() works once, and stop() wakes delayed
 * answers before it joins the threads.
 */
#include "tools/devserver/DevServer.h"

#include "tools/devserver/ControlCommand.h"
#include "tools/devserver/DevHttpServer.h"
#include "tools/devserver/WebFiles.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>

namespace wn::devserver {

namespace fs = std::filesystem;

namespace {

bool isTextType(const std::string& type) {
    return type.rfind("text/", 0) == 0 || type == "application/xml" || type == "application/json";
}

void replaceAll(std::string& s, std::string_view what, std::string_view with) {
    // The search goes on behind the inserted text, so a replacement that contains the pattern is
    // not replaced again. The pattern must not be empty, as an empty one matches everywhere and
    // the loop would not end.
    for (size_t at = 0; (at = s.find(what, at)) != std::string::npos; at += with.size())
        s.replace(at, what.size(), with);
}

// Nullopt means the file could not be opened; an empty file gives an empty string. Binary mode
// keeps the bytes as they are.
std::optional<std::string> readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Headers of a CORS preflight answer: what a page from another origin may send.
constexpr const char* allowedMethods = "GET, HEAD, POST, OPTIONS";
constexpr const char* allowedHeaders = "Content-Type";

} // namespace

// Case does not matter, so "Photo.PNG" gives image/png. An unknown or absent extension gives
// application/octet-stream, which lookup() tests for when it serves an in-memory document.
std::string DevServer::contentTypeOf(const fs::path& file) {
    std::string ext = file.extension().string();
    // tolower() is undefined for negative values, hence the step through unsigned char.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    static const std::map<std::string, std::string, std::less<>> types = {
        {".plist", "application/xml"}, {".xml", "application/xml"},  {".json", "application/json"},
        {".html", "text/html"},        {".htm", "text/html"},        {".txt", "text/plain"},
        {".jpg", "image/jpeg"},        {".jpeg", "image/jpeg"},      {".png", "image/png"},
        {".js", "text/javascript"},    {".mjs", "text/javascript"},  {".wasm", "application/wasm"},
        {".css", "text/css"},          {".svg", "image/svg+xml"},    {".ico", "image/x-icon"},
        {".ogg", "audio/ogg"},         {".wav", "audio/wav"},        {".ttf", "font/ttf"},
        {".otf", "font/otf"},          {".map", "application/json"}, {".data", "application/octet-stream"},
        {".webmanifest", "application/manifest+json"}};
    auto it = types.find(ext);
    return it != types.end() ? it->second : "application/octet-stream";
}

// An index.html wins, otherwise the folder's single .html file. The result is empty for no folder,
// no page or several pages. With the error_code, a folder that cannot be opened gives no entries
// instead of an exception.
fs::path DevServer::webIndexOf(const fs::path& web) {
    std::error_code ec;
    if (web.empty() || !fs::is_directory(web, ec)) return {};
    if (fs::is_regular_file(web / "index.html", ec)) return "index.html";
    fs::path only;
    for (const auto& entry : fs::directory_iterator(web, ec)) {
        if (entry.path().extension() != ".html" || !entry.is_regular_file(ec)) continue;
        if (!only.empty()) return {}; // two pages: which one is meant is not ours to guess
        only = entry.path().filename();
    }
    return only;
}

struct DevServer::Impl {
    Options options;
    DevHttpServer http;
    std::thread thread;
    // Set by start() before the listening thread runs and left alone afterwards, so handlers read
    // it without the mutex.
    int port = 0;

    mutable std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    bool started = false;
    // Keyed by exact path, with "*" for the paths that have no entry of their own. std::less<> in
    // these maps allows a lookup by string_view without building a string.
    std::map<std::string, Fault, std::less<>> faults;
    std::map<std::string, std::string, std::less<>> documents;
    std::map<std::string, int, std::less<>> hits;
    std::map<std::string, long, std::less<>> adAsked; // per format, for the fill share
    std::optional<WebFiles> webFiles;                   // with a web folder

    // One creative per answer; a share f fills f of the requests, spread
    // evenly (with 0.5, every second one), so runs repeat exactly.
    std::string adAnswer(std::string_view format) {
        static const char* headlines[] = {"Garden Words", "Ocean Letters", "Cozy Kitchen",
                                          "Starlit Crosswords"};
        static const char* bodies[] = {
            "Grow a garden one word at a time.", "Dive for letters in a calm blue sea.",
            "Cook up words in a warm little kitchen.", "Puzzles under a sky full of stars."};
        static const char* colors[] = {"#2fb5a3", "#3b7dd8", "#d9573a", "#6b4fa0"};
        std::lock_guard lock(mutex);
        // The format's own share wins over the one for "*"; with neither, each request is filled.
        double share = 1;
        if (auto it = options.adFill.find(format); it != options.adFill.end())
            share = it->second;
        else if (auto all = options.adFill.find("*"); all != options.adFill.end())
            share = all->second;
        long& n = adAsked[std::string(format)];
        // A request is filled when the running total n * share reaches the next whole number. With
        // 0.5, n = 0 goes from 0 to 0.5 and stays empty, and n = 1 goes from 0.5 to 1 and is
        // filled. The small addend catches products that rounding leaves just below a whole
        // number.
        const bool fill = std::floor(double(n + 1) * share + 1e-9) > std::floor(double(n) * share + 1e-9);
        // Numbers the requests of this format, unfilled ones included. With a share of 0.5 the
        // filled ones are k = 1, 3, 5, which pick entries 1, 3 and 1 of the tables.
        const long k = n++;
        nlohmann::json a;
        a["fill"] = fill;
        if (fill) {
            nlohmann::json c;
            c["id"] = "dev-" + std::string(format) + "-" + std::to_string(k);
            c["headline"] = headlines[k % 4];
            c["body"] = bodies[k % 4];
            c["color"] = colors[k % 4];
            if (format == "rewarded") c["seconds"] = options.rewardedSeconds;
            if (format == "video") c["seconds"] = options.videoSeconds;
            a["creative"] = std::move(c);
        }
        return a.dump();
    }

    explicit Impl(Options o) : options(std::move(o)) {
        // Stays empty without a web folder, which lookup() and webAnswer() test for.
        if (!options.web.empty()) webFiles.emplace(options.web);
    }

    // The handlers, the control endpoints' origin check and the reset fault.
    void route(DevServer& owner);

    // Returns a copy, because a control request may change the map as soon as the lock is gone.
    std::optional<Fault> faultFor(const std::string& path) const {
        std::lock_guard lock(mutex);
        if (auto it = faults.find(path); it != faults.end()) return it->second;
        if (auto it = faults.find("*"); it != faults.end()) return it->second;
        return std::nullopt;
    }

    void count(const std::string& path) {
        std::lock_guard lock(mutex);
        ++hits[path];
    }

    // Sleeps, but wakes at once when the server stops, so stop() never waits on a delay.
    void delay(int ms) {
        if (ms <= 0) return;
        std::unique_lock lock(mutex);
        // The wait lets go of the mutex, so other handlers carry on meanwhile. The condition is
        // tested before sleeping too, so a delay that begins after the stop returns at once.
        // Callers must not hold the mutex.
        wake.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping; });
    }

    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port); }

    bool isControl(const std::string& path) const { return path.rfind("/_control/", 0) == 0; }

    // The control endpoints change what every client gets, so a page of
    // another site must not reach them through the player's browser: a
    // request that names an origin must name this server's own. Requests
    // without one (curl, the game, tests) come from outside a browser.
    bool fromOwnOrigin(const httplib::Request& req) const {
        if (!req.has_header("Origin")) return true;
        const std::string origin = req.get_header_value("Origin");
        // The local name hides the member, hence this->. Browsers compare origins as text, so both
        // spellings of the loopback host are accepted.
        const std::string port = ":" + std::to_string(this->port);
        return origin == "http://127.0.0.1" + port || origin == "http://localhost" + port;
    }

    // The order decides which part of a fault wins. The hit is counted first, so faulted requests
    // count too, and the delay comes before any kind of answer. Then status goes before redirect
    // and redirect before oversize. Truncation comes last because it needs the real body. A reset
    // is handled earlier, in the shouldReset callback.
    void serve(const httplib::Request& req, httplib::Response& res) {
        const std::string& path = req.path;
        count(path);
        std::optional<Fault> fault = faultFor(path);
        if (fault) delay(fault->delayMs);
        if (fault && fault->status) {
            res.status = fault->status;
            res.set_content("devserver: injected status " + std::to_string(fault->status) + "\n",
                            "text/plain");
            return;
        }
        if (fault && !fault->redirect.empty()) {
            res.status = 302;
            res.set_header("Location", fault->redirect);
            res.set_content("devserver: moved\n", "text/plain");
            return;
        }
        if (fault && fault->oversizeBytes) {
            res.set_content(std::string(fault->oversizeBytes, 'x'), "text/plain");
            return;
        }
        std::string body, type;
        // Filled only when lookup() finds nothing, so the block that copies its headers and status
        // is skipped for other content.
        std::optional<WebFiles::Answer> web;
        if (!lookup(path, body, type) && !(web = webAnswer(req))) {
            res.status = 404;
            res.set_content("Not found\n", "text/plain");
            return;
        }
        if (web) {
            // Headers this answer sets replace the defaults (Cache-Control).
            for (const auto& [name, value] : web->headers) {
                // set_header() adds a second header of the same name instead of replacing the
                // first, so the default has to go before.
                res.headers.erase(name);
                res.set_header(name, value);
            }
            res.status = web->status;
            // A 304 carries no body, so it leaves before the truncate fault and set_content().
            if (web->status == 304) return;
            body = std::move(web->body);
            type = std::move(web->type);
        }
        if (fault && fault->truncate) {
            // Promise the whole body, deliver half, hang up: the client sees a short read.
            const size_t announced = std::max<size_t>(body.size(), 1);
            // The provider runs after this handler has returned, so it must share ownership of the
            // body. A body of 1000 bytes announces 1000 and sends 500; an empty one announces 1
            // and sends none, so it falls short as well.
            auto shared = std::make_shared<std::string>(std::move(body));
            res.set_content_provider(announced, type, [shared](size_t, size_t, httplib::DataSink& sink) {
                sink.write(shared->data(), shared->size() / 2);
                // False tells the library that the transfer failed, which ends the connection
                // instead of waiting for the rest.
                return false;
            });
            return;
        }
        res.set_content(std::move(body), type);
    }

    // Tries the sources in a fixed order: in-memory document, ad endpoint, country lookup, then
    // files below the root folder. False means that none of them has the path, or that the web
    // folder does; serve() then asks webAnswer() and otherwise answers 404.
    bool lookup(const std::string& path, std::string& body, std::string& type) {
        {
            std::lock_guard lock(mutex);
            if (auto it = documents.find(path); it != documents.end()) {
                body = it->second;
                type = contentTypeOf(fs::path(path));
                // A document whose path has no known extension counts as XML. That makes it a text
                // type, so the token below is replaced in it too.
                if (type == "application/octet-stream") type = "application/xml";
                // The token becomes this server's own address, which keeps links in the documents
                // right when the port is picked at start. The stored text keeps its token, since
                // `body` is a copy.
                if (isTextType(type)) replaceAll(body, serverToken, baseUrl());
                return true;
            }
        }
        if (path.rfind(adServerPrefix, 0) == 0) {
            const std::string_view format = std::string_view(path).substr(adServerPrefix.size());
            if (std::find(adFormats.begin(), adFormats.end(), format) == adFormats.end()) return false;
            int latency;
            {
                // Only the value is read under the mutex: delay() locks the same mutex, and
                // holding it here would block this thread on itself.
                std::lock_guard lock(mutex);
                latency = options.adLatencyMs;
            }
            delay(latency);
            body = adAnswer(format);
            type = "application/json";
            return true;
        }
        if (path == lookupPath || path == "/json") {
            nlohmann::json answer;
            std::lock_guard lock(mutex);
            answer["status"] = options.lookupStatus;
            if (options.lookupStatus != "success") answer["message"] = "devserver: lookup refused";
            if (!options.country.empty()) answer["countryCode"] = options.country;
            body = answer.dump();
            type = "application/json";
            return true;
        }
        // The web folder comes next (webAnswer), so a remote document never
        // hides a file of the build.
        if (webFiles && resolveWeb(path)) return false;
        std::optional<fs::path> file = resolveBelow(options.root, path);
        if (!file) return false;
        // Read afresh for each request, so an edited file shows without a restart.
        std::optional<std::string> text = readFile(*file);
        if (!text) return false;
        body = std::move(*text);
        type = contentTypeOf(*file);
        if (isTextType(type)) replaceAll(body, serverToken, baseUrl());
        return true;
    }

    // A true here makes lookup() step aside for webAnswer(). "/" is tested as the page
    // webIndexOf() finds, so a folder whose only page is game.html is asked for "/game.html".
    bool resolveWeb(const std::string& path) const {
        return resolveBelow(webFiles->folder(), path == "/" ? "/" + webIndexOf(webFiles->folder()).string() : path)
            .has_value();
    }

    // A file of the browser build, as a static host gives it (see WebFiles).
    // The game's own files go out byte for byte: a "{{server}}" in its script
    // or data is not ours to rewrite.
    std::optional<WebFiles::Answer> webAnswer(const httplib::Request& req) {
        if (!webFiles) return std::nullopt;
        std::optional<WebFiles::Answer> a = webFiles->answer(req.path, req.get_header_value("Accept-Encoding"),
                                                             req.get_header_value("If-None-Match"));
        if (a) {
            // The answer is coded already (or must stay as it is): the library
            // would otherwise compress text types a second time on the way out,
            // and it decides that from the request's Accept-Encoding after this
            // handler. The request is the library's own (non-const) object.
            const_cast<httplib::Request&>(req).headers.erase("Accept-Encoding");
        }
        return a;
    }

    void control(const httplib::Request& req, httplib::Response& res, DevServer& owner) {
        // The route matches only paths that begin with the prefix, so substr() stays in range.
        const std::string_view name = std::string_view(req.path).substr(ControlCommand::pathPrefix.size());
        // An unknown name is a 404 and a bad body for a known name a 400. Nothing is changed until
        // both tests have passed.
        if (!ControlCommand::known(name)) {
            res.status = 404;
            res.set_content("Control commands: " + std::string(ControlCommand::commandNames) + "\n", "text/plain");
            return;
        }
        std::string error;
        std::optional<ControlCommand> c = ControlCommand::parse(name, req.body, &error);
        if (!c) {
            res.status = 400;
            res.set_content(error + "\n", "text/plain");
            return;
        }
        // The mutex must not be held here, since the setters and applyAdFill() lock it themselves.
        switch (c->kind) {
        case ControlCommand::Kind::SetFault: owner.setFault(c->fault.path, c->fault.fault); break;
        case ControlCommand::Kind::ClearFaults: owner.clearFaults(); break;
        case ControlCommand::Kind::Country: owner.setCountry(c->word); break;
        case ControlCommand::Kind::LookupStatus: owner.setLookupStatus(c->word); break;
        case ControlCommand::Kind::AdFill: applyAdFill(c->adFill); break;
        case ControlCommand::Kind::AdLatency: owner.setAdLatency(c->adLatencyMs); break;
        }
        res.set_content("ok\n", "text/plain");
    }

    // A share for "*" drops the shares of the single formats, which would otherwise keep winning
    // in adAnswer(). After video=0.2 and then *=1, each video request is filled. A later share for
    // one format again applies to that format alone.
    void applyAdFill(const AdFillShare& a) {
        std::lock_guard lock(mutex);
        options.adFill[a.format] = a.share;
        if (a.format == "*")
            for (auto f : adFormats)
                options.adFill.erase(std::string(f));
    }
};

DevServer::DevServer(Options options) : impl_(std::make_unique<Impl>(std::move(options))) {
    // The handlers keep a reference to this object, so its address must hold for as long as they
    // can run.
    impl_->route(*this);
}

DevServer::~DevServer() {
    // The workers use impl_, so they have to be joined before it is destroyed.
    stop();
}

bool DevServer::start(std::string* error) {
    Impl& m = *impl_;
    if (m.started) {
        if (error) *error = "a development server starts once";
        return false;
    }
    // Stays set when binding fails below, so a failed start cannot be repeated on the same object.
    m.started = true;
    // Writing to a client that already hung up must not end the process.
    std::signal(SIGPIPE, SIG_IGN);
    {
        std::lock_guard lock(m.mutex);
        m.stopping = false;
    }
    DevHttpServer::Limits limits;
    // Low settings are raised: with at least four workers, three delayed answers still leave one
    // free. The two time limits are at least 1 ms.
    limits.workers = std::max(4, m.options.threads);
    limits.idleMs = std::max(1, m.options.idleMs);
    limits.writeStallMs = std::max(1, m.options.writeStallMs);
    // Sockets are handed over as soon as listening begins, so the watcher and workers run first.
    // If binding fails, stop() still joins them.
    m.http.startConnections(limits);
    // Port 0 asks the system for a free port, whose number is known only after binding.
    if (m.options.port == 0) {
        m.port = m.http.bind_to_any_port("127.0.0.1");
        if (m.port <= 0) {
            if (error) *error = "no free port on 127.0.0.1";
            return false;
        }
    } else {
        if (!m.http.bind_to_port("127.0.0.1", m.options.port)) {
            if (error) *error = "port " + std::to_string(m.options.port) + " on 127.0.0.1 is taken";
            return false;
        }
        m.port = m.options.port;
    }
    m.http.widenAcceptQueue();
    m.thread = std::thread([&m] { m.http.listen_after_bind(); });
    // Returns only once the accept loop runs, so running() holds and a client can connect right
    // after start().
    while (!m.http.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

void DevServer::Impl::route(DevServer& owner) {
    http.shouldReset = [this](const std::string& path) {
        // Control paths are exempt, so a reset fault on "*" cannot shut out the command that
        // clears it.
        if (isControl(path)) return false;
        std::optional<Fault> fault = faultFor(path);
        if (!fault || !fault->reset) return false;
        // A request that is reset does not reach serve(), so its hit and its delay are dealt with
        // here. The early returns above leave both to serve(), and nothing is counted twice.
        count(path);
        delay(fault->delayMs);
        return true;
    };
    // Every answer, errors and faults included, may be read by a page of any
    // origin; a browser's fetch of a failing path then sees the status, not a
    // CORS refusal. Nothing is cached: faults change while it runs, and a
    // reload after a rebuild must get the new game.
    http.set_default_headers({{"Access-Control-Allow-Origin", "*"}, {"Cache-Control", "no-cache"}});
    // The control endpoints are the exception: other origins are refused,
    // their preflights too, and no answer there invites a page to read it.
    http.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        if (!isControl(req.path) || fromOwnOrigin(req))
            return httplib::Server::HandlerResponse::Unhandled;
        res.status = 403;
        res.set_content("devserver: control requests are taken from this server's own pages or from "
                        "outside a browser\n",
                        "text/plain");
        return httplib::Server::HandlerResponse::Handled;
    });
    // The library calls this just before it writes the answer, when the default headers are
    // already in place, so they can still be taken out. The 403 from the handler above passes
    // through here too.
    http.set_post_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        if (!isControl(req.path)) return;
        for (const char* h : {"Access-Control-Allow-Origin", "Access-Control-Allow-Methods",
                              "Access-Control-Allow-Headers", "Access-Control-Max-Age"})
            res.headers.erase(h);
    });
    // The library sends HEAD requests through the GET handlers as well.
    http.Get(".*", [this](const httplib::Request& req, httplib::Response& res) { serve(req, res); });
    // Preflights go past serve(), so the faults applied there do not touch them.
    http.Options(".*", [](const httplib::Request&, httplib::Response& res) {
        res.status = 204;
        res.set_header("Access-Control-Allow-Methods", allowedMethods);
        res.set_header("Access-Control-Allow-Headers", allowedHeaders);
        res.set_header("Access-Control-Max-Age", "600");
    });
    http.Post("/_control/.*", [this, &owner](const httplib::Request& req, httplib::Response& res) {
        control(req, res, owner);
    });
}

// The flag is set and the sleepers are woken first, or joining would wait for a long delay to
// pass. Then listening ends and its thread is joined, so no new connection comes in, and last the
// watcher and workers are joined. A repeated call finds nothing left to join.
void DevServer::stop() {
    Impl& m = *impl_;
    {
        std::lock_guard lock(m.mutex);
        m.stopping = true;
    }
    m.wake.notify_all();
    if (m.thread.joinable()) {
        m.http.stop();
        m.thread.join();
    }
    m.http.stopConnections();
}

bool DevServer::running() const {
    return impl_->thread.joinable() && impl_->http.is_running();
}

int DevServer::port() const {
    // 0 until start() has bound a port; afterwards the real number, also when 0 was asked for.
    return impl_->port;
}

std::string DevServer::baseUrl() const {
    return impl_->baseUrl();
}

void DevServer::setFault(std::string path, Fault fault) {
    std::lock_guard lock(impl_->mutex);
    // Replaces an earlier fault of the same path; the two are not combined.
    impl_->faults[std::move(path)] = fault;
}

bool DevServer::addFault(std::string_view pathAndFault, std::string* error) {
    // Text that does not parse leaves the faults as they were.
    std::optional<FaultAssignment> f = FaultAssignment::parse(pathAndFault, error);
    if (!f) return false;
    setFault(std::move(f->path), f->fault);
    return true;
}

// Only the faults go: hit counts, documents, ad settings and the country stay.
void DevServer::clearFaults() {
    std::lock_guard lock(impl_->mutex);
    impl_->faults.clear();
}

// Goes through the parser and the applyAdFill() of the control command, so both ways accept the
// same text and have the same effect.
bool DevServer::setAdFill(std::string_view formatAndShare, std::string* error) {
    std::optional<AdFillShare> a = AdFillShare::parse(formatAndShare, error);
    if (!a) return false;
    impl_->applyAdFill(*a);
    return true;
}

void DevServer::setAdLatency(int ms) {
    std::lock_guard lock(impl_->mutex);
    // The control command checks the range while parsing, but a direct caller may pass a negative
    // number.
    impl_->options.adLatencyMs = std::max(0, ms);
}

void DevServer::setCountry(std::string code) {
    std::lock_guard lock(impl_->mutex);
    impl_->options.country = std::move(code);
}

void DevServer::setLookupStatus(std::string status) {
    std::lock_guard lock(impl_->mutex);
    impl_->options.lookupStatus = std::move(status);
}

// The path must equal the request path exactly, leading slash included. A document is looked up
// first, so it hides a file of the same path in either folder until it is removed.
void DevServer::setDocument(std::string path, std::string body) {
    std::lock_guard lock(impl_->mutex);
    impl_->documents[std::move(path)] = std::move(body);
}

void DevServer::removeDocument(const std::string& path) {
    std::lock_guard lock(impl_->mutex);
    impl_->documents.erase(path);
}

int DevServer::hits(std::string_view path) const {
    std::lock_guard lock(impl_->mutex);
    // Looking with find() adds no entry for a path that was not requested.
    auto it = impl_->hits.find(path);
    return it == impl_->hits.end() ? 0 : it->second;
}

// Uses the same routes and faults without a socket, so it works before start(). The address put in
// for the server token then has port 0.
std::string DevServer::answer(std::string_view request) {
    return impl_->http.answer(request);
}

std::size_t DevServer::openConnections() const {
    return impl_->http.openConnections();
}

} // namespace wn::devserver
