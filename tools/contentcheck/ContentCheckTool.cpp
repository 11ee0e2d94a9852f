#include "tools/contentcheck/ContentCheckTool.h"

#include "tools/contentcheck/CatalogueChecker.h"
#include "tools/contentcheck/WordLists.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace wn::contentcheck {
namespace {

constexpr const char* kUsageText =
    "usage: contentcheck [--scowl DIR] [--blocklist FILE] [--stats] CATALOGUE.xml...\n"
    "  --scowl DIR       SCOWL word lists (default /usr/share/dict/scowl)\n"
    "  --blocklist FILE  words no level may use, one per line\n"
    "  --stats           print the size and shape of each catalogue\n";

std::string plural(int n, const char* word) {
    return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

bool readFile(const std::string& path, std::string& out, std::string& error) {
    // A folder opens as a stream on Linux and reads as empty; it is no catalogue.
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        error = "is a folder";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = std::strerror(errno);
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) {
        error = "read error";
        return false;
    }
    out = std::move(buffer).str();
    return true;
}

} // namespace

int ContentCheckTool::run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::string scowlDir = "/usr/share/dict/scowl";
    std::string blocklist;
    bool stats = false;
    std::vector<std::string> files;
    bool optionsDone = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsDone || arg.empty() || arg[0] != '-') {
            files.push_back(arg);
        } else if (arg == "--") {
            optionsDone = true;
        } else if ((arg == "--scowl" || arg == "--blocklist") && i + 1 < args.size()) {
            (arg == "--scowl" ? scowlDir : blocklist) = args[++i];
        } else if (arg == "--stats") {
            stats = true;
        } else if (arg == "--help" || arg == "-h") {
            out << kUsageText;
            return kClean;
        } else {
            err << "contentcheck: unknown or incomplete option " << arg << "\n" << kUsageText;
            return kUsage;
        }
    }
    if (files.empty()) {
        err << kUsageText;
        return kUsage;
    }

    WordLists words;
    std::string error;
    if (!words.loadScowl(scowlDir, error) || (!blocklist.empty() && !words.loadBlocklist(blocklist, error))) {
        err << "contentcheck: " << error << "\n";
        return kUsage;
    }

    int status = kClean;
    int checked = 0;
    Report report;
    CatalogueChecker checker(words, report);
    for (const std::string& file : files) {
        std::string bytes;
        if (!readFile(file, bytes, error)) {
            err << "contentcheck: cannot read " << file << ": " << error << "\n";
            status = kUsage;
            continue;
        }
        std::size_t first = report.entries().size();
        CatalogueStats counts = checker.check(file, bytes);
        for (std::size_t i = first; i < report.entries().size(); ++i)
            out << report.entries()[i].format() << "\n";
        if (stats) counts.print(out, file);
        ++checked;
    }
    out << "contentcheck: " << plural(checked, "catalogue") << ", " << plural(report.faultCount(), "fault")
        << ", " << plural(report.warningCount(), "warning") << "\n";
    if (status == kClean && report.faultCount() > 0) status = kFaults;
    return status;
}

} // namespace wn::contentcheck
