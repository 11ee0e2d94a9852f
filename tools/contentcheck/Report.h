#pragma once
// Collects what the checker found in the catalogues, in the order it was found.
#include <string>
#include <string_view>
#include <vector>

namespace wn::contentcheck {

// A level address as the game counts it; -1 marks a part that does not apply.
struct Address {
    int pack = -1;
    int world = -1;
    int level = -1;
};

struct Fault {
    std::string file;
    int line = 0; // 0 when the fault has no place in the file
    Address at;
    std::string message;
    bool warning = false;

    // "FILE:LINE: pack P world W level L: message", leaving out what is unknown.
    std::string format() const;
};

class Report {
  public:
    void fault(std::string_view file, int line, Address at, std::string message);
    // Warnings are printed like faults but never fail the check.
    void warning(std::string_view file, int line, Address at, std::string message);

    const std::vector<Fault>& entries() const { return entries_; }
    int faultCount() const { return faults_; }
    int warningCount() const { return warnings_; }

  private:
    std::vector<Fault> entries_;
    int faults_ = 0;
    int warnings_ = 0;
};

// Quotes catalogue text for a message: control and non-ASCII bytes become \xNN
// and long text is cut, so junk in a file cannot garble the report.
std::string quote(std::string_view text);

} // namespace wn::contentcheck
