// Checks a freshly built set of browser-build libraries before scripts/web-deps puts it in place:
// linked by full .a path with emcc and run under node, it uses each library the way the game
// does (fonts drawn by SDL_ttf, PNG written and read back and a JPEG read by SDL_image, Ogg
// Vorbis decoded by vorbisfile and accepted by SDL_mixer, an SQLite file store, XML and JSON).
// The files it reads are embedded at link time under /check. Exit status 0 when all is well;
// otherwise one line per fault on stderr.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>
#include <sqlite3.h>
#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Running tally that the checks add to through fault() and then carry on, so one run can name
// several broken libraries. main() turns any nonzero count into exit status 1.
int faults = 0;

void fault(const std::string& what) {
    std::fprintf(stderr, "deps-check: %s\n", what.c_str());
    ++faults;
}

void checkFonts() {
    if (TTF_Init() != 0) {
        fault(std::string("TTF_Init: ") + TTF_GetError());
        return;
    }
    // A font that fails to open is reported and skipped, so the other one is still tried.
    for (const char* path : {"/check/font.ttf", "/check/font.otf"}) {
        TTF_Font* font = TTF_OpenFont(path, 48);
        if (font == nullptr) {
            fault(std::string("TTF_OpenFont ") + path + ": " + TTF_GetError());
            continue;
        }
        // The two escaped bytes are the UTF-8 form of é, so the text has ten characters and one of
        // them is multi-byte. At size 48 the rendered line should be far wider than 100 pixels and
        // taller than 20; a smaller surface means glyphs were not really drawn.
        SDL_Surface* text = TTF_RenderUTF8_Blended(font, "Wordnest \xC3\xA9", SDL_Color{20, 30, 40, 255});
        if (text == nullptr || text->w < 100 || text->h < 20)
            fault(std::string("TTF_RenderUTF8_Blended ") + path + ": " + TTF_GetError());
        // SDL_FreeSurface ignores null, so a failed render needs no branch of its own.
        SDL_FreeSurface(text);
        TTF_CloseFont(font);
    }
    TTF_Quit();
}

void checkPictures() {
    const int wanted = IMG_INIT_PNG | IMG_INIT_JPG;
    // IMG_Init returns a mask of the formats that are ready, so both bits have to be present: PNG
    // alone is still a fault. The checks below run regardless.
    if ((IMG_Init(wanted) & wanted) != wanted) fault(std::string("IMG_Init PNG+JPG: ") + IMG_GetError());

    // Width and height differ so that swapped dimensions would show when the PNG is read back.
    SDL_Surface* made = SDL_CreateRGBSurfaceWithFormat(0, 31, 17, 32, SDL_PIXELFORMAT_RGBA32);
    if (made == nullptr) {
        fault(std::string("SDL_CreateRGBSurfaceWithFormat: ") + SDL_GetError());
        return;
    }
    SDL_FillRect(made, nullptr, SDL_MapRGBA(made->format, 200, 100, 50, 255));
    if (IMG_SavePNG(made, "/tmp/made.png") != 0) fault(std::string("IMG_SavePNG: ") + IMG_GetError());
    SDL_FreeSurface(made);

    // Also reached after a failed save, so one broken PNG writer can give two faults. The
    // read-back compares the size, not the pixels.
    SDL_Surface* back = IMG_Load("/tmp/made.png");
    if (back == nullptr || back->w != 31 || back->h != 17)
        fault(std::string("IMG_Load of a written PNG: ") + IMG_GetError());
    SDL_FreeSurface(back);

    SDL_Surface* photo = IMG_Load("/check/picture.jpg");
    if (photo == nullptr || photo->w < 1) fault(std::string("IMG_Load JPEG: ") + IMG_GetError());
    SDL_FreeSurface(photo);
    IMG_Quit();
}

