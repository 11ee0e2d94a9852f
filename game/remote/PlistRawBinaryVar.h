#pragma once
// The record a game-data document describes (one per document). Nothing in the
// game reads these yet; the controller keeps the downloaded texts.
#include <string>
#include <vector>

struct PlistRawBinaryVar {
    std::string version = "V0.0";
    std::vector<std::string> plistTargets;         // "DataL1" .. "DataL10"
    std::vector<std::string> plistTargets2;        // "Data2L1" .. "Data2L10"
    std::vector<std::string> kitchenUpgradePrices; // "kUpg_1" .. "kUpg_6"
    std::vector<std::string> productUpgradePrices; // "ppUpg_1" .. "ppUpg_4"
};
