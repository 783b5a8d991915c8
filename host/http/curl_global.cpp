/*
 * Runs libcurl's process-wide set-up when a CurlGlobal is constructed and its clean-up when it is
 * destroyed.
 */
#include "http/curl_global.h"

#include <curl/curl.h>

namespace ostrelan::http {

CurlGlobal::CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }

CurlGlobal::~CurlGlobal() { curl_global_cleanup(); }

}  // namespace ostrelan::http
