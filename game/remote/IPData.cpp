/*
 * Turns the text of a lookup answer into a small record, either directly or as a background job
 * that delivers it through a future.
 */
#include "game/remote/IPData.h"

#include "game/remote/JsonNesting.h"

#include "engine/platform/Background.h"
#include "engine/platform/Log.h"

#include <nlohmann/json.hpp>

IPData IPData::fromJson(std::string_view text) {
    IPData data;
    if (!jsonNestsWithin(text, maxDepth)) {
        wn::log::warning("Country lookup: the answer nests deeper than " + std::to_string(maxDepth) +
                         " levels; refused");
        return data;
    }
    // With exceptions off, a syntax error yields a discarded value, which is not an object, so the
    // next check covers it too.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!j.is_object()) return data;
    auto member = [&j](const char* name) {
        auto it = j.find(name);
        return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    data.countryCode = member("countryCode");
    data.status = member("status");
    return data;
}

std::future<IPData> IPData::parseInBackground(std::string text) {
    // The job owns its text, so nothing of the caller's has to stay alive.
    return wn::runOffMainThread([text = std::move(text)] { return fromJson(text); });
}
