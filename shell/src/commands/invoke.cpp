/*
 * Turns a page's command name into a call of the matching ring or session function and wraps the
 * outcome as the reply. A table pairs names with small adapters, which read the arguments from the
 * call and run the command only when these are valid. Names not in the table are tried as call-leg
 * commands, which need the call service from the application state. A name unknown to both gives
 * nullopt, so the caller can tell it from a command that failed.
 */
#include "commands/invoke.h"

#include <string_view>
#include <utility>

#include "calls/call_service.h"
#include "commands/calls.h"
#include "commands/ring.h"
#include "commands/session.h"
#include "fw/args.h"
#include "fw/bridge.h"

namespace quillmere {

namespace {

using namespace commands;

// Runs `body` with the argument `key` read by `read`, or rejects the call.
template <class Read, class Body>
fw::InvokeReply with_arg(const fw::Invoke& call, std::string_view key, Read read, Body body) {
  // A read error becomes the reply and `body` never runs, so a rejected call has no effect.
  auto value = read(call, key);
  if (!value) return fw::err(value.error());
  return body(std::move(value).value());
}

fw::InvokeReply accept_ring_command(const fw::AppHandle& app, const fw::Invoke& call) {
  // The reply is null even when the ring was no longer waiting, because accept_ring returns
  // nothing to tell the two apart.
  return with_arg(call, "ringId", fw::arg_string, [&](std::string ring_id) -> fw::InvokeReply {
    accept_ring(app, ring_id);
    return fw::Json(nullptr);
  });
}

fw::InvokeReply reject_ring_command(const fw::AppHandle& app, const fw::Invoke& call) {
  return with_arg(call, "ringId", fw::arg_string, [&](std::string ring_id) -> fw::InvokeReply {
    reject_ring(app, ring_id);
    return fw::Json(nullptr);
  });
}

fw::InvokeReply take_accepted_ring_command(const fw::AppHandle& app, const fw::Invoke&) {
  // Taking empties the accepted slot, so a second call in a row answers null; current_ring below
  // only looks and can be repeated.
  return ring_reply(take_accepted_ring(app));
}

fw::InvokeReply current_ring_command(const fw::AppHandle& app, const fw::Invoke&) {
  return ring_reply(current_ring(app));
}

fw::InvokeReply set_session_command(const fw::AppHandle& app, const fw::Invoke& call) {
  // The token is read inside the first body, so set_session runs only with both strings at hand.
  // With both missing, the error names baseUrl.
  return with_arg(call, "baseUrl", fw::arg_string, [&](std::string base_url) {
    return with_arg(call, "token", fw::arg_string, [&](std::string token) -> fw::InvokeReply {
      set_session(app, std::move(base_url), std::move(token));
      return fw::Json(nullptr);
    });
  });
}

fw::InvokeReply clear_session_command(const fw::AppHandle& app, const fw::Invoke&) {
  clear_session(app);
  return fw::Json(nullptr);
}

fw::InvokeReply set_ring_listener_command(const fw::AppHandle& app, const fw::Invoke& call) {
  return with_arg(call, "enabled", fw::arg_bool, [&](bool enabled) -> fw::InvokeReply {
    set_ring_listener(app, enabled);
    return fw::Json(nullptr);
  });
}

fw::InvokeReply set_network_online_command(const fw::AppHandle& app, const fw::Invoke& call) {
  return with_arg(call, "online", fw::arg_bool, [&](bool online) -> fw::InvokeReply {
    set_network_online(app, online);
    return fw::Json(nullptr);
  });
}

struct Entry {
  std::string_view name;
  fw::InvokeReply (*run)(const fw::AppHandle&, const fw::Invoke&);
};

// Searched from the top by exact name; a new command needs an adapter with this signature and a
// row here.
constexpr Entry kCommands[] = {
    {"accept_ring", accept_ring_command},
    {"reject_ring", reject_ring_command},
    {"take_accepted_ring", take_accepted_ring_command},
    {"current_ring", current_ring_command},
    {"set_session", set_session_command},
    {"clear_session", clear_session_command},
    {"set_ring_listener", set_ring_listener_command},
    {"set_network_online", set_network_online_command},
};

}  // namespace

std::optional<fw::InvokeReply> invoke_handler(const fw::AppHandle& app, const fw::Invoke& call) {
  for (const Entry& entry : kCommands) {
    if (entry.name == call.command) return entry.run(app, call);
  }
  if (is_call_command(call.command)) {
    // Refused before the media engine starts for it.
    if (call.window_label != "main") return fw::InvokeReply(fw::err(fw::not_allowed_text(call.command)));
    // legs(app) is evaluated before call_command is entered, so the window check inside that
    // function would come too late to keep the service from being asked for its legs.
    return call_command(app.state<calls::CallService>().legs(app), call);
  }
  return std::nullopt;
}

}  // namespace quillmere
