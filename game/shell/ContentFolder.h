#pragma once
// Where the game's shipped content is: --content when given, else the first
// of the platform's candidates (beside the binary, ../share/wordnest) that
// holds it. A folder is the game's content when the few files every start
// reads are there; the rest is reported by whoever reads it.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

class ContentFolder {
  public:
    // The files and folders a content folder must hold, relative to it.
    static const std::vector<std::string>& requiredParts();
    // The first required part missing from dir; empty when it holds them all.
    static std::string missingPart(const std::filesystem::path& dir);
    // Picks the folder. On failure returns nullopt with one plain sentence in error.
    static std::optional<std::filesystem::path> locate(const std::optional<std::filesystem::path>& override,
                                                       std::string& error);
};
