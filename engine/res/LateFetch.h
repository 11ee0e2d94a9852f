#pragma once
// The browser's side of late files (see Resources): after the first frame the
// page fetches every file the content folder lists as late, one at a time in
// the list's order, from the folder `late/` beside the page, writes each into
// the content folder and tells the resources it has arrived. A fetch that
// fails is tried again a few times, further apart each time; a file that never
// comes is done without, as the game does until it arrives.
//
// The desktop has no such step: its content folder is whole from the start.
#include <functional>
#include <string>

namespace wn {

class Resources;

class LateFetch {
  public:
    // Starts fetching `resources.lateFiles()` that are still late, relative to
    // `baseUrl` (a folder URL ending in '/', relative to the page). `wake` is
    // called after each arrival so a sleeping loop comes round to see it.
    // `resources` must outlive the page (the engine's does).
    static void start(Resources& resources, std::string baseUrl, std::function<void()> wake);
};

} // namespace wn
