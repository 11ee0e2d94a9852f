// Feeds arbitrary text to the reader of the daily rewards' last visit
// ("VremeQuit"). Nothing may crash; a text it accepts must be exactly the form
// the game writes; the check must call the next calendar day the next day, the
// same day no change and two days later a gap; and leaving the game with any
// stored text must leave a readable visit behind.
#include "engine/platform/LocalDateTime.h"
#include "engine/platform/Log.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "game/engagement/DailyRewards.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace {

namespace chr = std::chrono;
using wn::LocalDateTime;

// `days` calendar days after `t`, at the same time of day, worked out apart
// from the game's own day arithmetic; null past the years the game writes.
std::optional<LocalDateTime> daysLater(const LocalDateTime& t, int days) {
    const chr::year_month_day ymd{
        chr::sys_days{chr::year_month_day{chr::year{t.year}, chr::month{unsigned(t.month)},
                                          chr::day{unsigned(t.day)}}} +
        chr::days{days}};
    return LocalDateTime::make(int(ymd.year()), int(unsigned(ymd.month())), int(unsigned(ymd.day())), t.hour,
                               t.minute, t.second);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    wn::log::setEchoToStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    LocalDateTime::parse(text);
    if (std::optional<LocalDateTime> last = LocalDateTime::parseIso8601(text)) {
        if (last->formatIso8601() != text) __builtin_trap();
        using Visit = DailyRewards::Visit;
        if (DailyRewards::classify(*last, *last) != Visit::NoChange) __builtin_trap();
        if (auto next = daysLater(*last, 1); next && DailyRewards::classify(*next, *last) != Visit::NextDay)
            __builtin_trap();
        if (auto gap = daysLater(*last, 2); gap && DailyRewards::classify(*gap, *last) != Visit::Gap)
            __builtin_trap();
        if (auto before = daysLater(*last, -1);
            before && DailyRewards::classify(*before, *last) != Visit::NoChange)
            __builtin_trap();
    }
    // Leaving the game (pause, quit) reads the stored visit and may keep it.
    wn::MemoryPreferenceStore prefs;
    prefs.setString("VremeQuit", text);
    const LocalDateTime now = *LocalDateTime::make(2026, 3, 11, 8, 30, 0);
    DailyRewards::recordLeaving(prefs, now);
    if (!LocalDateTime::parseIso8601(prefs.getString("VremeQuit"))) __builtin_trap();
    return 0;
}
