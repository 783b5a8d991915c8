#include "http/http_call.h"

#include <chrono>
#include <exception>

#include <glib.h>

#include "glib/owned.h"
#include "http/call_timing.h"
#include "http/encoding/body_decoder.h"
#include "http/error_text.h"
#include "http/redirect.h"
#include "http/response_record.h"
#include "response_body/json_tree.h"

namespace ostrelan::http {

namespace {

// Bodies below this are answered on the I/O thread: a few milliseconds at most, less than the
// hand-over to a builder would cost a small response.
constexpr std::size_t kBuildInPlaceBytes = 256 * 1024;

// A response on its way to its answer, off the I/O thread.
struct FinishedResponse {
  ResponseHead head;
  std::string body;
  std::uint64_t time_ms;
  Json extras;              // keys laid after the five, in order
  KeptBodies* kept_bodies;  // where to keep the raw body, under keep_as; none when null
  std::string keep_as;
  response_body::KeptTrees* kept_trees;  // where to keep a JSON body's tree, under keep_as; none when null
  std::optional<std::uint64_t> tree_above;
  url::Url url;
  MemoryBudget::Share memory;  // covers the body, and then the decoded text
  Reply reply;
};

// What the answer says of a kept raw body: {"size": bytes, "head": the first 512 bytes in
// base64}, from which the page tells an image or a binary body from text.
Json kept_summary(std::string_view bytes) {
  const std::size_t head = std::min<std::size_t>(bytes.size(), 512);
  glib::Text encoded(g_base64_encode(reinterpret_cast<const guchar*>(bytes.data()), head));
  return Json{{"size", bytes.size()}, {"head", encoded.get()}};
}

// Keeps the raw body before it is decoded; null when it could not be kept.
Json keep_raw_body(FinishedResponse& r) {
  if (!r.kept_bodies->keep(r.keep_as, r.body)) return nullptr;
  return kept_summary(r.body);
}

Json tree_size(const response_body::JsonTree& tree) {
  return Json{{"lines", tree.line_count()}, {"widestLinePx", tree.widest_line_px()}, {"length", tree.utf16_length()}};
}

// The record of a large JSON body whose raw bytes are already its text (UTF-8, nothing to
// decode): the tree is built over the bytes as they came, and the raw body kept for Save is that
// same buffer, so the body is neither copied nor written to a temporary file before the answer.
// Nullopt, with the body left in `r`, for any other body: it then goes the ordinary way.
std::optional<Json> tree_record_sharing_bytes(FinishedResponse& r) {
  if (!r.kept_bodies || !r.kept_trees || !r.tree_above || r.body.size() < *r.tree_above) return std::nullopt;
  if (!encoding::needs_no_decoding(r.body, head_content_type(r.head))) return std::nullopt;
  auto text = std::make_shared<std::string>(std::move(r.body));
  std::optional<response_body::JsonTree> tree = response_body::build_json_tree(text, nullptr);
  if (tree) {
    Json size = tree_size(*tree);
    r.kept_bodies->keep_shared(r.keep_as, text);  // lets the key's earlier tree go too
    if (r.kept_trees->keep(r.keep_as, std::move(*tree))) {
      r.extras["kept"] = kept_summary(*text);
      Json record = *response_record(r.head, std::string(), r.time_ms, r.memory);  // an empty body needs no memory
      for (auto& [key, value] : r.extras.items()) record[key] = std::move(value);
      record["tree"] = std::move(size);
      return record;
    }
    // Past the trees' budget: the raw body is kept the ordinary way below.
    r.kept_bodies->forget(r.keep_as);
  }
  tree.reset();
  r.body = std::move(*text);  // nothing else holds it now
  r.tree_above.reset();       // read once is enough: it is no tree, or none that fits
  return std::nullopt;
}

// Keeps the decoded body's tree when the caller asked for it and the body is large enough and
// JSON: the record then carries the tree's size, {"lines", "widestLinePx", "length"}, and an
// empty body. Otherwise the record stays as it is, and no tree of an earlier response is left
// under the key.
void keep_tree(FinishedResponse& r, Json& record) {
  std::string& body = record["body"].get_ref<std::string&>();
  if (body.size() >= *r.tree_above) {
    auto text = std::make_shared<std::string>(std::move(body));
    std::optional<response_body::JsonTree> tree = response_body::build_json_tree(text, nullptr);
    if (tree) {
      Json size = tree_size(*tree);
      if (r.kept_trees->keep(r.keep_as, std::move(*tree))) {
        record["tree"] = std::move(size);
        return;
      }
    }
    tree.reset();
    body = std::move(*text);  // the tree that shared it is gone
  }
  r.kept_trees->forget(r.keep_as);
}

Answer build_answer(FinishedResponse& r) {
  try {
    if (std::optional<Json> record = tree_record_sharing_bytes(r)) {
      Answer answer = Answer::success(std::move(*record));
      answer.utf8_checked = true;  // no body; the other texts are ASCII
      return answer;
    }
    if (r.kept_bodies) r.extras["kept"] = keep_raw_body(r);
    std::optional<Json> record = response_record(r.head, std::move(r.body), r.time_ms, r.memory);
    if (!record) return Answer::failure(errors::memory_limit_for(r.url));
    for (auto& [key, value] : r.extras.items()) (*record)[key] = std::move(value);
    if (r.kept_trees && r.tree_above) keep_tree(r, *record);
    // The body was decoded to UTF-8 or found to be it; the other texts are ASCII.
    Answer answer = Answer::success(std::move(*record));
    answer.utf8_checked = true;
    return answer;
  } catch (const std::exception&) {
    return Answer::failure(errors::kDecodingBody);
  }
}

void deliver(FinishedResponse& r) {
  Answer answer = build_answer(r);
  try {
    r.reply(std::move(answer));  // the memory share is held until the answer is written out
  } catch (...) {
    // A caller's reply that throws must not take a builder thread down.
  }
}

}  // namespace

HttpCall::HttpCall(Request request, Clock::time_point started, std::optional<std::string> request_id, Reply reply,
                   CallOptions options, std::shared_ptr<Progress> progress)
    : request_(std::move(request)),
      started_(started),
      options_(std::move(options)),
      progress_(std::move(progress)),
      request_id_(std::move(request_id)),
      reply_(std::move(reply)) {}

CURL* HttpCall::begin(ThreadPool& answer_builders, ResumeUpload resume_upload) {
  answer_builders_ = &answer_builders;
  resume_upload_ = std::move(resume_upload);
  return start_hop();
}

CURL* HttpCall::start_hop() {
  hop_started_ = Clock::now();
  HopOptions hop{options_.verify_certificates, options_.follow_redirects, std::chrono::milliseconds(0), progress_.get(),
                 resume_upload_};
  if (progress_) progress_->restart();
  if (options_.timeout_ms > 0) {
    // The limit is the call's: each hop gets what the hops before it left.
    auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(hop_started_ - started_);
    auto left = std::chrono::milliseconds(options_.timeout_ms) - spent;
    if (left.count() <= 0) {
      finish(Answer::failure(errors::timed_out_for(request_.url, options_.timeout_ms)));
      return nullptr;
    }
    hop.time_left = left;
  }
  if (!options_.verify_certificates && request_.url.scheme == "https") went_unverified_ = true;
  transfer_ = std::make_unique<Transfer>(request_, hop);
  if (!transfer_->handle()) {
    finish(Answer::failure(errors::sending_for(request_.url)));
    return nullptr;
  }
  return transfer_->handle();
}

CURL* HttpCall::hop_finished(CURLcode code) {
  Transfer& t = *transfer_;
  if (code == CURLE_OPERATION_TIMEDOUT && options_.timeout_ms > 0) {
    finish(Answer::failure(errors::timed_out_for(request_.url, options_.timeout_ms)));
    return nullptr;
  }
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
  if (t.over_memory_budget()) {
    finish(Answer::failure(errors::memory_limit_for(request_.url)));
    return nullptr;
  }
  if (!t.head_complete()) {
    finish(Answer::failure(errors::sending_for(request_.url, t.failure_reason(code))));
    return nullptr;
  }
  if (code != CURLE_OK && !t.stopped_at_head()) {
    finish(Answer::failure(errors::kDecodingBody));
    return nullptr;
  }
  answer_response();
  return nullptr;
}

// Decoding and writing out a large body takes seconds; on the I/O thread it would hold every
// other transfer and every cancel behind it.
void HttpCall::answer_response() {
  Transfer& t = *transfer_;
  auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(t.head().arrived - started_);
  auto response = std::make_shared<FinishedResponse>(FinishedResponse{
      t.head(), request_.method == "HEAD" ? std::string() : std::move(t.body()),
      static_cast<std::uint64_t>(elapsed.count()), chosen_extras(t), options_.kept_bodies, options_.keep_as,
      options_.kept_trees, options_.tree_above, request_.url, t.take_memory(), std::move(reply_)});
  reply_ = nullptr;
  transfer_.reset();
  if (response->body.size() < kBuildInPlaceBytes)
    deliver(*response);
  else
    answer_builders_->post([response] { deliver(*response); });
}

Json HttpCall::chosen_extras(const Transfer& final_hop) const {
  Json extras = Json::object();
  if (options_.header_list) extras["header_list"] = response_header_list(final_hop.head().headers);
  if (options_.timing)
    extras["timing"] =
        call_timing(final_hop.handle(), redirects_ > 0 ? hop_started_ - started_ : Clock::duration::zero());
  if (went_unverified_) extras["tls_verified"] = false;
  return extras;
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
