// Feeds arbitrary bytes to the catalogue checker as if they were a catalogue:
// whatever the file holds, the checker must report and return.
#include "tools/contentcheck/CatalogueChecker.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

wn::contentcheck::WordLists* gWords = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    gWords = new wn::contentcheck::WordLists();
    std::string error;
    // The real lists make the word rules reachable; a handful of words still
    // exercises them where SCOWL is not installed.
    if (!gWords->loadScowl("/usr/share/dict/scowl", error))
        for (const char* word : {"top", "pot", "opt", "stop", "spot", "post", "tops", "pots"})
            gWords->addWord(word, 10);
    gWords->addBlocked("sot");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    wn::contentcheck::Report report;
    wn::contentcheck::CatalogueChecker checker(*gWords, report);
    checker.check("fuzz.xml", std::string_view(reinterpret_cast<const char*>(data), size));
    std::size_t length = 0;
    for (const auto& fault : report.entries())
        length += fault.format().size();
    return length > 0 ? 0 : 0;
}
