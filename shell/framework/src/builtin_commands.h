// The framework's built-in command groups as the pages call them
// ("plugin:GROUP|COMMAND"), after the bridge has granted the call. Only the
// commands the pages use have bodies; every other granted command answers
// an error, which the pages treat as a warning. Main thread.
#pragma once

#include <string_view>

#include "fw/app.h"

namespace fw {

InvokeReply run_builtin_command(const AppHandle& app, const Invoke& call);

// "command NAME is not available in this shell"
std::string unavailable_command_text(std::string_view command);

}  // namespace fw
