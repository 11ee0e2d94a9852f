#include "game/remote/IPData.h"

#include <nlohmann/json.hpp>

IPData IPData::fromJson(std::string_view text) {
    IPData data;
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
