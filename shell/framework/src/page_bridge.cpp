/*
 * Connects page scripts with native commands. A random key is written into the injected scripts
 * and kept by the message handler, which answers only calls that bring it back. A message is
 * parsed, checked for key and shape, judged by decide_invoke, then run as a built-in command or
 * dispatched to the application. Each reply carries one of the two ids the page sent: `callback`
 * for success, `error` for failure.
 */
#include "page_bridge.h"

#include <sys/random.h>

#include <array>
#include <cstdio>
#include <exception>

#include "app_inner.h"
#include "builtin_commands.h"
#include "target_log.h"

namespace fw {

namespace {

// The framework's page script marks where the key goes with this literal.
constexpr std::string_view kKeyPlaceholder = "\"__QM_INVOKE_KEY__\"";

// The placeholder includes its quotes, so the JSON literal, which brings its own, replaces the
// whole string. The search resumes after the inserted text and never rescans it.
std::string with_key(std::string script, const std::string& key) {
  const std::string literal = Json(key).dump();
  for (auto at = script.find(kKeyPlaceholder); at != std::string::npos; at = script.find(kKeyPlaceholder, at)) {
    script.replace(at, kKeyPlaceholder.size(), literal);
    at += literal.size();
  }
  return script;
}

// Invalid UTF-8 in a payload is replaced instead of making dump throw, so the page still gets its
// reply.
std::string reply_text(const Json& id, const Json& payload) {
  return Json{{"id", id}, {"payload", payload}}.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// One message of the page script: {cmd, callback, error, payload, invokeKey}.
// A message refused or answered at once is answered before this returns; a
// command that answers later answers when it sends.
void handle_message(const std::shared_ptr<AppInner>& app, const std::string& expected_key, const std::string& label,
                    const std::string& origin, const std::string& text, const PageHost::Reply& reply) {
  // With exceptions off, malformed text gives a discarded value, which is not an object and takes
  // the same refusal. No id is known yet, so the reply's id is null.
  Json message = Json::parse(text, nullptr, false);
  if (!message.is_object()) return reply(reply_text(nullptr, "invalid invoke request"));
  // The key before anything else.
  const auto key = message.find("invokeKey");
  const std::string given_key = key != message.end() && key->is_string() ? key->get<std::string>() : std::string();
  // A missing or non-string key was turned into an empty one above; refusing empty keys here keeps
  // it from matching an empty expected key.
  if (given_key.empty() || given_key != expected_key) {
    const auto error = message.find("error");
    return reply(reply_text(error != message.end() && error->is_number_unsigned() ? *error : Json(nullptr),
                            std::string(kInvalidInvokeKeyText)));
  }
  const auto callback = message.find("callback");
  const auto error = message.find("error");
  const auto cmd = message.find("cmd");
  // Both ids must be non-negative whole numbers: 7 passes, while -1, 1.5 and "7" are refused. The
  // lines below dereference all three iterators and rely on this check.
  if (callback == message.end() || !callback->is_number_unsigned() || error == message.end() ||
      !error->is_number_unsigned() || cmd == message.end() || !cmd->is_string()) {
    return reply(reply_text(error != message.end() && error->is_number_unsigned() ? *error : Json(nullptr),
                            "invalid invoke request"));
  }

  Invoke call;
  call.command = cmd->get<std::string>();
  call.window_label = label;
  // Messages and the window's document changes reach the main thread in the
  // order the page made them: a call counts for the document shown now.
  call.document = AppHandle(app).document_of(label);
  // An absent or null payload leaves call.args at its default.
  if (auto payload = message.find("payload"); payload != message.end() && !payload->is_null()) call.args = *payload;

  const InvokeDecision decision =
      decide_invoke(app->context.capabilities, expected_key, {label, origin, call.command, given_key});
  if (decision.route == InvokeRoute::Refused) {
    target_logger(kBridgeTarget)->debug("refused {} from window `{}` ({}): {}", call.command, label, origin,
                                         decision.refusal);
    return reply(reply_text(*error, decision.refusal));
  }

  // Ids and reply are captured by value: `callback` and `error` point into `message`, which is
  // gone when a command answers after this function has returned.
  auto settle = [reply, ok = Json(*callback), failed = Json(*error)](const InvokeReply& answer) {
    reply(answer ? reply_text(ok, answer.value()) : reply_text(failed, answer.error()));
  };
  AppHandle handle(app);
  if (decision.route == InvokeRoute::BuiltIn) {
    InvokeReply answer = Error{""};
    // A standard exception from a built-in command becomes a failure reply, so the page's call is
    // still settled.
    try {
      answer = run_builtin_command(handle, call);
    } catch (const std::exception& fault) {
      answer = Error{fault.what()};
    }
    return settle(answer);
  }
  handle.dispatch(call, settle);
}

}  // namespace

std::string random_invoke_key() {
  std::array<unsigned char, 16> bytes{};
  size_t filled = 0;
  // getrandom may return fewer bytes than asked for, so the loop continues until all 16 are
  // filled.
  while (filled < bytes.size()) {
    const ssize_t n = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
    if (n < 0) {
      // Without randomness the bridge cannot be made safe.
      std::perror("fw: getrandom");
      std::abort();
    }
    filled += static_cast<size_t>(n);
  }
  std::string key;
  for (unsigned char b : bytes) {
    static constexpr char hex[] = "0123456789abcdef";
    // High half first: byte 0x3f becomes `3f`, and 16 bytes give 32 characters.
    key.push_back(hex[b >> 4]);
    key.push_back(hex[b & 15]);
  }
  return key;
}

PageHost make_page_host(const std::shared_ptr<AppInner>& app, std::string invoke_key) {
  PageHost host;
  host.invoke_key = invoke_key;
  if (app->context.config.with_global_page_api) {
    for (const auto& script : app->context.page_scripts) host.scripts.push_back(with_key(script, invoke_key));
  }
  if (const AssetTable* assets = app->context.assets) {
    // The table is captured as a plain pointer and must outlive the host; origin and csp are
    // copies taken now.
    host.serve = [assets, origin = host.origin, csp = app->context.config.csp](std::string_view path) {
      return serve_asset(*assets, path, origin, csp);
    };
  }
  std::weak_ptr<AppInner> weak = app;
  // The key is moved only here, after its last other use above.
  host.message = [weak, key = std::move(invoke_key)](const std::string& label, const std::string& origin,
                                                      const std::string& text, const PageHost::Reply& reply) {
    // The strong reference keeps the application alive until this message has been handled.
    auto strong = weak.lock();
    if (!strong) return reply(reply_text(nullptr, "the application has ended"));
    handle_message(strong, key, label, origin, text, reply);
  };
  return host;
}

}  // namespace fw
