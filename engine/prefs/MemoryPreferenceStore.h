#pragma once
// A store that lives only as long as the process: tests, and tools that must
// not touch the player's file.
#include "engine/prefs/PreferenceStore.h"

namespace wn {

class MemoryPreferenceStore final : public PreferenceStore {
  protected:
    void changed(const std::string&) override {}
    void clearedAll() override {}
    void commitFrame() override {}
    bool commitNow() override { return true; }
};

} // namespace wn
