// libcurl's process-wide state, owned like any other handle: set up once at start, before any
// thread that may use libcurl exists, and torn down last, once no easy or multi handle is left.
// curl_global_init is not thread-safe in the libcurl this builds against, and libcurl's own
// lazy set-up inside curl_easy_init would run it on whichever worker came first:
// https://curl.se/libcurl/c/curl_global_init.html
#pragma once

namespace ostrelan::http {

class CurlGlobal {
 public:
  CurlGlobal();
  ~CurlGlobal();
  CurlGlobal(const CurlGlobal&) = delete;
  CurlGlobal& operator=(const CurlGlobal&) = delete;
};

}  // namespace ostrelan::http
