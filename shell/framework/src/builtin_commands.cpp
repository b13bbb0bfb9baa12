/*
 * Runs the built-in commands that a page calls by group and name. The entry point splits the
 * command text and hands the call to its group's function, which checks the arguments before it
 * touches a window or emits anything. Window and web-view commands share one way of finding their
 * target and then act through that window's backend. Unknown groups and commands end in the same
 * "not available" error, and a success without a value answers JSON null.
 */
#include "builtin_commands.h"

#include <atomic>
#include <cstdint>

#include "fw/args.h"
#include "fw/bridge.h"

namespace fw {

namespace {

// The name is checked for every command of the event group, even one that would ignore it, so a
// bad name is reported before the command is looked at.
Result<std::string> event_name(const Invoke& call) {
  auto name = arg_string(call, "event");
  if (!name) return name;
  if (!is_valid_event_name(name.value())) return Error{invalid_event_name_text(name.value())};
  return name;
}

// A missing payload becomes JSON null, so an event can be emitted without one.
Json payload_of(const Invoke& call) {
  if (call.args.is_object()) {
    if (auto found = call.args.find("payload"); found != call.args.end()) return *found;
  }
  return nullptr;
}

// The window a window or web-view command acts on: the one named by the
// `label` argument, else the calling window.
Result<Window> target_window(const AppHandle& app, const Invoke& call) {
  auto label = arg_optional_string(call, "label");
  if (!label) return Error{label.error()};
  // A null `label` also means the calling window. An explicit label that matches no window is an
  // error, not a reason to fall back.
  const std::string name = label.value().value_or(call.window_label);
  auto window = app.get_window(name);
  if (!window) return Error{"window `" + name + "` not found"};
  return *window;
}

// Turns a backend's success or failure into a reply.
InvokeReply done(const Result<void>& result) {
  if (!result) return Error{result.error()};
  return Json(nullptr);
}

InvokeReply event_command(const AppHandle& app, const Invoke& call, std::string_view command) {
  // One counter serves all windows for the life of the process, so an id is not handed out twice.
  // The first is 1.
  static std::atomic<uint64_t> next_event_id{1};
  auto event = event_name(call);
  if (!event) return Error{event.error()};
  if (command == "listen") {
    // The page keeps its handler under the id it sent; the shell's events
    // reach every handler a page registered for the name.
    return Json(next_event_id.fetch_add(1));
  }
  // Nothing was recorded for the handler when it was registered, so there is nothing to remove
  // here.
  if (command == "unlisten") return Json(nullptr);
  if (command == "emit") return done(app.emit(event.value(), payload_of(call)));
  if (command == "emit_to") {
    // The presence check must come first: reading a missing key of a const object with [] is
    // undefined in this JSON library. `args` is known to be an object, because the event name was
    // read from it.
    if (!call.args.contains("target")) return Error{invalid_args_text(call.command, "target", missing_key_reason(call.command, "target"))};
    const Json& target = call.args["target"];
    std::string label;
    // The target may be a plain label or an object with a string `label`.
    if (target.is_string()) {
      label = target.get<std::string>();
    } else if (target.is_object() && target.contains("label") && target["label"].is_string()) {
      label = target["label"].get<std::string>();
    } else {
      return Error{invalid_args_text(call.command, "target", "invalid type: " + describe_json_type(target) + ", expected a window label")};
    }
    // An event to a window that does not exist reaches nobody.
    if (auto window = app.get_window(label)) return done(window->emit(event.value(), payload_of(call)));
    return Json(nullptr);
  }
  return Error{unavailable_command_text(call.command)};
}

InvokeReply window_command(const AppHandle& app, const Invoke& call, std::string_view command) {
  // Unsupported commands are turned away before the window lookup, so they report that they are
  // unavailable and not that a window is missing.
  if (command != "set_theme" && command != "start_dragging" && command != "internal_toggle_maximize") {
    return Error{unavailable_command_text(call.command)};
  }
  auto window = target_window(app, call);
  if (!window) return Error{window.error()};
  const auto& backend = window.value().backend();
  if (command == "start_dragging") return done(backend->start_dragging());
  if (command == "internal_toggle_maximize") return done(backend->toggle_maximize());

  auto value = arg_optional_string(call, "value");
  if (!value) return Error{value.error()};
  // Stays empty when `value` is missing or null, and is passed on that way, as no explicit theme.
  // Any other string than the two names is an error.
  std::optional<Theme> theme;
  if (value.value() == "dark") {
    theme = Theme::Dark;
  } else if (value.value() == "light") {
    theme = Theme::Light;
  } else if (value.value()) {
    return Error{invalid_args_text(call.command, "value", "unknown variant `" + *value.value() + "`, expected `light` or `dark`")};
  }
  return done(backend->set_theme(theme));
}

InvokeReply webview_command(const AppHandle& app, const Invoke& call, std::string_view command) {
  if (command != "set_webview_zoom") return Error{unavailable_command_text(call.command)};
  auto window = target_window(app, call);
  if (!window) return Error{window.error()};
  if (!call.args.contains("value")) return Error{invalid_args_text(call.command, "value", missing_key_reason(call.command, "value"))};
  const Json& value = call.args["value"];
  // The type test guards `get`, which would throw for a string. Zero and negative factors are
  // refused with the same text, such as "integer `0`".
  if (!value.is_number() || value.get<double>() <= 0) {
    return Error{invalid_args_text(call.command, "value", "invalid type: " + describe_json_type(value) + ", expected a positive number")};
  }
  return done(window.value().backend()->set_zoom(value.get<double>()));
}

}  // namespace

std::string unavailable_command_text(std::string_view command) {
  std::string text = "command ";
  text.append(command).append(" is not available in this shell");
  return text;
}

InvokeReply run_builtin_command(const AppHandle& app, const Invoke& call) {
  // "plugin:GROUP|COMMAND"; the bridge checked the form.
  const std::string_view name = call.command;
  const auto bar = name.find('|');
  // "plugin:" is 7 characters long. In "plugin:event|listen" the bar is at 12, so the group is the
  // 5 characters from 7 and the command starts at 13. Without the prefix and the bar these offsets
  // would be wrong.
  const std::string_view group = name.substr(7, bar - 7);
  const std::string_view command = name.substr(bar + 1);
  if (group == "event") return event_command(app, call, command);
  if (group == "window") return window_command(app, call, command);
  if (group == "webview") return webview_command(app, call, command);
  return Error{unavailable_command_text(call.command)};
}

}  // namespace fw
