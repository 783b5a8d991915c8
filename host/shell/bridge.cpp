#include "shell/bridge.h"

#include <memory>

#include "core/untrusted_json.h"
#include "glib/owned.h"
#include "shell/main_loop.h"
#include "shell/page_watch.h"

namespace ostrelan::shell {
namespace {

using ScriptReply = glib::Owned<WebKitScriptMessageReply, webkit_script_message_reply_unref>;

struct BridgeContext {
  std::shared_ptr<PageWatch> watch;
  std::string window_label;
  CommandRegistry* registry;
};

// What an answer needs to reach the page that asked, carried from the main thread to the worker
// and back. Shared, because a command's reply may be copied; emptied on the main thread when the
// answer is delivered, so the WebKit handles are always released there.
struct PendingReply {
  ScriptReply reply;
  glib::Object<JSCContext> context;  // the sending page's script context, where the answer value is built
  std::shared_ptr<PageWatch> watch;
  PageWatch::PageNumber page;
};

// An answer made ready for the page on the worker: the result already written out as JSON text,
// so the main thread, which also draws the windows, only hands it over. Writing out a large
// response takes a noticeable time that the window would otherwise not answer in.
struct ReadyAnswer {
  bool ok;
  std::string text;  // the result as JSON, or the error message
};

ReadyAnswer make_ready(const Answer& answer) {
  if (!answer.ok) return {false, answer.error()};
  return {true, answer.value.dump(-1, ' ', false, Json::error_handler_t::replace)};
}

void deliver(PendingReply& pending, const ReadyAnswer& answer) {
  ScriptReply reply = std::move(pending.reply);
  glib::Object<JSCContext> context = std::move(pending.context);
  // The page that asked has gone: its answer is dropped, not given to the page there now.
  if (!reply || !pending.watch->view_showing(pending.page)) return;
  if (answer.ok) {
    glib::Object<JSCValue> value(jsc_value_new_from_json(context.get(), answer.text.c_str()));
    webkit_script_message_reply_return_value(reply.get(), value.get());
  } else {
    webkit_script_message_reply_return_error_message(reply.get(), answer.text.c_str());
  }
}

void answer_now(WebKitScriptMessageReply* reply, const std::string& error) {
  webkit_script_message_reply_return_error_message(reply, error.c_str());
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
  if (parsed.outcome != UntrustedJson::Outcome::parsed || !call.is_object() || !call.contains("cmd") ||
      !call["cmd"].is_string()) {
    answer_now(reply, "malformed command call: expected {\"cmd\": string, \"args\": object}");
    return TRUE;
  }
  const char* uri = webkit_web_view_get_uri(view.get());
  CallOrigin origin{bridge->window_label, uri ? uri : ""};
  Json args = call.contains("args") ? std::move(call["args"]) : Json::object();

  auto pending = std::make_shared<PendingReply>(PendingReply{ScriptReply(webkit_script_message_reply_ref(reply)),
                                                             glib::add_ref(jsc_value_get_context(message)),
                                                             bridge->watch, bridge->watch->current_page()});
  bridge->registry->dispatch(call["cmd"].get<std::string>(), std::move(args), origin, [pending](Answer answer) {
    post_to_main([pending, ready = make_ready(answer)] { deliver(*pending, ready); });
  });
  return TRUE;
}

}  // namespace

void attach_bridge(WebKitWebView* view, WebKitUserContentManager* manager, const std::string& window_label,
                   CommandRegistry& registry) {
  webkit_user_content_manager_register_script_message_handler_with_reply(manager, kBridgeHandlerName, nullptr);
  auto* ctx = new BridgeContext{PageWatch::attach(view), window_label, &registry};
  std::string signal = std::string("script-message-with-reply-received::") + kBridgeHandlerName;
  g_signal_connect_data(
      manager, signal.c_str(), G_CALLBACK(on_message), ctx,
      [](gpointer p, GClosure*) { delete static_cast<BridgeContext*>(p); }, GConnectFlags(0));
}

}  // namespace ostrelan::shell