void checkSound() {
    // No audio device is opened here; Mix_Init only has to report that its Ogg support is present.
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0) fault(std::string("Mix_Init OGG: ") + Mix_GetError());
    Mix_Quit();

    OggVorbis_File file;
    if (ov_fopen("/check/sound.ogg", &file) != 0) {
        fault("ov_fopen /check/sound.ogg failed");
        return;
    }
    std::vector<char> pcm(4096);
    long total = 0;
    int section = 0;
    for (;;) {
        // The arguments 0, 2, 1 ask for little-endian, 16-bit, signed samples. A call may return
        // less than the buffer holds, hence the loop: 0 is the end of the stream and a negative
        // value is an error.
        const long got = ov_read(&file, pcm.data(), static_cast<int>(pcm.size()), 0, 2, 1, &section);
        if (got <= 0) {
            if (got < 0) fault("ov_read failed: " + std::to_string(got));
            break;
        }
        total += got;
    }
    // The total is in bytes, so 1000 stands for 500 samples. A decode error early in the file can
    // therefore give this fault as well as its own.
    if (total < 1000) fault("decoded only " + std::to_string(total) + " bytes of Ogg Vorbis");
    ov_clear(&file);
}

void checkStore() {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2("/tmp/check.sqlite3", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        // SQLite normally hands back a handle even when opening fails; it carries the message and
        // still has to be closed.
        fault(std::string("sqlite3_open_v2: ") + sqlite3_errmsg(db));
        sqlite3_close(db);
        return;
    }
    const char* setup =
        "CREATE TABLE kv(k TEXT PRIMARY KEY, v INTEGER);"
        "BEGIN; INSERT INTO kv VALUES('coins', 250); INSERT INTO kv VALUES('level', 7); COMMIT;";
    char* error = nullptr;
    if (sqlite3_exec(db, setup, nullptr, nullptr, &error) != SQLITE_OK) {
        fault(std::string("sqlite3_exec: ") + (error != nullptr ? error : "?"));
        sqlite3_free(error);
    }
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT sum(v) FROM kv", -1, &stmt, nullptr);
    // 250 + 7 = 257 proves both rows arrived. If the table was not created, prepare leaves stmt
    // null and the test stops before stepping it.
    if (stmt == nullptr || sqlite3_step(stmt) != SQLITE_ROW || sqlite3_column_int64(stmt, 0) != 257)
        fault(std::string("SQLite read-back: ") + sqlite3_errmsg(db));
    // The statement must be finalized before the close, since sqlite3_close refuses while one is
    // outstanding. A null statement is accepted.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

void checkDocuments() {
    pugi::xml_document doc;
    // Missing pugixml children come back as empty nodes whose as_int() is 0, so a wrong tree fails
    // the comparison with 3 instead of crashing.
    if (!doc.load_string("<plist><dict><key>a</key><integer>3</integer></dict></plist>") ||
        doc.child("plist").child("dict").child("integer").text().as_int() != 3)
        fault("pugixml could not read a small plist");
    try {
        doc.select_nodes("//[");
        fault("pugixml accepted a broken XPath");
    } catch (const pugi::xpath_exception&) {
        // thrown across the library boundary and caught here: exceptions work
    }

    try {
        const auto j = nlohmann::json::parse(R"({"words": ["nest", "tens"], "stars": 3})");
        if (j.at("words").size() != 2 || j.at("stars").get<int>() != 3)
            fault("nlohmann::json read the wrong values");
        (void)nlohmann::json::parse("{broken");
        // Reached only if the parse above did not throw; the expected path jumps to the empty
        // handler.
        fault("nlohmann::json accepted broken JSON");
    } catch (const nlohmann::json::parse_error&) {
    }
}

} // namespace

int main() {
    // Zero starts no SDL subsystem, so no display or sound device is needed.
    if (SDL_Init(0) != 0) fault(std::string("SDL_Init: ") + SDL_GetError());
    SDL_version v;
    SDL_GetVersion(&v);
    std::printf("deps-check: SDL %d.%d.%d, SQLite %s\n", v.major, v.minor, v.patch, sqlite3_libversion());
    checkFonts();
    checkPictures();
    checkSound();
    checkStore();
    checkDocuments();
    SDL_Quit();
    if (faults == 0) std::printf("deps-check: all libraries work\n");
    return faults == 0 ? 0 : 1;
}
