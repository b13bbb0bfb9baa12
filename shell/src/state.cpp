/*
 * Holds the waiting rings, the one accepted ring, and the listener's session, status and outgoing
 * queue, with separate locks. A ring enters through push_ring, may move to the accepted slot, and
 * leaves when it is taken, removed or cleared. Methods that hold both ring locks take
 * waiting_rings before accepted_ring; a method using the opposite order could deadlock with them.
 */
#include "state.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "log.h"
#include "toast.h"

namespace quillmere {

namespace {

constexpr const char* kLogTarget = "quillmere_lib::state";

// Whole seconds after which an accepted ring no longer belongs to the call
// the user is looking at.
constexpr std::chrono::seconds::rep kStaleAfterSeconds = 60;

// The iterator is valid just as long as the caller keeps the lock on the list and does not change
// it.
auto find_ring(std::vector<IncomingRing>& rings, const std::string& ring_id) {
  return std::find_if(rings.begin(), rings.end(), [&](const IncomingRing& r) { return r.ring_id == ring_id; });
}

}  // namespace

AppState::AppState(Clock now) : now_(std::move(now)) {}

std::optional<IncomingRing> AppState::first_waiting_ring() {
  auto waiting = waiting_rings.lock();
  if (waiting->empty()) return std::nullopt;
  return waiting->front();
}

// A second ring with a known id is turned down and the earlier entry stays unchanged, even if
// other fields differ.
bool AppState::push_ring(IncomingRing ring) {
  auto waiting = waiting_rings.lock();
  if (find_ring(*waiting, ring.ring_id) != waiting->end()) return false;
  waiting->push_back(std::move(ring));
  return true;
}

// The waiting lock is still held while the accepted slot is read. Otherwise accept_waiting_ring
// could move the ring between the two looks and a live ring would seem gone.
bool AppState::is_ring_live(const std::string& ring_id) {
  auto waiting = waiting_rings.lock();
  if (find_ring(*waiting, ring_id) != waiting->end()) return true;
  auto accepted = accepted_ring.lock();
  return accepted->has_value() && (*accepted)->ring.ring_id == ring_id;
}

std::optional<IncomingRing> AppState::take_waiting_ring(const std::string& ring_id) {
  auto waiting = waiting_rings.lock();
  auto it = find_ring(*waiting, ring_id);
  if (it == waiting->end()) return std::nullopt;
  IncomingRing ring = std::move(*it);
  waiting->erase(it);
  return ring;
}

std::optional<IncomingRing> AppState::accept_waiting_ring(const std::string& ring_id) {
  const auto now = now_();
  std::optional<AcceptedRing> replaced;  // freed after both locks are released
  auto waiting = waiting_rings.lock();
  auto it = find_ring(*waiting, ring_id);
  if (it == waiting->end()) return std::nullopt;
  auto accepted = accepted_ring.lock();
  IncomingRing ring = std::move(*it);
  waiting->erase(it);
  // The ring is copied into the slot because it is also returned. A ring accepted earlier is
  // pushed out.
  replaced = std::exchange(*accepted, AcceptedRing{ring, now});
  return ring;
}

std::optional<IncomingRing> AppState::take_accepted() {
  // The slot is emptied before the age is checked, so a stale ring is dropped for good and a
  // second call finds nothing.
  std::optional<AcceptedRing> taken = std::exchange(*accepted_ring.lock(), std::nullopt);
  if (!taken) return std::nullopt;
  // The cast cuts off fractions: 59.9 s counts as 59 and the ring is returned, 60.0 s is stale.
  const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(now_() - taken->accepted_at);
  if (elapsed.count() >= kStaleAfterSeconds) {
    logger(kLogTarget)->info("dropping stale accepted ring {}", taken->ring.ring_id);
    return std::nullopt;
  }
  return std::move(taken->ring);
}

bool AppState::remove_ring(const std::string& ring_id) {
  bool removed = false;
  auto waiting = waiting_rings.lock();
  auto it = find_ring(*waiting, ring_id);
  if (it != waiting->end()) {
    waiting->erase(it);
    removed = true;
  }
  auto accepted = accepted_ring.lock();
  if (accepted->has_value() && (*accepted)->ring.ring_id == ring_id) {
    accepted->reset();
    removed = true;
  }
  return removed;
}

void AppState::clear_rings(const fw::AppHandle& app) {
  std::vector<IncomingRing> dropped_waiting;
  std::optional<AcceptedRing> dropped_accepted;
  // Each lock lasts for its own statement, so none is held when refresh_toast runs, and the old
  // rings are freed at the end of the function.
  std::swap(*waiting_rings.lock(), dropped_waiting);
  std::swap(*accepted_ring.lock(), dropped_accepted);
  refresh_toast(app);
}

void AppState::set_outbound(std::optional<fw::queue::Sender<std::string>> sender) {
  // The replaced sender is dropped here, after the lock is released; when it
  // was the last one, the session reading the queue sees the end.
  std::swap(*outbound.lock(), sender);
}

// False when no sender is set or the send fails. The lock is held during the send, so set_outbound
// cannot swap the sender out meanwhile.
bool AppState::send_outbound(std::string text) {
  auto current = outbound.lock();
  return current->has_value() && (*current)->send(std::move(text));
}

void AppState::set_listener_status(ListenerStatus status) { *listener_status.lock() = status; }

// Stored credentials alone are not enough: with the listener disabled the answer is none as well.
std::optional<SessionCreds> AppState::listener_credentials() {
  auto slot = session.lock();
  if (!slot->listener_enabled || !slot->creds) return std::nullopt;
  return slot->creds;
}

void AppState::notify_session_changed() { session_changed.notify(); }

}  // namespace quillmere
