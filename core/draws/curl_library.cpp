#include "core/draws/curl_library.h"

#include "core/common/os_library.h"

namespace strikeout {
namespace {

struct Loaded {
    CurlLibrary library{};
    bool ok = false;
    std::string why;
};

template <class Function>
bool find(void* handle, const char* name, Function& function, std::string& why) {
    function = reinterpret_cast<Function>(sharedLibrarySymbol(handle, name, why));
    return function != nullptr;
}

Loaded load() {
    Loaded loaded;
    // The library the program was built against, by its soname; never unloaded.
    void* handle = loadSharedLibrary(STRIKEOUT_CURL_SONAME, loaded.why);
    if (handle == nullptr) {
        return loaded;
    }
    CURLcode (*globalInit)(long) = nullptr;
    CurlLibrary& l = loaded.library;
    loaded.ok = find(handle, "curl_global_init", globalInit, loaded.why) &&
                find(handle, "curl_easy_init", l.easyInit, loaded.why) &&
                find(handle, "curl_easy_setopt", l.easySetopt, loaded.why) &&
                find(handle, "curl_easy_perform", l.easyPerform, loaded.why) &&
                find(handle, "curl_easy_getinfo", l.easyGetinfo, loaded.why) &&
                find(handle, "curl_easy_cleanup", l.easyCleanup, loaded.why) &&
                find(handle, "curl_slist_append", l.slistAppend, loaded.why) &&
                find(handle, "curl_slist_free_all", l.slistFreeAll, loaded.why);
    if (loaded.ok && globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        loaded.ok = false;
        loaded.why = "curl_global_init";
    }
    return loaded;
}

}  // namespace

const CurlLibrary* curlLibrary(std::string* why) {
    static const Loaded loaded = load();  // once, whichever thread comes first
    if (!loaded.ok && why != nullptr) {
        *why = loaded.why;
    }
    return loaded.ok ? &loaded.library : nullptr;
}

}  // namespace strikeout
