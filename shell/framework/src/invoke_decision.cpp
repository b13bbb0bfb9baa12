#include <algorithm>
#include <cctype>

#include "fw/bridge.h"

namespace fw {

bool is_valid_event_name(std::string_view name) {
  if (name.empty()) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '/' || c == ':' || c == '_';
  });
}

std::string invalid_event_name_text(std::string_view name) {
  std::string text = "invalid event name `";
  text.append(name).append("`: only letters, digits, `-`, `/`, `:` and `_` are allowed");
  return text;
}

std::string origin_of(std::string_view url) {
  const auto scheme_end = url.find("://");
  if (scheme_end == std::string_view::npos || scheme_end == 0) return "";
  const auto host_start = scheme_end + 3;
  const auto host_end = url.find_first_of("/?#", host_start);
  std::string_view authority = url.substr(host_start, host_end == std::string_view::npos ? url.npos : host_end - host_start);
  // Credentials are not part of the origin.
  if (const auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  if (authority.empty()) return "";
  std::string origin(url.substr(0, host_start));
  origin.append(authority);
  std::transform(origin.begin(), origin.end(), origin.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return origin;
}

std::string not_allowed_text(std::string_view command) {
  std::string text = "command ";
  text.append(command).append(" not allowed");
  return text;
}

namespace {

bool granted(const std::vector<Capability>& capabilities, const InvokeCaller& caller, bool local) {
  return std::any_of(capabilities.begin(), capabilities.end(), [&](const Capability& capability) {
    if (capability.local && !local) return false;
    const auto& windows = capability.windows;
    if (std::find(windows.begin(), windows.end(), caller.label) == windows.end()) return false;
    const auto& commands = capability.allowed_commands;
    return std::find(commands.begin(), commands.end(), caller.command) != commands.end();
  });
}

// Compact JSON, UTF-8, with U+2028 and U+2029 escaped. They can only occur
// inside strings, where the escape means the same character.
std::string script_literal(const Json& value) {
  std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
  for (std::size_t at = text.find("\xE2\x80"); at != std::string::npos; at = text.find("\xE2\x80", at + 1)) {
    if (at + 2 >= text.size()) break;
    const unsigned char last = static_cast<unsigned char>(text[at + 2]);
    if (last != 0xA8 && last != 0xA9) continue;
    text.replace(at, 3, last == 0xA8 ? "\\u2028" : "\\u2029");
  }
  return text;
}

}  // namespace

InvokeDecision decide_invoke(const std::vector<Capability>& capabilities, std::string_view expected_key,
                             const InvokeCaller& caller) {
  // The key first: a call without it never learns anything else.
  if (expected_key.empty() || caller.invoke_key != expected_key) {
    return {InvokeRoute::Refused, std::string(kInvalidInvokeKeyText)};
  }
  // Only the embedded pages reach native code, whichever kind of command
  // they call: a remote document in a window must not call the shell's own
  // commands either.
  const bool local = caller.origin == kLocalOrigin;
  if (!local) return {InvokeRoute::Refused, not_allowed_text(caller.command)};

  constexpr std::string_view prefix = "plugin:";
  if (!caller.command.starts_with(prefix)) return {InvokeRoute::Application, {}};
  const auto bar = caller.command.find('|');
  if (bar == std::string_view::npos || bar == prefix.size() || bar + 1 == caller.command.size()) {
    return {InvokeRoute::Refused, not_allowed_text(caller.command)};
  }
  if (!granted(capabilities, caller, local)) return {InvokeRoute::Refused, not_allowed_text(caller.command)};
  return {InvokeRoute::BuiltIn, {}};
}

std::string event_dispatch_script(const std::string& event, const Json& payload) {
  // JSON text is a valid script literal. Texts stay UTF-8; only U+2028 and
  // U+2029, line ends to older script readers, are written as escapes.
  // location cannot be redefined by a page, so a document of another
  // origin never sees the payload.
  const std::string origin = Json(std::string(kLocalOrigin)).dump();
  return "(function(){if(window.location.protocol+'//'+window.location.host!==" + origin +
         ")return;var i=window.__QUILLMERE_INTERNALS__;if(i)i.dispatchEvent(" + script_literal(Json(event)) + "," +
         script_literal(payload) + ");})();";
}

}  // namespace fw
