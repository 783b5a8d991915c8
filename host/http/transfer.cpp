#include "http/transfer.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "core/ascii.h"
#include "http/body_limit.h"
#include "http/header_rules.h"
#include "http/proxy_env.h"
#include "http/redirect.h"

namespace ostrelan::http {
namespace {

// "HTTP/1.1 204 No Content" or "HTTP/2 200" -> the code, 0 when there is none.
unsigned parse_status_line(std::string_view line) {
  auto space = line.find(' ');
  if (space == std::string_view::npos || line.size() < space + 4) return 0;
  unsigned code = 0;
  for (size_t i = space + 1; i < space + 4; ++i) {
    char c = line[i];
    if (c < '0' || c > '9') return 0;
    code = code * 10 + static_cast<unsigned>(c - '0');
  }
  return code;
}

// The URL as it goes on the wire: no credentials (they travel as a header) and no fragment.
std::string wire_url(const url::Url& u) {
  url::Url copy = u.without_credentials();
  copy.fragment.reset();
  return copy.href();
}

// Builds a header list, from empty, in time linear in its length: curl_slist_append walks the
// whole list for every line it adds (it appends at the end of a singly linked list,
// https://curl.se/libcurl/c/curl_slist_append.html), which made ten thousand headers take seconds.
class HeaderListBuilder {
 public:
  explicit HeaderListBuilder(curl_slist*& head) : head_(head) {}
  void add(const std::string& line, bool& failed) {
    curl_slist* node = curl_slist_append(nullptr, line.c_str());  // a list of one, made at once
    if (!node) {
      failed = true;
      return;
    }
    (tail_ ? tail_->next : head_) = node;
    tail_ = node;
  }

 private:
  curl_slist*& head_;
  curl_slist* tail_ = nullptr;
};

// Sets options on an easy handle and remembers whether any was refused.
class EasyOptions {
 public:
  explicit EasyOptions(CURL* easy) : easy_(easy) {}
  template <class Value>
  void set(CURLoption option, Value value) {
    if (curl_easy_setopt(easy_, option, value) != CURLE_OK) failed_ = true;
  }
  void fail() { failed_ = true; }
  bool ok() const { return !failed_; }

 private:
  CURL* easy_;
  bool failed_ = false;
};

// Where and how: exactly this URL over HTTP(S), one hop, a connection of its own.
void set_connection(EasyOptions& options, const std::string& target) {
  options.set(CURLOPT_URL, target.c_str());
  options.set(CURLOPT_PATH_AS_IS, 1L);  // the path is already normalised; send it exactly
  options.set(CURLOPT_PROTOCOLS_STR, "http,https");
  options.set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  options.set(CURLOPT_FOLLOWLOCATION, 0L);  // redirects are followed by the call, hop by hop
  options.set(CURLOPT_NOSIGNAL, 1L);
  options.set(CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_2TLS));
  options.set(CURLOPT_HTTP_CONTENT_DECODING, 0L);  // bodies are returned as sent, never decompressed
  // Large reads: a 10 MB body takes a third of the time it takes with the 16 KiB default. The
  // buffer is only touched as data arrives, so idle transfers cost little.
  options.set(CURLOPT_BUFFERSIZE, 512L * 1024);

