#pragma once
// Numbers as the remote documents write them: plain decimal text, perhaps with
// white space around it. Independent of the C locale, so a device set to a
// language that writes "1,5" still reads "1.5".
#include <cstdint>
#include <optional>
#include <string_view>

class DecimalNumber {
  public:
    // A 32-bit signed integer with an optional sign; nullopt when the text is
    // anything else or out of range.
    static std::optional<std::int32_t> parseInt32(std::string_view text);
    // A finite 32-bit float ("1.5", "-2", "3e2"); nullopt for anything else,
    // including inf, nan and values beyond float range.
    static std::optional<float> parseFloat(std::string_view text);
    // The text without leading and trailing ASCII white space.
    static std::string_view trim(std::string_view text);

    DecimalNumber() = delete;
};
