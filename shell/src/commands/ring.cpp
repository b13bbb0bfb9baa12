#include "commands/ring.h"

#include "accept_reveal.h"
#include "fw/app.h"
#include "module_logger.h"
#include "state.h"
#include "toast.h"

namespace quillmere::commands {

namespace {
constexpr const char* kLogTarget = "quillmere_lib::commands::ring";
}

void accept_ring(const fw::AppHandle& app, const std::string& ring_id) {
  // Without a main window nobody could take the ring: it stays waiting.
  if (!app.get_window("main")) {
    module_logger(kLogTarget)->error("accept_ring: no main window to hand ring {} to", ring_id);
    return;
  }
  auto ring = app.state<AppState>().accept_waiting_ring(ring_id);
  refresh_toast(app);
  if (!ring) return;  // withdrawn, declined or already accepted meanwhile
  // The main page hears of the ring before its window is shown, and the
  // window comes forward once the call is under way (AcceptReveal): its
  // showing makes the pages' web process lay out and paint the whole page,
  // and the answer must not wait behind that.
  (void)app.emit("ring:accepted", ring_reply(ring));
  app.state<AcceptReveal>().hold(app);
}

void reject_ring(const fw::AppHandle& app, const std::string& ring_id) {
  auto& state = app.state<AppState>();
  if (auto ring = state.take_waiting_ring(ring_id)) {
    // The ring stays removed even when the service cannot be told: the user
    // has declined it here.
    if (!state.send_outbound(encode_client_frame(ClientFrame{ClientFrame::RejectRing{ring->ring_id}}))) {
      module_logger(kLogTarget)->warn("reject_ring dropped: listener socket is down");
    }
  }
  refresh_toast(app);
}

std::optional<IncomingRing> take_accepted_ring(const fw::AppHandle& app) {
  return app.state<AppState>().take_accepted();
}

std::optional<IncomingRing> current_ring(const fw::AppHandle& app) {
  return app.state<AppState>().first_waiting_ring();
}

fw::Json ring_reply(const std::optional<IncomingRing>& ring) { return to_json(ring); }

}  // namespace quillmere::commands
