#pragma once
// Shared by the checker tests: the fixture word lists and a way to run the
// checker over text and read back the lines it would print.
#include "tools/contentcheck/CatalogueChecker.h"
#include "tools/contentcheck/WordLists.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace wn::contentcheck::test {

inline std::string fixturePath(const std::string& name) {
    return std::string(CONTENTCHECK_FIXTURES) + "/" + name;
}

inline std::string readFixture(const std::string& name) {
    std::ifstream in(fixturePath(name), std::ios::binary);
    EXPECT_TRUE(in) << "missing fixture " << name;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The tiny SCOWL folder and block list under fixtures/, read the way the tool reads them.
inline const WordLists& fixtureWords() {
    static const WordLists words = [] {
        WordLists lists;
        std::string error;
        EXPECT_TRUE(lists.loadScowl(fixturePath("scowl"), error)) << error;
        EXPECT_TRUE(lists.loadBlocklist(fixturePath("blocklist.txt"), error)) << error;
        return lists;
    }();
    return words;
}

// Every line the checker reports for bytes; warnings only when asked for.
inline std::vector<std::string> checkLines(const WordLists& words, const std::string& file,
                                           const std::string& bytes, bool withWarnings = true) {
    Report report;
    CatalogueChecker(words, report).check(file, bytes);
    std::vector<std::string> lines;
    for (const Fault& fault : report.entries())
        if (withWarnings || !fault.warning) lines.push_back(fault.format());
    return lines;
}

} // namespace wn::contentcheck::test
