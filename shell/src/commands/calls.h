// The call-leg commands of the main page: open a leg, offer, take the far
// end's answer and candidates, the microphone, mute, the speaker, close; the
// devices and whether calls can run here. Only the main window's page may
// call them.
#pragma once

#include <optional>

#include "calls/call_legs.h"
#include "fw/app.h"

namespace quillmere::commands {

// Nullopt for a name that is not a call command. A call from another window
// is refused with the framework's not-allowed text, and one from a main-page
// document that has gone since with the registry's refusal.
std::optional<fw::InvokeReply> call_command(calls::CallLegs& legs, const fw::Invoke& call);

bool is_call_command(std::string_view name);

}  // namespace quillmere::commands
