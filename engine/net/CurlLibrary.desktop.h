#pragma once
// libcurl, opened on the HTTP thread the first time the game goes online rather
// than by the dynamic linker before main(): libcurl and the TLS, Kerberos and
// LDAP libraries it needs are about a third of the game's shared libraries, and
// nothing before the first frame uses the network. Only the functions the HTTP
// worker calls are looked up.
#include <curl/curl.h>

#include <string>

namespace wn {

struct CurlLibrary {
    CURLcode (*global_init)(long flags) = nullptr;
    void (*global_cleanup)() = nullptr;
    CURL* (*easy_init)() = nullptr;
    CURLcode (*easy_setopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...) = nullptr;
    void (*easy_cleanup)(CURL*) = nullptr;
    const char* (*easy_strerror)(CURLcode) = nullptr;
    CURLM* (*multi_init)() = nullptr;
    CURLMcode (*multi_add_handle)(CURLM*, CURL*) = nullptr;
    CURLMcode (*multi_remove_handle)(CURLM*, CURL*) = nullptr;
    CURLMcode (*multi_perform)(CURLM*, int*) = nullptr;
    CURLMsg* (*multi_info_read)(CURLM*, int*) = nullptr;
    CURLMcode (*multi_poll)(CURLM*, curl_waitfd[], unsigned int, int, int*) = nullptr;
    CURLMcode (*multi_wakeup)(CURLM*) = nullptr;
    CURLMcode (*multi_cleanup)(CURLM*) = nullptr;

    // Opens libcurl once per process (later calls return the same table) or
    // returns null with `error` saying which file or function is missing.
    static const CurlLibrary* open(std::string& error);
    // The file name open() tries (the soname of the library the game is built against).
    static const char* fileName();
    // Opens `file` and fills `into`; false with `error` set if the file cannot be
    // opened or lacks one of the functions (the file is then closed again).
    static bool load(const char* file, CurlLibrary& into, std::string& error);
};

} // namespace wn
