#pragma once
// Flags that describe this run of the game rather than the player's progress:
// they are never stored. The selection screen reads and sets them, and so do
// the level screen and the scene builders, so they live here beside the level
// catalogue that both sides already depend on. The globals holder
// (game/play/GlobalVariables) resets them when it becomes live at start-up.
struct RunFlags {
    // The next screen opens behind the loading cover and plays its leaving animation.
    static inline bool playLoadingDepartAtTheBegining = false;
    // A level screen has been opened since the game started.
    static inline bool backFromGameplay = false;
    // The selection screen's play button goes straight to the player's next level.
    static inline bool playLastLevel = true;

    // What the live globals holder sets when the game starts.
    static void resetForNewRun() {
        playLoadingDepartAtTheBegining = false;
        backFromGameplay = false;
        playLastLevel = true;
    }
};
