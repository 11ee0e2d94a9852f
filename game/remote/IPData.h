#pragma once
// The answer of the IP geolocation lookup: only "status" and "countryCode"
// matter; every other member is ignored.
#include <string>
#include <string_view>

struct IPData {
    std::string countryCode;
    std::string status;

    // Members are matched by name. A member that is missing or not a string
    // reads as empty, and text that is not a JSON object gives the empty record,
    // whose status is not "success", so a broken answer decides nothing.
    static IPData fromJson(std::string_view text);
};
