// bare_window: the yardstick for the game's start-up. A bare SDL2 + SDL2_ttf
// program that does what the game's first frame needs at the least: open a
// window like the game's (540x960, accelerated renderer with vsync), load a
// font, open the sound device the way the game's mixer does (the audio
// driver comes from SDL_AUDIODRIVER, as the game's), draw one line of text and
// present it; --no-audio leaves the sound device closed. With WORDNEST_LAUNCH_NS set (the
// launcher's CLOCK_REALTIME in nanoseconds) it prints the seconds from launch
// to the first frame shown, then quits; tools/firstframe/measure-first-frame.sh
// runs it and the game in turn. --idle keeps the window open after that frame,
// asleep in SDL's event wait until it is closed: the floor the game's still
// screens are measured against (tools/idle/measure-idle.sh).
#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

static double sinceLaunch() {
    const char* env = std::getenv("WORDNEST_LAUNCH_NS");
    if (!env) return -1;
    timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    long long now = (long long)ts.tv_sec * 1000000000LL + ts.tv_nsec;
    return double(now - std::atoll(env)) / 1e9;
}

int main(int argc, char** argv) {
    const char* font = "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf";
    bool audio = true;
    bool idle = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--no-audio") == 0)
            audio = false;
        else if (std::strcmp(argv[i], "--idle") == 0)
            idle = true;
        else
            font = argv[i];
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0 || TTF_Init() != 0) {
        std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* w = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                     SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* r =
        w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC) : nullptr;
    // As the game's mixer: its own audio subsystem, 44.1 kHz stereo, 1024 frames,
    // Ogg decoding ready. A device that does not open is no reason to stop there either.
    bool mixerOpen = false;
    if (audio && SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        mixerOpen = Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0;
        if (mixerOpen) {
            Mix_Init(MIX_INIT_OGG);
            Mix_AllocateChannels(32);
        } else {
            std::fprintf(stderr, "bare_window: no sound device: %s\n", Mix_GetError());
        }
    }
    TTF_Font* f = TTF_OpenFont(font, 48);
    if (!r || !f) {
        std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, "Wordnest", SDL_Color{255, 240, 220, 255});
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
    SDL_SetRenderDrawColor(r, 0x2b, 0x24, 0x36, 255);
    SDL_RenderClear(r);
    SDL_Rect dst{(540 - s->w) / 2, 400, s->w, s->h};
    SDL_RenderCopy(r, t, nullptr, &dst);
    SDL_RenderPresent(r);
    double first = sinceLaunch();
    if (first >= 0) std::printf("first-frame %.4f\n", first);
    std::fflush(stdout);
    // A window that shows one still picture: woken only by what the window
    // system sends (an expose is answered with the same picture again).
    for (SDL_Event e; idle && SDL_WaitEvent(&e);) {
        if (e.type == SDL_QUIT) break;
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) {
            SDL_RenderClear(r);
            SDL_RenderCopy(r, t, nullptr, &dst);
            SDL_RenderPresent(r);
        }
    }
    SDL_FreeSurface(s);
    SDL_DestroyTexture(t);
    TTF_CloseFont(f);
    if (mixerOpen) {
        Mix_CloseAudio();
        Mix_Quit();
    }
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(w);
    TTF_Quit();
    SDL_Quit();
    return 0;
}
