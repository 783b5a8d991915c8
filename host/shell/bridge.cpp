#include "shell/bridge.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/memory_budget.h"
#include "core/untrusted_json.h"
#include "glib/owned.h"
#include "shell/large_strings.h"
#include "shell/main_loop.h"
#include "shell/page_watch.h"

namespace ostrelan::shell {
namespace {

using ScriptReply = glib::Owned<WebKitScriptMessageReply, webkit_script_message_reply_unref>;

const std::string kLargeAnswerRefused = "the answer is too large to hand to the page: responses held in memory would "
                                        "exceed the " + std::to_string(kLargeDataMiB) + " MiB limit";

struct BridgeContext {
  std::shared_ptr<PageWatch> watch;
  std::string window_label;
  CommandRegistry* registry;
  LargeStringStore* large_strings;
};

// What an answer needs to reach the page that asked, carried from the main thread to the worker
// and back. Shared, because a command's reply may be copied; emptied on the main thread when the
// answer is delivered, so the WebKit handles are always released there.
struct PendingReply {
  ScriptReply reply;
  glib::Object<JSCContext> context;  // the sending page's script context, where the answer value is built
  std::shared_ptr<PageWatch> watch;
  PageWatch::PageNumber page;
  LargeStringStore* large_strings;
  bool as_text;  // the page asked for the answer's JSON text rather than a script value built from it
};

// An answer made ready for the page on the worker: the result already written out as JSON text,
// so the main thread, which also draws the windows, only hands it over. Writing out a large
// response takes a noticeable time that the window would otherwise not answer in.
struct ReadyAnswer {
  bool ok;
  std::string text;  // the result as JSON, or the error message
  // Set when the page asked for large strings apart: the result's large strings, cut out of `text`.
  std::optional<std::vector<LargeString>> large_strings;
};

ReadyAnswer make_ready(Answer&& answer, bool strings_apart) {
  if (!answer.ok) return {false, answer.error(), std::nullopt};
  std::optional<std::vector<LargeString>> large;
  if (strings_apart) large = take_large_strings(answer.value);
  return {true, answer.value.dump(-1, ' ', false, Json::error_handler_t::replace), std::move(large)};
}

// The reply for a page that takes large strings apart: {"value": result, "largeStrings": [{path, id,
// pieces}]}, each string kept for this page until it has taken every piece.
// nullopt when the store could not keep them all; none is kept then.
std::optional<std::string> with_large_strings(PendingReply& pending, ReadyAnswer& answer) {
  Json kept = Json::array();
  std::vector<std::string> ids;
  for (LargeString& large : *answer.large_strings) {
    auto held = pending.large_strings->keep(std::move(large.text), pending.watch, pending.page);
    if (!held) {
      for (const std::string& id : ids) pending.large_strings->forget(id);
      return std::nullopt;
    }
    ids.push_back(held->id);
    kept.push_back({{"path", std::move(large.path)}, {"id", std::move(held->id)}, {"pieces", held->pieces}});
  }
  return "{\"value\":" + answer.text + ",\"largeStrings\":" + kept.dump() + "}";
}

void deliver(PendingReply& pending, ReadyAnswer& answer) {
  ScriptReply reply = std::move(pending.reply);
  glib::Object<JSCContext> context = std::move(pending.context);
  // The page that asked has gone: its answer is dropped, not given to the page there now.
  if (!reply || !pending.watch->view_showing(pending.page)) return;
  if (answer.ok) {
    std::optional<std::string> text =
        answer.large_strings ? with_large_strings(pending, answer) : std::move(answer.text);
    if (!text) {
      webkit_script_message_reply_return_error_message(reply.get(), kLargeAnswerRefused.c_str());
      return;
    }
    glib::Object<JSCValue> value(pending.as_text ? jsc_value_new_string(context.get(), text->c_str())
                                                 : jsc_value_new_from_json(context.get(), text->c_str()));
    webkit_script_message_reply_return_value(reply.get(), value.get());
  } else {
    webkit_script_message_reply_return_error_message(reply.get(), answer.text.c_str());
  }
}

void answer_now(WebKitScriptMessageReply* reply, const std::string& error) {
  webkit_script_message_reply_return_error_message(reply, error.c_str());
}

// {"largeString": id, "piece": index}: one piece of a large string this page was answered with,
// answered at once on the main thread (a piece is a slice of the kept text, made a string as is).
void answer_piece(BridgeContext& bridge, const Json& call, JSCValue* message, WebKitScriptMessageReply* reply) {
  const Json& id = call["largeString"];
  const Json* index = call.contains("piece") ? &call["piece"] : nullptr;
  if (!id.is_string() || !index || !index->is_number_unsigned()) {
    answer_now(reply, "malformed large string call: expected {\"largeString\": string, \"piece\": index}");
    return;
  }
  Bytes piece = bridge.large_strings->take_piece(id.get_ref<const std::string&>(), index->get<std::size_t>(),
                                                 *bridge.watch, bridge.watch->current_page());
  if (!piece) {
    answer_now(reply, "no such piece of a large string");
    return;
  }
  glib::Object<JSCValue> value(jsc_value_new_string_from_bytes(jsc_value_get_context(message), piece.get()));
  webkit_script_message_reply_return_value(reply, value.get());
}

gboolean on_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply, gpointer data) {
  auto* bridge = static_cast<BridgeContext*>(data);
  glib::Object<WebKitWebView> view = bridge->watch->view();
  if (!view) return FALSE;  // the view is being torn down; nobody is left to answer
  if (!jsc_value_is_string(message)) {
    answer_now(reply, "malformed command call: expected a JSON string");
    return TRUE;
  }
  glib::Text text(jsc_value_to_string(message));
  UntrustedJson parsed = parse_untrusted_json(text.get());
  text.reset();  // a hostile call may be large; keep one copy of it, not two
  if (parsed.outcome == UntrustedJson::Outcome::too_deep) {
    answer_now(reply, "malformed command call: " + too_deep_message());
    return TRUE;
  }
  Json& call = parsed.value;
  if (parsed.outcome == UntrustedJson::Outcome::parsed && call.is_object() && call.contains("largeString")) {
    answer_piece(*bridge, call, message, reply);
    return TRUE;
  }
  if (parsed.outcome != UntrustedJson::Outcome::parsed || !call.is_object() || !call.contains("cmd") ||
      !call["cmd"].is_string()) {
    answer_now(reply, "malformed command call: expected {\"cmd\": string, \"args\": object}");
    return TRUE;
  }
  const char* uri = webkit_web_view_get_uri(view.get());
  CallOrigin origin{bridge->window_label, uri ? uri : ""};
  Json args = call.contains("args") ? std::move(call["args"]) : Json::object();
  const bool strings_apart = call.contains("largeStrings") && call["largeStrings"] == true;
  const bool as_text = call.contains("answerAsText") && call["answerAsText"] == true;

  auto pending = std::make_shared<PendingReply>(
      PendingReply{ScriptReply(webkit_script_message_reply_ref(reply)), glib::add_ref(jsc_value_get_context(message)),
                   bridge->watch, bridge->watch->current_page(), bridge->large_strings, as_text});
  bridge->registry->dispatch(call["cmd"].get<std::string>(), std::move(args), origin,
                             [pending, strings_apart](Answer answer) {
                               // Shared, so that the answer (which may hold a whole response body) is never copied.
                               auto ready = std::make_shared<ReadyAnswer>(make_ready(std::move(answer), strings_apart));
                               post_to_main([pending, ready] { deliver(*pending, *ready); });
                             });
  return TRUE;
}

}  // namespace

void attach_bridge(WebKitWebView* view, WebKitUserContentManager* manager, const std::string& window_label,
                   CommandRegistry& registry, LargeStringStore& large_strings) {
  webkit_user_content_manager_register_script_message_handler_with_reply(manager, kBridgeHandlerName, nullptr);
  auto* ctx = new BridgeContext{PageWatch::attach(view), window_label, &registry, &large_strings};
  std::string signal = std::string("script-message-with-reply-received::") + kBridgeHandlerName;
  g_signal_connect_data(
      manager, signal.c_str(), G_CALLBACK(on_message), ctx,
      [](gpointer p, GClosure*) { delete static_cast<BridgeContext*>(p); }, GConnectFlags(0));
}

}  // namespace ostrelan::shell
