// The ring commands of the pages: the toast accepts or declines the ring it
// shows and asks for the current one; the main page takes the ring the user
// accepted in the toast.
#pragma once

#include <optional>
#include <string>

#include "fw/json.h"
#include "protocol.h"

namespace fw {
class AppHandle;
}

namespace quillmere::commands {

// Hands a waiting ring to the main page: it becomes the accepted ring,
// "ring:accepted" goes to every window and then the main window comes
// forward. A ring no longer waiting only refreshes the toast.
void accept_ring(const fw::AppHandle& app, const std::string& ring_id);

// Declines a waiting ring: it leaves the waiting list and the service is told
// on the listener's socket, when there is one.
void reject_ring(const fw::AppHandle& app, const std::string& ring_id);

// The accepted ring unless it went stale; the slot is empty afterwards.
std::optional<IncomingRing> take_accepted_ring(const fw::AppHandle& app);

// The oldest waiting ring.
std::optional<IncomingRing> current_ring(const fw::AppHandle& app);

// A ring as the pages receive it; JSON null for no ring.
fw::Json ring_reply(const std::optional<IncomingRing>& ring);

}  // namespace quillmere::commands
