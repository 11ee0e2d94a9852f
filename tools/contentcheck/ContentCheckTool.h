#pragma once
// The command line of contentcheck, kept apart from main() so tests can run it.
#include <ostream>
#include <string>
#include <vector>

namespace wn::contentcheck {

class ContentCheckTool {
  public:
    // Exit statuses: every catalogue clean (warnings allowed), faults found,
    // bad usage or a file that could not be read.
    static constexpr int kClean = 0;
    static constexpr int kFaults = 1;
    static constexpr int kUsage = 2;

    // args excludes the program name. Fault lines and statistics go to out,
    // usage and read errors to err.
    static int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
};

} // namespace wn::contentcheck
