#include "tools/contentcheck/ContentCheckTool.h"

#include "game/story/LocationFile.h"
#include "tools/contentcheck/CatalogueChecker.h"
#include "tools/contentcheck/WordLists.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wn::contentcheck {
namespace {

constexpr const char* kUsageText =
    "usage: contentcheck [--scowl DIR] [--blocklist FILE] [--stats] FILE...\n"
    "  FILE              a level catalogue (.xml) or a story location (.json)\n"
    "  --scowl DIR       SCOWL word lists (default /usr/share/dict/scowl)\n"
    "  --blocklist FILE  words no level may use, one per line\n"
    "  --stats           print the size and shape of each catalogue\n";

// Story locations are JSON; everything else is read as a level catalogue.
bool isStoryFile(const std::string& path) {
    // The length test comes first because size() - 5 would wrap round for a shorter path. The
    // match is case-sensitive, so "a.JSON" counts as a catalogue.
    return path.size() >= 5 && path.compare(path.size() - 5, 5, ".json") == 0;
}

std::string plural(int n, const char* word) {
    return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

// What a path names when it is not a regular file, for the refusal line.
std::string notRegular(mode_t mode) {
    if (S_ISDIR(mode)) return "is a folder";
    if (S_ISFIFO(mode)) return "is a FIFO, not a regular file";
    if (S_ISSOCK(mode)) return "is a socket, not a regular file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a regular file";
    return "is not a regular file";
}

bool readFile(const std::string& path, std::string& out, std::string& error) {
    // Opened without blocking and judged by what was opened, not by a look
    // beforehand: a FIFO would otherwise wait for a writer for ever, and a
    // folder reads as empty. A symlink loop fails the open itself.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        error = std::strerror(errno);
        ::close(fd);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        error = notRegular(st.st_mode);
        ::close(fd);
        return false;
    }
    std::string bytes;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = std::string("read error: ") + std::strerror(errno);
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        bytes.append(buffer, size_t(n));
    }
    ::close(fd);
    out = std::move(bytes);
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

    // The word lists serve the catalogues only; a run over story files needs none.
    WordLists words;
    std::string error;
    const bool anyCatalogue =
        std::any_of(files.begin(), files.end(), [](const std::string& f) { return !isStoryFile(f); });
    if (anyCatalogue && (!words.loadScowl(scowlDir, error) ||
                         (!blocklist.empty() && !words.loadBlocklist(blocklist, error)))) {
        err << "contentcheck: " << error << "\n";
        return kUsage;
    }

    int status = kClean;
    int checked = 0;
    int stories = 0;
    int storyFaults = 0;
    int storyWarnings = 0;
    int pricedRooms = 0, houseTasks = 0, houseKeys = 0;
    int refused = 0; // paths that were not read: missing, folders, FIFOs, loops
    Report report;
    CatalogueChecker checker(words, report);
    for (const std::string& file : files) {
        std::string bytes;
        if (!readFile(file, bytes, error)) {
            err << "contentcheck: cannot read " << file << ": " << error << "\n";
            status = kUsage;
            ++refused;
            continue;
        }
        if (isStoryFile(file)) {
            // The game's own reader judges the file, so both apply the same rules.
            std::vector<std::string> faults = LocationFile::faults(bytes, file);
            for (const std::string& fault : faults) {
                out << fault << "\n";
                ++storyFaults;
            }
            // What the game reads with a fallback is worth fixing but stops nothing.
            for (const std::string& warning : LocationFile::readerWarnings(bytes, file)) {
                out << warning << "\n";
                ++storyWarnings;
            }
            ++stories;
            // What the room costs, to keep the house's prices in view of its word levels.
            std::string ignored;
            if (std::optional<LocationData> data =
                    faults.empty() ? LocationFile::parse(bytes, file, ignored) : std::nullopt) {
                int keys = 0;
                const auto& levels = data->story.story_level_system.front().level_system;
                for (const level_system& l : levels)
                    keys += l.object_price;
                out << file << ": " << data->location << ": " << plural(int(levels.size()), "task") << ", "
                    << plural(keys, "key") << "\n";
                houseTasks += int(levels.size());
                houseKeys += keys;
                ++pricedRooms;
            }
            continue;
        }
        std::size_t first = report.entries().size();
        CatalogueStats counts = checker.check(file, bytes);
        for (std::size_t i = first; i < report.entries().size(); ++i)
            out << report.entries()[i].format() << "\n";
        if (stats) counts.print(out, file);
        ++checked;
    }
    if (pricedRooms > 1)
        out << "contentcheck: " << plural(pricedRooms, "room") << ", " << plural(houseTasks, "task") << ", "
            << plural(houseKeys, "key") << " in all\n";
    const int faults = report.faultCount() + storyFaults;
    out << "contentcheck: ";
    if (checked == 0 && stories == 0 && refused > 0) {
        // "0 catalogues, 0 faults" would read as a clean run.
        out << "nothing checked, " << plural(refused, "file") << " refused\n";
        return status;
    }
    if (checked > 0 || stories == 0) out << plural(checked, "catalogue") << ", ";
    if (stories > 0) out << plural(stories, "story file") << ", ";
    out << plural(faults, "fault") << ", " << plural(report.warningCount() + storyWarnings, "warning");
    if (refused > 0) out << ", " << plural(refused, "file") << " refused";
    out << "\n";
    if (status == kClean && faults > 0) status = kFaults;
    return status;
}

} // namespace wn::contentcheck
