/*
 * Binds libcurl at run time through dlopen and dlsym. load() looks up the entry points into a
 * local table and hands it over complete or not at all. open() runs load() under a once-flag and
 * keeps both the table and the failure text in function statics, so a failed attempt is remembered
 * and later calls get the same error without a retry.
 */
#include "engine/net/CurlLibrary.desktop.h"

#include <dlfcn.h>

#include <mutex>

namespace wn {

namespace {
// Only the first absent name is kept: if curl_multi_poll and curl_multi_wakeup are both absent,
// `missing` ends as "curl_multi_poll".
template <typename F> bool find(void* handle, const char* name, F& into, std::string& missing) {
    into = reinterpret_cast<F>(dlsym(handle, name));
    if (!into && missing.empty()) missing = name;
    return into != nullptr;
}
} // namespace

const char* CurlLibrary::fileName() {
    // The ABI of libcurl.so.4 has been kept since 2006; the build's headers are
    // at least as new as every function below (7.68+ for multi_poll/wakeup).
    return "libcurl.so.4";
}

bool CurlLibrary::load(const char* file, CurlLibrary& into, std::string& error) {
    // RTLD_NOW makes an unresolved symbol fail here, with a reason, rather than at some later
    // call.
    void* handle = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        // Reading dlerror() also clears it, so its text is fetched once and kept.
        const char* why = dlerror();
        error = std::string("cannot open ") + file + ": " + (why ? why : "unknown error");
        return false;
    }
    std::string missing;
    // Filled apart from `into`, so a failed load leaves the caller's table untouched.
    CurlLibrary t;
    find(handle, "curl_global_init", t.global_init, missing);
    find(handle, "curl_global_cleanup", t.global_cleanup, missing);
    find(handle, "curl_easy_init", t.easy_init, missing);
    find(handle, "curl_easy_setopt", t.easy_setopt, missing);
    find(handle, "curl_easy_getinfo", t.easy_getinfo, missing);
    find(handle, "curl_easy_cleanup", t.easy_cleanup, missing);
    find(handle, "curl_easy_strerror", t.easy_strerror, missing);
    find(handle, "curl_multi_init", t.multi_init, missing);
    find(handle, "curl_multi_add_handle", t.multi_add_handle, missing);
    find(handle, "curl_multi_remove_handle", t.multi_remove_handle, missing);
    find(handle, "curl_multi_perform", t.multi_perform, missing);
    find(handle, "curl_multi_info_read", t.multi_info_read, missing);
    find(handle, "curl_multi_poll", t.multi_poll, missing);
    find(handle, "curl_multi_wakeup", t.multi_wakeup, missing);
    find(handle, "curl_multi_cleanup", t.multi_cleanup, missing);
    if (!missing.empty()) {
        error = std::string(file) + " has no " + missing + " (libcurl 7.68 or newer is needed)";
        dlclose(handle);
        return false;
    }
    // Kept open for the life of the process: libcurl's TLS back-end registers
    // exit handlers that must stay mapped.
    into = t;
    return true;
}

const CurlLibrary* CurlLibrary::open(std::string& error) {
    static std::once_flag once;
    static CurlLibrary table;
    static bool opened = false;
    static std::string failure;
    // Threads arriving during the first call wait for it to finish, so the statics can be read
    // below without a lock.
    std::call_once(once, [] { opened = load(fileName(), table, failure); });
    if (!opened) error = failure;
    return opened ? &table : nullptr;
}

} // namespace wn
