#include "http/http_command.h"

#include <memory>

#include "core/args.h"
#include "http/basic_auth.h"
#include "http/error_text.h"
#include "http/header_rules.h"
#include "http/io_loop.h"
#include "http/method.h"
#include "http/request.h"
#include "url/url.h"

namespace ostrelan::http {

namespace {

void make_http_request(IoLoop& loop, const Json& args, Reply reply, std::shared_ptr<IoLoop::Ticket> ticket,
                       KeptBodies* kept, bool may_send_files, response_body::KeptTrees* trees) {
  Args a(args, "make_http_request");
  std::string method_text = a.required_string("method");
  std::string url_text = a.required_string("url");
  std::optional<Json> headers = a.optional_string_map("headers");
  std::optional<std::string> body = a.optional_string("body");
  std::optional<std::string> body_file_path = a.optional_string("bodyFile");
  std::optional<std::string> request_id = a.optional_string("requestId");
  CallOptions options;
  options.timeout_ms = a.optional_count("timeoutMs").value_or(0);
  options.verify_certificates = a.optional_bool("verifyCertificates").value_or(true);
  options.follow_redirects = a.optional_bool("followRedirects").value_or(true);
  options.timing = a.optional_bool("timing").value_or(false);
  options.header_list = a.optional_bool("headerList").value_or(false);
  // The bytes kept under the key stay until a response replaces them (KeptBodies::keep drops the
  // old body as it keeps the new one): a send that fails or is cancelled leaves the page showing
  // the earlier response, and "Save response" must still find its bytes. So while a new body is
  // being received the old one is still held; that is one body more than the page shows, within
  // the kept bodies' own budget, and the one being received counts against the large data budget.
  std::optional<std::string> keep_as = a.optional_string("keepAs");
  std::optional<std::uint64_t> tree_above = a.optional_count("treeAbove");
  if (tree_above && !keep_as) throw ArgumentError(errors::kTreeAboveWithoutKeepAs);
  if (keep_as && kept) {
    options.kept_bodies = kept;
    options.keep_as = std::move(*keep_as);
    if (trees) {
      options.kept_trees = trees;
      options.tree_above = tree_above;
    }
  }

  auto method = normalize_method(method_text);
  if (!method) return reply(Answer::failure(errors::kInvalidMethod));

  Clock::time_point started = Clock::now();

  auto parsed = url::parse(url_text);
  if (!parsed) return reply(Answer::failure(errors::kBuilder));
  if (!parsed->host || parsed->host->empty()) return reply(Answer::failure(errors::builder_for(*parsed)));

  std::shared_ptr<const BodyFile> body_file;
  if (body_file_path) {
    if (!may_send_files) return reply(Answer::failure(errors::kFileBodyNotAllowed));
    if (body) return reply(Answer::failure(errors::kBodyAndFileBody));
    std::string error;
    body_file = BodyFile::open(*body_file_path, error);
    if (!body_file) return reply(Answer::failure(error));
  }

  Request request{*method, std::move(*parsed), {}, std::move(body), std::move(body_file)};
  if (headers) {
    if (headers->size() > errors::kMaxRequestHeaders)
      return reply(Answer::failure(errors::too_many_headers(headers->size())));
    request.headers.reserve(headers->size());
    for (const auto& [name, value] : headers->items()) {
      const auto& text = value.get_ref<const std::string&>();
      if (!is_valid_header_name(name) || !is_valid_header_value(text)) return reply(Answer::failure(errors::kBuilder));
      request.headers.emplace_back(name, text);
    }
  }
  if (request.url.scheme != "http" && request.url.scheme != "https")
    return reply(Answer::failure(errors::builder_for(request.url)));
  const std::uint64_t body_length =
      request.body_file ? request.body_file->size() : (request.body ? request.body->size() : 0);
  if (auto refused = framing_error(request.headers, body_length)) return reply(Answer::failure(*refused));

  // A caller's own Authorization header wins over credentials written into the URL.
  if (auto auth = basic_authorization(request.url); auth && !has_header(request.headers, "authorization"))
    request.headers.emplace_back("Authorization", *auth);

  std::shared_ptr<Progress> progress = request_id ? loop.progress().enter(*request_id) : nullptr;
  loop.submit(std::make_unique<HttpCall>(std::move(request), started, std::move(request_id), std::move(reply),
                                         std::move(options), std::move(progress)),
              std::move(ticket));
}

}  // namespace

void make_http_request_command(IoLoop& loop, const Json& args, Reply reply, KeptBodies* kept, bool may_send_files,
                               response_body::KeptTrees* trees) {
  make_http_request(loop, args, std::move(reply), nullptr, kept, may_send_files, trees);
}

CallerPreparer make_http_request_on(IoLoop& loop, KeptBodies& kept, FileBodyGrant may_send_files,
                                    response_body::KeptTrees* trees) {
  return [&loop, &kept, trees, may_send_files = std::move(may_send_files)](const Json& args,
                                                                           const CallOrigin& origin) -> CommandHandler {
    // Only the id is read here; the arguments are checked on the worker, with their usual errors.
    std::optional<std::string> request_id;
    if (args.is_object()) {
      auto id = args.find("requestId");
      if (id != args.end() && id->is_string()) request_id = id->get<std::string>();
    }
    std::shared_ptr<IoLoop::Ticket> ticket;  // none when nothing can name the call, so nothing can cancel it
    if (request_id) ticket = loop.take_ticket(std::move(*request_id));
    const bool files = may_send_files(origin);
    return [&loop, ticket, &kept, files, trees](const Json& call_args, Reply reply) {
      make_http_request(loop, call_args, std::move(reply), ticket, &kept, files, trees);
    };
  };
}

}  // namespace ostrelan::http
