// The command dispatcher's entry and its texts.
#include <exception>

#include "app_inner.h"

namespace fw {

std::string invalid_args_text(std::string_view command, std::string_view key, std::string_view reason) {
  std::string text = "invalid args `";
  text.append(key).append("` for command `").append(command).append("`: ").append(reason);
  return text;
}

std::string missing_key_reason(std::string_view command, std::string_view key) {
  std::string text = "command ";
  text.append(command).append(" missing required key ").append(key);
  return text;
}

std::string command_not_found_text(std::string_view command) {
  std::string text = "Command ";
  text.append(command).append(" not found");
  return text;
}

InvokeReply AppHandle::dispatch(const Invoke& call) const {
  // Commands run on the main thread, where the page bridge receives them.
  return inner_->main->call<Json>([&]() -> InvokeReply {
    if (!inner_->invoke_handler) return Error{command_not_found_text(call.command)};
    try {
      auto reply = inner_->invoke_handler(*this, call);
      if (!reply) return Error{command_not_found_text(call.command)};
      return std::move(*reply);
    } catch (const std::exception& fault) {
      // A fault in a handler rejects that one call instead of ending the
      // program.
      return Error{fault.what()};
    }
  });
}

}  // namespace fw
