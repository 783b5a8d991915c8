#include "shell/bridge.h"

#include <memory>

namespace ostrelan::shell {
namespace {

struct BridgeContext {
  WebKitWebView* view;
  std::string window_label;
  CommandRegistry* registry;
};

// Carries one answer from a worker thread to the main loop.
struct PendingReply {
  WebKitScriptMessageReply* reply;
  JSCContext* context;  // the sending page's script context, where the answer value is built
  Answer answer;
};

gboolean deliver_on_main(gpointer data) {
  std::unique_ptr<PendingReply> pending(static_cast<PendingReply*>(data));
  if (pending->answer.ok) {
    std::string json = pending->answer.value.dump(-1, ' ', false, Json::error_handler_t::replace);
    JSCValue* value = jsc_value_new_from_json(pending->context, json.c_str());
    webkit_script_message_reply_return_value(pending->reply, value);
    g_object_unref(value);
  } else {
    webkit_script_message_reply_return_error_message(pending->reply, pending->answer.error().c_str());
  }
  webkit_script_message_reply_unref(pending->reply);
  g_object_unref(pending->context);
  return G_SOURCE_REMOVE;
}

void answer_now(WebKitScriptMessageReply* reply, const std::string& error) {
  webkit_script_message_reply_return_error_message(reply, error.c_str());
}

gboolean on_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply, gpointer data) {
  auto* bridge = static_cast<BridgeContext*>(data);
  if (!jsc_value_is_string(message)) {
    answer_now(reply, "malformed command call: expected a JSON string");
    return TRUE;
  }
  char* text = jsc_value_to_string(message);
  Json call = Json::parse(text, nullptr, false);
  g_free(text);
  if (call.is_discarded() || !call.is_object() || !call.contains("cmd") || !call["cmd"].is_string()) {
    answer_now(reply, "malformed command call: expected {\"cmd\": string, \"args\": object}");
    return TRUE;
  }
  const char* uri = webkit_web_view_get_uri(bridge->view);
  CallOrigin origin{bridge->window_label, uri ? uri : ""};
  Json args = call.contains("args") ? call["args"] : Json::object();

  webkit_script_message_reply_ref(reply);
  auto* context = JSC_CONTEXT(g_object_ref(jsc_value_get_context(message)));
  bridge->registry->dispatch(call["cmd"].get<std::string>(), std::move(args), origin, [reply, context](Answer answer) {
    g_main_context_invoke(nullptr, deliver_on_main, new PendingReply{reply, context, std::move(answer)});
  });
  return TRUE;
}

}  // namespace

void attach_bridge(WebKitWebView* view, WebKitUserContentManager* manager, const std::string& window_label,
                   CommandRegistry& registry) {
  webkit_user_content_manager_register_script_message_handler_with_reply(manager, kBridgeHandlerName, nullptr);
  auto* ctx = new BridgeContext{view, window_label, &registry};
  std::string signal = std::string("script-message-with-reply-received::") + kBridgeHandlerName;
  g_signal_connect_data(manager, signal.c_str(), G_CALLBACK(on_message), ctx,
                        [](gpointer p, GClosure*) { delete static_cast<BridgeContext*>(p); }, GConnectFlags(0));
}

}  // namespace ostrelan::shell
