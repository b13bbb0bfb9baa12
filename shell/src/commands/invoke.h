// The dispatcher of the pages' native commands: accept_ring, reject_ring,
// take_accepted_ring, current_ring, set_session, clear_session,
// set_ring_listener and set_network_online; and the main page's call-leg
// commands (commands/calls.h).
#pragma once

#include <optional>

#include "fw/app.h"

namespace quillmere {

// Reads the command's arguments in their order (the first missing or
// mistyped one rejects the call with the framework's invalid-arguments text
// before anything happens) and runs it; commands without a result answer
// JSON null. Nullopt for a name that is none of them, which the
// framework answers with "Command NAME not found".
std::optional<fw::InvokeReply> invoke_handler(const fw::AppHandle& app, const fw::Invoke& call);

}  // namespace quillmere
