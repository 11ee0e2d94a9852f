// libcurl is opened by the HTTP thread, not by the loader before main().
#include "engine/net/CurlLibrary.desktop.h"

#include <gtest/gtest.h>

#include <link.h>

#include <string>
#include <vector>

extern ElfW(Dyn) _DYNAMIC[];

namespace {

// The libraries this executable asks the loader for (its DT_NEEDED entries).
std::vector<std::string> neededByThisProgram() {
    const char* strings = nullptr;
    for (ElfW(Dyn)* d = _DYNAMIC; d->d_tag != DT_NULL; ++d)
        if (d->d_tag == DT_STRTAB) strings = reinterpret_cast<const char*>(d->d_un.d_ptr);
    std::vector<std::string> names;
    if (!strings) return names;
    for (ElfW(Dyn)* d = _DYNAMIC; d->d_tag != DT_NULL; ++d)
        if (d->d_tag == DT_NEEDED) names.emplace_back(strings + d->d_un.d_val);
    return names;
}

TEST(CurlLibrary, TheHttpModuleDoesNotMakeTheLoaderOpenLibcurl) {
    // This test links the HTTP module as the game does; libcurl (and the TLS,
    // Kerberos and LDAP libraries behind it) must not be loaded before main().
    const std::vector<std::string> needed = neededByThisProgram();
    ASSERT_FALSE(needed.empty()) << "the dynamic section could not be read";
    for (const std::string& n : needed)
        EXPECT_EQ(n.find("libcurl"), std::string::npos) << n;
}

TEST(CurlLibrary, TheSystemsLibcurlHasEveryFunctionTheWorkerCalls) {
    std::string error;
    const wn::CurlLibrary* curl = wn::CurlLibrary::open(error);
    ASSERT_NE(curl, nullptr) << error;
    EXPECT_EQ(wn::CurlLibrary::open(error), curl) << "opened once per process";
    EXPECT_NE(curl->easy_strerror(CURLE_OK), nullptr);
}

TEST(CurlLibrary, AFileThatIsNotLibcurlIsRefusedWithWhatIsMissing) {
    struct Case {
        const char* file;
        const char* said;
    } cases[] = {
        {"libwordnest-not-there.so.9", "cannot open libwordnest-not-there.so.9"},
        {"libm.so.6", "libm.so.6 has no curl_global_init"},
    };
    for (const Case& c : cases) {
        wn::CurlLibrary table;
        std::string error;
        EXPECT_FALSE(wn::CurlLibrary::load(c.file, table, error)) << c.file;
        EXPECT_NE(error.find(c.said), std::string::npos) << error;
        EXPECT_EQ(table.multi_init, nullptr) << c.file;
    }
}

} // namespace