  // Nothing is kept between calls: own connection, no DNS or TLS session cache.
  options.set(CURLOPT_FRESH_CONNECT, 1L);
  options.set(CURLOPT_FORBID_REUSE, 1L);
  options.set(CURLOPT_DNS_CACHE_TIMEOUT, 0L);
  options.set(CURLOPT_SSL_SESSIONID_CACHE, 0L);
}

// TLS 1.2 or 1.3, verified against the system roots unless SSL_CERT_FILE/SSL_CERT_DIR say
// otherwise. A caller who turns verification off (a development server's own certificate) turns
// it off for the proxy too: both are on the way to the same test server.
void set_tls(EasyOptions& options, bool verify) {
  options.set(CURLOPT_SSLVERSION,
              static_cast<long>(CURL_SSLVERSION_TLSv1_2) | static_cast<long>(CURL_SSLVERSION_MAX_TLSv1_3));
  options.set(CURLOPT_SSL_VERIFYPEER, verify ? 1L : 0L);
  options.set(CURLOPT_SSL_VERIFYHOST, verify ? 2L : 0L);
  options.set(CURLOPT_PROXY_SSL_VERIFYPEER, verify ? 1L : 0L);
  options.set(CURLOPT_PROXY_SSL_VERIFYHOST, verify ? 2L : 0L);
  const char* cert_file = std::getenv("SSL_CERT_FILE");
  const char* cert_dir = std::getenv("SSL_CERT_DIR");
  if (cert_file || cert_dir) {
    options.set(CURLOPT_CAINFO, cert_file);
    options.set(CURLOPT_CAPATH, cert_dir);
    options.set(CURLOPT_PROXY_CAINFO, cert_file);
    options.set(CURLOPT_PROXY_CAPATH, cert_dir);
  }
}

// The proxy is decided here, not by libcurl, so the REQUEST_METHOD rule holds. libcurl copies
// string options, so the choice need not outlive the call.
void set_proxy(EasyOptions& options, const std::string& scheme) {
  ProxyChoice proxy = choose_proxy(scheme, process_environment());
  options.set(CURLOPT_PROXY, proxy.proxy.c_str());
  options.set(CURLOPT_NOPROXY, proxy.no_proxy.c_str());
  options.set(CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
}

// A body goes out whenever there is one, whatever the method. libcurl does not copy the body:
// the request, which the transfer holds, keeps it alive. A file body is read by its own reader
// (body_file_upload.h) as libcurl sends it, with the length taken when the file was opened.
void set_method_and_body(EasyOptions& options, const Request& request, CURL* easy, const ResumeUpload& resume,
                         std::unique_ptr<BodyFileUpload>& upload) {
  const std::string& method = request.method;
  if (request.body_file) {
    try {
      upload = std::make_unique<BodyFileUpload>(*request.body_file, resume);
    } catch (const std::exception&) {
      options.fail();  // no thread to read it with: the call answers with its sending error
      return;
    }
    upload->attach(easy);
    options.set(CURLOPT_POST, 1L);
    options.set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body_file->size()));
    options.set(CURLOPT_CUSTOMREQUEST, method.c_str());
  } else if (request.body) {
    // HEAD with a body goes out as a custom request; its response has no body, so the transfer
    // stops at the end of the head (see on_head_end) instead of waiting for one.
    options.set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body->size()));
    options.set(CURLOPT_POSTFIELDS, request.body->data());
    options.set(CURLOPT_CUSTOMREQUEST, method.c_str());
  } else if (method == "HEAD") {
    options.set(CURLOPT_NOBODY, 1L);
  } else if (method == "GET") {
    options.set(CURLOPT_HTTPGET, 1L);
  } else {
    options.set(CURLOPT_CUSTOMREQUEST, method.c_str());
  }
}

// The caller's headers in order, then the defaults; an entry "Name:" stops libcurl adding its
// own header of that name, "Name;" sends a header with an empty value. The lists stay with the
// transfer, which frees them: libcurl keeps pointing at them.
void set_headers(EasyOptions& options, const Request& request, curl_slist*& list, curl_slist*& proxy_list) {
  bool failed = false;
  HeaderListBuilder headers(list);
  for (const auto& [name, value] : request.headers) {
    bool blank = trim_ows(value).empty();
    headers.add(blank ? name + ";" : name + ": " + value, failed);
  }
  if (!has_header(request.headers, "accept")) headers.add("Accept: */*", failed);  // as curl writes it
  if (!has_header(request.headers, "expect")) headers.add("Expect:", failed);
  if ((request.body || request.body_file) && !has_header(request.headers, "content-type"))
    headers.add("Content-Type:", failed);
  options.set(CURLOPT_HTTPHEADER, list);
  HeaderListBuilder(proxy_list).add("Proxy-Connection:", failed);
  options.set(CURLOPT_PROXYHEADER, proxy_list);
  if (failed) options.fail();
}

}  // namespace

Transfer::Transfer(const Request& request, const HopOptions& options)
    : request_(request), follow_redirects_(options.follow_redirects), progress_(options.progress) {
  easy_ = curl_easy_init();
  if (easy_ && !configure(options)) {
    upload_.reset();
    curl_easy_cleanup(easy_);
    easy_ = nullptr;
  }
}

Transfer::~Transfer() {
  upload_.reset();  // its reader may still name the handle
  if (easy_) curl_easy_cleanup(easy_);
  curl_slist_free_all(header_list_);
  curl_slist_free_all(proxy_header_list_);
}

bool Transfer::configure(const HopOptions& hop) {
  EasyOptions options(easy_);
  target_ = wire_url(request_.url);
  set_connection(options, target_);
  set_tls(options, hop.verify_certificates);
  if (hop.time_left.count() > 0) options.set(CURLOPT_TIMEOUT_MS, static_cast<long>(hop.time_left.count()));
  set_proxy(options, request_.url.scheme);
  set_method_and_body(options, request_, easy_, hop.resume_upload, upload_);
  set_headers(options, request_, header_list_, proxy_header_list_);
  options.set(CURLOPT_HEADERFUNCTION, &Transfer::header_callback);
  options.set(CURLOPT_HEADERDATA, this);
  options.set(CURLOPT_WRITEFUNCTION, &Transfer::body_callback);
  options.set(CURLOPT_WRITEDATA, this);
  options.set(CURLOPT_PRIVATE, this);
  options.set(CURLOPT_ERRORBUFFER, error_);
  return options.ok();
}

size_t Transfer::header_callback(char* data, size_t size, size_t count, void* self) {
  size_t n = size * count;
  return static_cast<Transfer*>(self)->on_header_line(std::string_view(data, n)) ? n : 0;
}

