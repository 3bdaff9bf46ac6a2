#pragma once
// libcurl, loaded when the first transfer begins instead of when the program starts: it and the
// thirty libraries it brings cost every start some milliseconds, and most runs fetch nothing.

#include <string>

#include <curl/curl.h>

namespace strikeout {

// The functions of libcurl that a fetch calls.
struct CurlLibrary {
    CURL* (*easyInit)();
    CURLcode (*easySetopt)(CURL*, CURLoption, ...);
    CURLcode (*easyPerform)(CURL*);
    CURLcode (*easyGetinfo)(CURL*, CURLINFO, ...);
    void (*easyCleanup)(CURL*);
    curl_slist* (*slistAppend)(curl_slist*, const char*);
    void (*slistFreeAll)(curl_slist*);
};

// The library, loaded and initialised once for the whole program (any thread may ask first);
// null when it cannot be loaded, with the loader's reason in `why`.
const CurlLibrary* curlLibrary(std::string* why = nullptr);

}  // namespace strikeout
