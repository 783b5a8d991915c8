#include "http/call_timing.h"

#include <algorithm>
#include <cmath>

namespace ostrelan::http {
namespace {

// libcurl's timers are microseconds since the hop started, each phase ending where the next
// one's timer stands (https://curl.se/libcurl/c/curl_easy_getinfo.html#TIMES); 0 when the
// phase did not happen (no TLS over plain http).
curl_off_t timer(CURL* easy, CURLINFO info) {
  curl_off_t us = 0;
  if (curl_easy_getinfo(easy, info, &us) != CURLE_OK) return 0;
  return std::max<curl_off_t>(us, 0);
}

// Milliseconds with three decimals at most.
double ms(double microseconds) { return std::round(std::max(microseconds, 0.0)) / 1000.0; }

}  // namespace

Json call_timing(CURL* final_hop, std::chrono::steady_clock::duration redirects) {
  const auto dns = timer(final_hop, CURLINFO_NAMELOOKUP_TIME_T);
  const auto connect = std::max(timer(final_hop, CURLINFO_CONNECT_TIME_T), dns);
  const auto tls_end = timer(final_hop, CURLINFO_APPCONNECT_TIME_T);
  const auto handshake = tls_end > 0 ? std::max(tls_end, connect) : connect;
  const auto first_byte = std::max(timer(final_hop, CURLINFO_STARTTRANSFER_TIME_T), handshake);
  const auto total = std::max(timer(final_hop, CURLINFO_TOTAL_TIME_T), first_byte);
  curl_off_t bytes = 0;
  if (curl_easy_getinfo(final_hop, CURLINFO_SIZE_DOWNLOAD_T, &bytes) != CURLE_OK) bytes = 0;
  const double before = static_cast<double>(std::chrono::duration_cast<std::chrono::microseconds>(redirects).count());

  Json out = Json::object();
  out["redirect_ms"] = ms(before);
  out["dns_ms"] = ms(static_cast<double>(dns));
  out["connect_ms"] = ms(static_cast<double>(connect - dns));
  out["tls_ms"] = ms(static_cast<double>(handshake - connect));
  out["wait_ms"] = ms(static_cast<double>(first_byte - handshake));
  out["download_ms"] = ms(static_cast<double>(total - first_byte));
  out["total_ms"] = ms(before + static_cast<double>(total));
  out["download_bytes"] = std::max<curl_off_t>(bytes, 0);
  return out;
}

}  // namespace ostrelan::http