size_t Transfer::body_callback(char* data, size_t size, size_t count, void* self) {
  size_t n = size * count;
  // Anything but n stops the transfer.
  return static_cast<Transfer*>(self)->take_body_bytes(data, n) ? n : 0;
}

// Returns false to stop the transfer.
bool Transfer::take_body_bytes(const char* data, size_t n) {
  if (stopped_at_head_ || body_over_limit_ || over_memory_budget_) return false;
  if (body_.empty()) reserve_for_body();
  if (!body_over_limit_ && n > kMaxBodyBytes - body_.size()) body_over_limit_ = true;
  if (body_over_limit_ || over_memory_budget_ || !make_room(n)) {
    drop_body();
    return false;
  }
  body_.append(data, n);
  if (progress_) progress_->add(n);
  return true;
}

// Grows the body's capacity (and its share of the budget with it) so `more` bytes fit; false when
// the budget has no room for them.
bool Transfer::make_room(size_t more) {
  const size_t needed = body_.size() + more;
  if (needed <= body_.capacity()) return true;
  // Doubling as a string would, but counted before the memory is taken; while the bytes move to
  // the larger buffer, both buffers count.
  const size_t held = body_.capacity();
  size_t wanted = std::min(std::max(needed, held * 2), kMaxBodyBytes);
  if (!memory_.resize(held + wanted)) {
    wanted = needed;
    if (!memory_.resize(held + wanted)) {
      over_memory_budget_ = true;
      return false;
    }
  }
  body_.reserve(wanted);
  memory_.resize(body_.capacity());
  return true;
}

// Gives the memory back now, not when the call is answered.
void Transfer::drop_body() {
  std::string().swap(body_);
  memory_.resize(0);
}

void Transfer::reserve_for_body() {
  curl_off_t length = -1;
  if (curl_easy_getinfo(easy_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) != CURLE_OK || length <= 0) return;
  if (progress_) progress_->announce(length);
  // A body announced larger than the limit would only be received to be thrown away.
  if (static_cast<std::uint64_t>(length) > kMaxBodyBytes) {
    body_over_limit_ = true;
    return;
  }
  // Trust the announced length only so far: it saves regrowing a large body, not more.
  constexpr curl_off_t kMaxReserve = 64 * 1024 * 1024;
  make_room(static_cast<size_t>(std::min(length, kMaxReserve)));
}

// Returns false to stop the transfer (a redirect about to be followed needs no body).
bool Transfer::on_header_line(std::string_view line) {
  if (head_complete_) return true;  // trailers after the body are not part of the head
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  if (line.empty()) return on_head_end();
  if (line.starts_with("HTTP/")) {
    head_ = ResponseHead{};
    head_.status = parse_status_line(line);
    return true;
  }
  if (line.front() == ' ' || line.front() == '\t') {
    // An obsolete folded line continues the previous value.
    if (!head_.headers.empty()) {
      std::string& value = head_.headers.back().second;
      std::string_view more = trim_ows(line);
      if (!more.empty()) value += (value.empty() ? "" : " ") + std::string(more);
    }
    return true;
  }
  auto colon = line.find(':');
  if (colon == std::string_view::npos) return true;
  std::string_view name = trim_ows(line.substr(0, colon));
  if (!is_valid_header_name(name)) return true;  // not a header name any caller could read
  head_.headers.emplace_back(std::string(name), std::string(trim_ows(line.substr(colon + 1))));
  return true;
}

bool Transfer::on_head_end() {
  if (head_.status < 200) {
    head_ = ResponseHead{};  // an interim response; the real head follows
    return true;
  }
  head_.arrived = Clock::now();
  head_complete_ = true;
  if (follow_redirects_ && is_redirect_status(head_.status)) {
    for (const auto& [name, value] : head_.headers) {
      if (!equals_ignoring_ascii_case(name, "location")) continue;
      redirect_ = redirect_target(value, request_.url);
      break;
    }
  }
  stopped_at_head_ = redirect_.has_value() || request_.method == "HEAD";
  return !stopped_at_head_;
}

std::string Transfer::failure_reason(CURLcode code) const {
  if (code == CURLE_OK) return "";
  if (upload_) {
    if (std::string failure = upload_->failure(); !failure.empty()) return failure;
  }
  // "Failed to connect to 127.0.0.1 port 9 after 0 ms: Couldn't connect to server" says less than
  // the system's own reason, which is what a user looks for.
  long os_error = 0;
  if (code == CURLE_COULDNT_CONNECT && curl_easy_getinfo(easy_, CURLINFO_OS_ERRNO, &os_error) == CURLE_OK &&
      os_error != 0)
    return to_ascii_lower(std::strerror(static_cast<int>(os_error)));
  if (error_[0] != '\0') return error_;
  return curl_easy_strerror(code);
}

}  // namespace ostrelan::http
