// contentcheck: validates level catalogues before they ship.
#include "tools/contentcheck/ContentCheckTool.h"

#include <iostream>

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    std::vector<std::string> args(argv + 1, argv + argc);
    return wn::contentcheck::ContentCheckTool::run(args, std::cout, std::cerr);
}
