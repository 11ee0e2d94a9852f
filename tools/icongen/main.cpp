// icongen: draws the game's desktop icon with the engine's own renderer (a warm
// rounded tile with the letter circle's "W" in the title font) and writes it as
// PNG. The build runs it for `cmake --install` and the .deb:
//   icongen --content DIR --size 256 --out wordnest.png
// --full-bleed 1 fills the whole square instead (no rounded corners, no rim):
// the form a phone crops to its own mask shape (the web app's maskable icon)
// or lays on a black square (the home-screen icon of iOS). The circle and its
// letter keep within the middle 80 %, the part every mask leaves.
#include "engine/platform/Platform.h"
#include "engine/render/FontCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextPainter.h"

#include <SDL.h>

#include <cstdlib>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    std::string content, out = "wordnest.png";
    int size = 256;
    bool fullBleed = false;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--content")
            content = argv[i + 1];
        else if (a == "--out")
            out = argv[i + 1];
        else if (a == "--size")
            size = std::atoi(argv[i + 1]);
        else if (a == "--full-bleed")
            fullBleed = std::string(argv[i + 1]) != "0";
        else {
            std::cerr << "icongen: unknown option " << a << "\n";
            return 2;
        }
    }
    if (size < 16 || size > 1024) {
        std::cerr << "icongen: --size must be 16 to 1024\n";
        return 2;
    }
    if (content.empty()) content = wn::Platform::defaultContentDir("wordnest").string();
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::cerr << "icongen: SDL could not start: " << SDL_GetError() << "\n";
        return 1;
    }
    int status = 0;
    {
        auto r = wn::Renderer::createSoftware(size, size);
        if (!r) return 1;
        r->beginFrame(wn::Color::clear());
        float s = float(size);
        wn::PanelStyle tile;
        tile.rect = {s * 0.04f, s * 0.04f, s * 0.92f, s * 0.92f};
        tile.cornerRadius = s * 0.2f;
        tile.fill = wn::Color::rgb(0xffb45c);
        tile.bottomFill = wn::Color::rgb(0xe86a3a);
        tile.border = wn::PanelBorder{wn::Color::rgb(0xfff1dc), s * 0.02f};
        if (fullBleed) {
            tile.rect = {0, 0, s, s};
            tile.cornerRadius = 0;
            tile.border.reset();
        }
        r->drawRoundedRect(tile);
        r->drawCircle({s * 0.5f, s * 0.5f}, s * 0.33f, wn::Color::rgb(0xfff6ea),
                      wn::PanelBorder{wn::Color::rgb(0x7a3b2e), s * 0.015f});
        wn::FontCache fonts(*r, content);
        wn::Font* font = fonts.get("lobster", int(s * 0.42f));
        if (!font) {
            std::cerr << "icongen: the title font is not in " << content << "/fonts\n";
            status = 1;
        } else {
            wn::TextPainter::draw(*r, *font, "W", {s * 0.5f, s * 0.52f}, wn::Color::rgb(0x7a3b2e),
                                  {wn::HAlign::Center, wn::VAlign::Middle});
            if (!r->savePng(out)) {
                std::cerr << "icongen: could not write " << out << "\n";
                status = 1;
            }
        }
    }
    SDL_Quit();
    return status;
}
