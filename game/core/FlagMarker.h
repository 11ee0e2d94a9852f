/*
 * Gives the flag markers one spelling each; Keys::isFlagSet compares them exactly, case included,
 * so "true" and "YES" are different markers and cannot stand in for each other.
 */
#pragma once
#include <string_view>

// The marker strings that flags are compared with.
struct FlagMarker {
    static constexpr std::string_view True = "true";
    static constexpr std::string_view False = "false";
    static constexpr std::string_view ss = "ss";
    static constexpr std::string_view sds = "sds";
    static constexpr std::string_view end = "end";
    static constexpr std::string_view tutsoff = "tutsoff";
    static constexpr std::string_view YES = "YES";
    static constexpr std::string_view NO = "NO";

    FlagMarker() = delete;
};
