#include "http/http_call.h"

#include <chrono>
#include <exception>

#include "http/error_text.h"
#include "http/redirect.h"
#include "http/response_record.h"

namespace ostrelan::http {

HttpCall::HttpCall(Request request, Clock::time_point started, std::optional<std::string> request_id, Reply reply)
    : request_(std::move(request)), started_(started), request_id_(std::move(request_id)), reply_(std::move(reply)) {}

CURL* HttpCall::begin() { return start_hop(); }

CURL* HttpCall::start_hop() {
  transfer_ = std::make_unique<Transfer>(request_);
  if (!transfer_->handle()) {
    finish(Answer::failure(errors::sending_for(request_.url)));
    return nullptr;
  }
  return transfer_->handle();
}

CURL* HttpCall::hop_finished(CURLcode code) {
  Transfer& t = *transfer_;
  if (t.redirect()) {
    if (redirects_ >= kMaxRedirects) {
      finish(Answer::failure(errors::following_redirect_for(request_.url)));
      return nullptr;
    }
    const url::Url& target = *t.redirect();
    if (target.scheme != "http" && target.scheme != "https") {
      finish(Answer::failure(errors::builder_for(target)));
      return nullptr;
    }
    ++redirects_;
    Request next = follow_redirect(request_, t.head().status, target);
    transfer_.reset();
    request_ = std::move(next);
    return start_hop();
  }
  if (t.body_over_limit()) {
    finish(Answer::failure(errors::body_too_large_for(request_.url)));
    return nullptr;
  }
  if (!t.head_complete()) {
    finish(Answer::failure(errors::sending_for(request_.url)));
    return nullptr;
  }
  if (code != CURLE_OK && !t.stopped_at_head()) {
    finish(Answer::failure(errors::kDecodingBody));
    return nullptr;
  }
  auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(t.head().arrived - started_);
  std::string body = request_.method == "HEAD" ? std::string() : std::move(t.body());
  try {
    finish(Answer::success(response_record(t.head(), std::move(body), static_cast<std::uint64_t>(elapsed.count()))));
  } catch (const std::exception&) {
    finish(Answer::failure(errors::kDecodingBody));
  }
  return nullptr;
}

void HttpCall::abandon() { finish(Answer::failure(errors::sending_for(request_.url))); }

void HttpCall::cancel() { finish(Answer::failure(errors::cancelled_for(request_.url))); }

void HttpCall::finish(Answer answer) {
  transfer_.reset();
  if (!reply_) return;
  Reply reply = std::move(reply_);
  reply_ = nullptr;
  try {
    reply(std::move(answer));
  } catch (...) {
    // A caller's reply that throws must not take the I/O thread down.
  }
}

}  // namespace ostrelan::http
