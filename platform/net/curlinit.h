#pragma once

#include <curl/curl.h>

namespace net::detail {

// libcurl's global set-up, once for the process, before the first handle.
inline void curlGlobalInit()
{
    static const bool done = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
    (void)done;
}

} // namespace net::detail
