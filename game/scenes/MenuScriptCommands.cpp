// Script commands of the home screen: `date YYYY-MM-DD` moves the local date
// the game sees (the time of day stays real), as `wordnest --date` does, so a
// script can come back "tomorrow" for the daily reward.
#include "engine/app/Engine.h"
#include "engine/app/ScriptRunner.h"
#include "engine/platform/Platform.h"

#include <string>

using namespace wn;

void registerMenuScriptCommands(ScriptRunner& runner) {
    runner.registerCommand("date", [](ScriptRunner& r, const ScriptRunner::Line& line, std::string& message) {
        std::optional<LocalDateTime> day = line.args.size() == 2 && line.args[1].size() == 10
                                               ? LocalDateTime::parse(line.args[1] + " 00:00:00")
                                               : std::nullopt;
        if (!day) {
            message = "date needs a real date like 2026-03-10";
            return ScriptRunner::Status::ScriptError;
        }
        r.engine().platform().setClock(Platform::clockOnDate(*day));
        return ScriptRunner::Status::Ok;
    });
}
