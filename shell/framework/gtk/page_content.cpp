#include "page_content.h"

#include <memory>
#include <utility>

namespace fw::gtk {

namespace {

// The relay, in the channel's world of the top-level document: it takes the
// private element the page script offers in a "quillmere:connect" event (it
// accepts one per document, and says so by cancelling the event), passes
// each "quillmere:invoke" request on that element to the native side and
// answers with a "quillmere:reply" event on it. Requests and replies are
// JSON text: {request, message} in, {request, text} or {request, fault} out.
// "quillmere:ready" tells a page script that came first to connect now.
constexpr const char* kRelayScript = R"js((function () {
  "use strict";
  var handlers = window.webkit && window.webkit.messageHandlers;
  var channel = handlers && handlers.quillmere;
  if (!channel) return;
  var port = null;
  function answer(request, fields) {
    fields.request = request;
    port.dispatchEvent(new CustomEvent("quillmere:reply", { detail: JSON.stringify(fields) }));
  }
  function relay(event) {
    var request;
    try {
      request = JSON.parse(event.detail);
    } catch (fault) {
      return;
    }
    if (!request || typeof request.message !== "string") return;
    channel.postMessage(request.message).then(
      function (text) { answer(request.request, { text: String(text) }); },
      function (fault) { answer(request.request, { fault: fault && fault.message ? fault.message : String(fault) }); },
    );
  }
  document.addEventListener("quillmere:connect", function (event) {
    if (port !== null || !(event.target instanceof Element)) return;
    port = event.target;
    port.addEventListener("quillmere:invoke", relay);
    event.preventDefault();
    event.stopImmediatePropagation();
  }, true);
  document.dispatchEvent(new CustomEvent("quillmere:ready"));
})();)js";

// WebKitGTK hands a key press that the page left unhandled back to the
// window, and marks the view to pass the next press it gets on to the
// window instead of the page. A window hidden in between (Alt+F4 closing
// the main window to the tray: the Alt press reaches the page, the window
// goes before the page has answered) drops the hand-back, the mark stays,
// and the first key after the window is shown again never reaches the page:
// Enter on a focused button does nothing. A modifier pressed alone does
// nothing in a page, so it is taken as handled there and never handed back.
constexpr const char* kModifierKeysScript = R"js((function () {
  "use strict";
  var modifiers = { Alt: true, AltGraph: true, Control: true, Shift: true, Meta: true, OS: true, Super: true, Hyper: true };
  window.addEventListener("keydown", function (event) {
    if (modifiers[event.key] === true) event.preventDefault();
  }, true);
})();)js";

// The web view's hold on one message's reply until the reply text is
// returned, at once or later. Returned on the main thread; the last copy may
// go on another thread (with a command's later answer), and then lets go of
// the references on the main thread.
struct PendingReply {
  PendingReply(WebKitScriptMessageReply* r, JSCContext* c)
      : reply(webkit_script_message_reply_ref(r)), context(JSC_CONTEXT(g_object_ref(c))) {}
  PendingReply(const PendingReply&) = delete;
  PendingReply& operator=(const PendingReply&) = delete;
  ~PendingReply() {
    auto* held = new std::pair<WebKitScriptMessageReply*, JSCContext*>(reply, context);
    auto release = [](gpointer data) -> gboolean {
      auto* pair = static_cast<std::pair<WebKitScriptMessageReply*, JSCContext*>*>(data);
      webkit_script_message_reply_unref(pair->first);
      g_object_unref(pair->second);
      delete pair;
      return G_SOURCE_REMOVE;
    };
    if (g_main_context_is_owner(g_main_context_default())) {
      release(held);
    } else {
      g_idle_add(release, held);
    }
  }
  void answer(const std::string& text) {
    if (answered) return;
    answered = true;
    JSCValue* result = jsc_value_new_string(context, text.c_str());
    webkit_script_message_reply_return_value(reply, result);
    g_object_unref(result);
  }
  WebKitScriptMessageReply* reply;
  JSCContext* context;
  bool answered = false;
};

gboolean message_cb(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply, gpointer data) {
  const auto& on_message = *static_cast<PageMessageHandler*>(data);
  std::string text;
  if (jsc_value_is_string(value)) {
    gchar* raw = jsc_value_to_string(value);
    text = raw != nullptr ? raw : "";
    g_free(raw);
  }
  auto pending = std::make_shared<PendingReply>(reply, jsc_value_get_context(value));
  on_message(text, [pending](const std::string& answer) { pending->answer(answer); });
  return TRUE;
}

void add_top_frame_script(WebKitUserContentManager* content, const std::string& source, const char* world,
                          const gchar* const* allow) {
  WebKitUserScript* script =
      world == nullptr
          ? webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                   WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow, nullptr)
          : webkit_user_script_new_for_world(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, world, allow, nullptr);
  webkit_user_content_manager_add_script(content, script);
  webkit_user_script_unref(script);
}

}  // namespace

WebKitUserContentManager* make_page_content(const PageHost& host, PageMessageHandler on_message) {
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  const std::string pattern = host.origin + "/*";
  const gchar* const allow[] = {pattern.c_str(), nullptr};
  for (const auto& source : host.scripts) add_top_frame_script(content, source, nullptr, allow);
  add_top_frame_script(content, kModifierKeysScript, kChannelName, allow);
  if (on_message) {
    add_top_frame_script(content, kRelayScript, kChannelName, allow);
    webkit_user_content_manager_register_script_message_handler_with_reply(content, kChannelName, kChannelName);
    g_signal_connect_data(
        content, (std::string("script-message-with-reply-received::") + kChannelName).c_str(),
        G_CALLBACK(message_cb), new PageMessageHandler(std::move(on_message)),
        [](gpointer data, GClosure*) { delete static_cast<PageMessageHandler*>(data); }, GConnectFlags(0));
  }
  return content;
}

}  // namespace fw::gtk
