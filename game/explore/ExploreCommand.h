#pragma once
// `wordnest explore [options]`: the explorer's command line (see Explorer.h).
#include <string>
#include <vector>

int runExploreCommand(const std::vector<std::string>& args);
