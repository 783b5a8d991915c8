#include "shell/bridge.h"

#include <memory>
#include <string>

#include "core/call_format.h"
#include "core/error_text.h"
#include "core/utf8.h"
#include "glib/owned.h"
#include "shell/main_loop.h"
#include "shell/page_watch.h"

namespace ostrelan::shell {
namespace {

using ScriptReply = glib::Owned<WebKitScriptMessageReply, webkit_script_message_reply_unref>;
using Bytes = glib::Owned<GBytes, g_bytes_unref>;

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
  PageRef page;
};

// An answer made ready for the page on the worker, so the main thread, which also draws the
// windows, only hands it over. Writing out a large answer as JSON takes a noticeable time that the
// window would otherwise not answer in.
struct ReadyAnswer {
  enum class Kind { error, json, string };
  Kind kind;
  std::string text;  // the error message, the result as JSON, or the result when it is a string
};

ReadyAnswer make_ready(Answer&& answer) {
  if (!answer.ok) return {ReadyAnswer::Kind::error, answer.error()};
  // A string, such as a piece of a large string, becomes a script string as it is: no JSON to
  // write out and parse again. Ill-formed UTF-8 is replaced, as writing it out would have done.
  if (answer.value.is_string()) {
    std::string& text = answer.value.get_ref<std::string&>();
    if (!is_valid_utf8(text)) text = to_valid_utf8(text);
    return {ReadyAnswer::Kind::string, std::move(text)};
  }
  return {ReadyAnswer::Kind::json, answer.value.dump(-1, ' ', false, Json::error_handler_t::replace)};
}

// The bytes of `text` without copying them: the GBytes owns the string from here on.
Bytes bytes_of(std::string&& text) {
  auto* owned = new std::string(std::move(text));
  return Bytes(g_bytes_new_with_free_func(
      owned->data(), owned->size(), [](gpointer p) { delete static_cast<std::string*>(p); }, owned));
}

void deliver(PendingReply& pending, ReadyAnswer& answer) {
  ScriptReply reply = std::move(pending.reply);
  glib::Object<JSCContext> context = std::move(pending.context);
  // The page that asked has gone: its answer is dropped, not given to the page there now.
  if (!reply || !pending.watch->view_showing(pending.page)) return;
  switch (answer.kind) {
    case ReadyAnswer::Kind::error:
      webkit_script_message_reply_return_error_message(reply.get(), answer.text.c_str());
      return;
    case ReadyAnswer::Kind::json: {
      glib::Object<JSCValue> value(jsc_value_new_from_json(context.get(), answer.text.c_str()));
      webkit_script_message_reply_return_value(reply.get(), value.get());
      return;
    }
    case ReadyAnswer::Kind::string: {
      Bytes bytes = bytes_of(std::move(answer.text));
      glib::Object<JSCValue> value(jsc_value_new_string_from_bytes(context.get(), bytes.get()));
      webkit_script_message_reply_return_value(reply.get(), value.get());
      return;
    }
  }
}

gboolean on_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply, gpointer data) {
  auto* bridge = static_cast<BridgeContext*>(data);
  glib::Object<WebKitWebView> view = bridge->watch->view();
  if (!view) return FALSE;  // the view is being torn down; nobody is left to answer
  if (!jsc_value_is_string(message)) {
    webkit_script_message_reply_return_error_message(reply, errors::kCallNotText);
    return TRUE;
  }
  Call call;
  try {
    glib::Text text(jsc_value_to_string(message));
    Json object = read_call_object(text.get());
    text.reset();  // a hostile call may be large; keep one copy of it, not two
    call = read_call(std::move(object));
  } catch (const MalformedCall& malformed) {
    webkit_script_message_reply_return_error_message(reply, malformed.what());
    return TRUE;
  }
  const char* uri = webkit_web_view_get_uri(view.get());
  CallOrigin origin{bridge->window_label, uri ? uri : "", bridge->watch->current_page()};

  auto pending = std::make_shared<PendingReply>(PendingReply{ScriptReply(webkit_script_message_reply_ref(reply)),
                                                             glib::add_ref(jsc_value_get_context(message)),
                                                             bridge->watch, origin.page});
  answer_call(*bridge->registry, *bridge->large_strings, std::move(call), origin, [pending](Answer answer) {
    // Shared, so that the answer (which may hold a whole response body) is never copied.
    auto ready = std::make_shared<ReadyAnswer>(make_ready(std::move(answer)));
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
