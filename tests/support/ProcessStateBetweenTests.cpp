// Linked into every game test binary: before each test the values the game
// keeps for the whole process go back to a new process's, the way the game's
// own restart does, and the settings a test pointed at its own server are
// dropped, so a case passes or fails the same whether it runs alone (as ctest
// runs it) or after any other case in the same binary.
#include "game/remote/GameSettings.h"
#include "game/scenes/ProcessState.h"

#include <gtest/gtest.h>

namespace {

struct ResetProcessState : ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        ProcessState::reset();
        GameSettings::clearOverrides();
    }
};

// Registered before gtest's main runs the tests; gtest owns the listener.
const bool registered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResetProcessState);
    return true;
}();

} // namespace
