/*
 * Exercises AppState: the waiting and accepted rings, the session credentials, the listener
 * status, change notices and the outbound queue. Most tests put a state into a known condition,
 * run an operation and compare both its return value and what is left in the guarded fields. Where
 * age matters the time comes from a FakeClock, so a ring can grow stale without waiting. The last
 * test runs the ring operations from several threads while another thread checks that the list
 * stays consistent.
 */
#include "state.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/io_context.hpp>
#include <gtest/gtest.h>

#include "framework/headless_app.h"
#include "log_capture.h"

namespace quillmere {
namespace {

using namespace std::chrono_literals;
using Ids = std::vector<std::string>;

// Each field is derived from the id, so ring("a") has the caller "Caller a" and the number
// "+1555a". A ring can therefore be checked by rebuilding it from its own id, as the thread test
// does.
IncomingRing ring(const std::string& id) {
  return IncomingRing{id, "Caller " + id, "+1555" + id, "https://node.example/" + id};
}

// Keeps the list's order, so comparing the result checks the order as well as the contents.
Ids waiting_ids(AppState& state) {
  Ids ids;
  for (const IncomingRing& r : *state.waiting_rings.lock()) ids.push_back(r.ring_id);
  return ids;
}

// Reads the slot as it is, without the age check of take_accepted, and leaves the ring in place.
// The first dereference goes through the lock guard, the second through the optional.
std::optional<std::string> accepted_id(AppState& state) {
  auto accepted = state.accepted_ring.lock();
  if (!accepted->has_value()) return std::nullopt;
  return (*accepted)->ring.ring_id;
}

// A monotonic clock the test moves by hand.
struct FakeClock {
  // Starts an hour past the epoch, so an accept time left at its default would not equal it.
  std::chrono::steady_clock::time_point now{std::chrono::hours(1)};
  // The returned function points back at this object, so the clock must outlive the AppState and
  // must not be moved; the tests declare it first.
  AppState::Clock fn() {
    return [this] { return now; };
  }
};

// These overloads turn both kinds of result into text, so one table column can hold what any
// operation returned.
std::string show(const std::optional<IncomingRing>& r) { return r ? r->ring_id : "none"; }
std::string show(bool b) { return b ? "true" : "false"; }

// One operation on a state with given waiting and accepted rings: what it
// returns and what the rings are afterwards.
struct RingCase {
  const char* name;
  // Ids in waiting order, oldest first.
  Ids waiting;
  std::optional<std::string> accepted;
  // Runs exactly once per case, on a state that no other case has touched.
  std::function<std::string(AppState&)> op;
  std::string result;
  Ids waiting_after;
  std::optional<std::string> accepted_after;
};

TEST(AppState, RingOperations) {
  // In a row, {} stands for an empty list or for no accepted ring, depending on the column. The
  // accepted ring does not count as a duplicate for push_ring, while remove_ring and is_ring_live
  // look at both places.
  const RingCase cases[] = {
      {"push a new ring appends it", {"a"}, {}, [](AppState& s) { return show(s.push_ring(ring("b"))); },
       "true", {"a", "b"}, {}},
      {"push the id of a waiting ring is refused", {"a", "b"}, {},
       [](AppState& s) { return show(s.push_ring(ring("a"))); }, "false", {"a", "b"}, {}},
      {"push the id of the accepted ring appends it", {}, "a",
       [](AppState& s) { return show(s.push_ring(ring("a"))); }, "true", {"a"}, "a"},
      {"remove a waiting ring keeps the others in order", {"a", "b", "c"}, {},
       [](AppState& s) { return show(s.remove_ring("b")); }, "true", {"a", "c"}, {}},
      {"remove the ring that is only accepted", {"b"}, "a", [](AppState& s) { return show(s.remove_ring("a")); },
       "true", {"b"}, {}},
      {"remove a ring both waiting and accepted", {"a"}, "a", [](AppState& s) { return show(s.remove_ring("a")); },
       "true", {}, {}},
      {"remove an unknown ring", {"a"}, "b", [](AppState& s) { return show(s.remove_ring("x")); }, "false", {"a"},
       "b"},
      {"accept a ring that is not waiting", {"b"}, "a",
       [](AppState& s) { return show(s.accept_waiting_ring("x")); }, "none", {"b"}, "a"},
      {"accept a waiting ring replaces the accepted one", {"b", "c"}, "a",
       [](AppState& s) { return show(s.accept_waiting_ring("b")); }, "b", {"c"}, "b"},
      {"take a waiting ring", {"a", "b", "c"}, "b",
       [](AppState& s) { return show(s.take_waiting_ring("b")); }, "b", {"a", "c"}, "b"},
      {"take a ring that is only accepted", {"a"}, "b", [](AppState& s) { return show(s.take_waiting_ring("b")); },
       "none", {"a"}, "b"},
      {"first waiting ring is the oldest", {"b", "a"}, {}, [](AppState& s) { return show(s.first_waiting_ring()); },
       "b", {"b", "a"}, {}},
      {"first waiting ring of an empty list", {}, "a", [](AppState& s) { return show(s.first_waiting_ring()); },
       "none", {}, "a"},
      {"a waiting ring is live", {"a"}, {}, [](AppState& s) { return show(s.is_ring_live("a")); }, "true", {"a"},
       {}},
      {"the accepted ring is live", {}, "a", [](AppState& s) { return show(s.is_ring_live("a")); }, "true", {}, "a"},
      {"an unknown ring is not live", {"a"}, "b", [](AppState& s) { return show(s.is_ring_live("x")); }, "false",
       {"a"}, "b"},
      {"take the accepted ring", {"b"}, "a", [](AppState& s) { return show(s.take_accepted()); }, "a", {"b"}, {}},
      {"take the accepted ring twice", {}, "a",
       [](AppState& s) {
         (void)s.take_accepted();
         // The first take emptied the slot, so this one finds nothing.
         return show(s.take_accepted());
       },
       "none", {}, {}},
  };
  for (const RingCase& c : cases) {
    SCOPED_TRACE(c.name);
    FakeClock clock;
    AppState state(clock.fn());
    // Rings are placed directly and not through push_ring or accept_waiting_ring, so a case
    // depends only on the operation it tests. This also allows a start where "a" is both waiting
    // and accepted. The accept time is the clock's present time, so no ring is stale here.
    for (const auto& id : c.waiting) state.waiting_rings.lock()->push_back(ring(id));
    if (c.accepted) *state.accepted_ring.lock() = AcceptedRing{ring(*c.accepted), clock.now};

    EXPECT_EQ(c.op(state), c.result);
    EXPECT_EQ(waiting_ids(state), c.waiting_after);
    EXPECT_EQ(accepted_id(state), c.accepted_after);
  }
}

// Accepting must store the complete ring with the clock's time, not just its id, and both
// accepting and taking hand back that same ring.
TEST(AppState, AcceptedRingCarriesTheWholeRingAndTheAcceptTime) {
  FakeClock clock;
  AppState state(clock.fn());
  ASSERT_TRUE(state.push_ring(ring("a")));
  EXPECT_EQ(state.accept_waiting_ring("a"), ring("a"));
  auto accepted = state.accepted_ring.get();
  ASSERT_TRUE(accepted.has_value());
  EXPECT_EQ(accepted->ring, ring("a"));
  EXPECT_EQ(accepted->accepted_at, clock.now);
  EXPECT_EQ(state.take_accepted(), ring("a"));
}

// The limit itself is already too old: at 59'999ms the ring is still handed out, at 60'000ms it is
// dropped. The 59'900ms case would fail if the age were rounded up to 60 seconds.
TEST(AppState, AcceptedRingGoesStaleAfterSixtyWholeSeconds) {
  struct Case {
    std::chrono::milliseconds age;
    bool kept;
  };
  const Case cases[] = {{0ms, true}, {59'900ms, true}, {59'999ms, true}, {60'000ms, false}, {600'000ms, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.age.count());
    // Made anew for each case, so a line logged by one case is not counted in the next.
    test::LogCapture log("quillmere_lib::state");
    FakeClock clock;
    AppState state(clock.fn());
    ASSERT_TRUE(state.push_ring(ring("r7")));
    ASSERT_TRUE(state.accept_waiting_ring("r7"));
    // Moved only after accepting, so the stored accept time lies exactly `age` in the past.
    clock.now += c.age;

    EXPECT_EQ(show(state.take_accepted()), c.kept ? "r7" : "none");
    // The slot is empty either way: the ring was handed out or dropped as stale.
    EXPECT_FALSE(state.accepted_ring.get().has_value());
    EXPECT_EQ(log.lines(), c.kept ? std::vector<std::string>{}
                                  : std::vector<std::string>{"info dropping stale accepted ring r7"});
  }
}

// Goes through the four combinations of stored credentials and switch; only both together yield
// credentials.
TEST(AppState, ListenerCredentialsNeedASessionAndTheSwitch) {
  const SessionCreds creds{"https://api.example", "tok"};
  struct Case {
    std::optional<SessionCreds> stored;
    bool enabled;
    std::optional<SessionCreds> expected;
  };
  const Case cases[] = {
      {std::nullopt, false, std::nullopt},
      {std::nullopt, true, std::nullopt},
      {creds, false, std::nullopt},
      {creds, true, creds},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.stored ? "stored" : "none") + (c.enabled ? " on" : " off"));
    AppState state;
    *state.session.lock() = SessionSlot{c.stored, c.enabled};
    EXPECT_EQ(state.listener_credentials(), c.expected);
  }
}

TEST(AppState, StartsIdleOnlineAndEmpty) {
  AppState state;
  EXPECT_EQ(state.listener_status.get(), ListenerStatus::Idle);
  EXPECT_TRUE(state.network_online.get());
  EXPECT_FALSE(state.quitting.load());
  EXPECT_FALSE(state.session.get().creds.has_value());
  EXPECT_FALSE(state.session.get().listener_enabled);
  EXPECT_FALSE(state.first_waiting_ring().has_value());
  // No sender has been set yet, so there is nowhere to send and the call reports false.
  EXPECT_FALSE(state.send_outbound("x"));

  state.set_listener_status(ListenerStatus::Rejected);
  EXPECT_EQ(state.listener_status.get(), ListenerStatus::Rejected);
  // Pins the enumerator's number, so reordering the enum fails here.
  EXPECT_EQ(static_cast<int>(ListenerStatus::Running), 1);
}

TEST(AppState, NotifySessionChangedWakesSubscribers) {
  AppState state;
  state.notify_session_changed();  // nobody subscribed: still counts
  // A new receiver counts what happened before it subscribed as seen, so only the second
  // notification shows as a change.
  auto rx = state.session_changed.subscribe();
  EXPECT_FALSE(rx.has_changed());
  state.notify_session_changed();
  EXPECT_TRUE(rx.has_changed());
}

TEST(AppState, ClearingTheOutboundSenderEndsTheSessionQueue) {
  boost::asio::io_context io;
  AppState state;
  auto [tx, rx] = fw::queue::channel<std::string>();
  // The sender is moved in, which leaves the state as its only holder. Clearing it below therefore
  // closes the queue.
  state.set_outbound(std::move(tx));
  EXPECT_TRUE(state.send_outbound("{\"type\":\"reject_ring\",\"ring_id\":\"a\"}"));
  EXPECT_EQ(rx.try_recv(), "{\"type\":\"reject_ring\",\"ring_id\":\"a\"}");

  state.set_outbound(std::nullopt);
  EXPECT_FALSE(state.send_outbound("late"));
  // The outer optional tells whether recv finished at all, the inner one is its result. With a
  // single layer, a recv that never completed would look the same as the end of the queue.
  std::optional<std::optional<std::string>> end;
  boost::asio::co_spawn(io, rx.recv(), [&](std::exception_ptr, std::optional<std::string> v) { end = v; });
  // The completion handler runs inside this call, so `end` must not be read before it.
  io.run();
  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(*end, std::nullopt);
}

TEST(AppState, SendOutboundFailsOnceTheSessionDroppedItsQueue) {
  AppState state;
  {
    // The receiver dies at the end of this block while the state still holds the sender. The send
    // below must thus fail because nobody can receive, not because the sender was cleared.
    auto [tx, rx] = fw::queue::channel<std::string>();
    state.set_outbound(std::move(tx));
  }
  EXPECT_FALSE(state.send_outbound("x"));
}

TEST(AppState, ClearRingsEmptiesBothAndTakesTheToastDown) {
  auto state = std::make_shared<AppState>();
  auto app = fw::test::build_headless_app([&](fw::AppBuilder& b) { b.manage(state); });
  auto toast = app.handle().window_builder("incoming-call", "incoming-call.html").visible(true).build();
  ASSERT_TRUE(toast.ok()) << toast.error();
  ASSERT_TRUE(app.window("incoming-call")->state().visible);
  // After accepting "a", "b" is still waiting, so both places hold a ring for clear_rings to
  // empty.
  ASSERT_TRUE(state->push_ring(ring("a")));
  ASSERT_TRUE(state->push_ring(ring("b")));
  ASSERT_TRUE(state->accept_waiting_ring("a"));
  // Drops the calls made while building the toast, so the exact comparison at the end sees only
  // the hide.
  app.backend->clear_calls();

  state->clear_rings(app.handle());

  EXPECT_EQ(waiting_ids(*state), Ids{});
  EXPECT_EQ(accepted_id(*state), std::nullopt);
  EXPECT_FALSE(app.window("incoming-call")->state().visible);
  EXPECT_EQ(app.backend->calls(), std::vector<std::string>{"incoming-call.hide"});
}

// Many threads at once on a few ring ids: the waiting list never holds an id
// twice, and the rings keep their contents.
TEST(AppState, RingOperationsFromManyThreadsKeepTheInvariants) {
  AppState state;
  const Ids ids{"a", "b", "c", "d"};
  std::atomic<bool> stop{false};
  // Raised by the workers and the checker alike, hence atomic; it is asserted once, after the
  // threads have been joined.
  std::atomic<int> violations{0};

  // Reads the list and the accepted ring under separate locks, so a ring may move between the two
  // reads. For that reason it checks each on its own and does not compare them with each other.
  auto check = [&] {
    Ids seen;
    {
      // The named guard holds the lock for the whole loop, and the block releases it before the
      // sorting.
      auto waiting = state.waiting_rings.lock();
      for (const IncomingRing& r : *waiting) {
        if (!(r == ring(r.ring_id))) ++violations;
        seen.push_back(r.ring_id);
      }
    }
    // Sorting puts equal ids side by side, where adjacent_find sees them: a, b, a becomes a, a, b.
    std::sort(seen.begin(), seen.end());
    if (std::adjacent_find(seen.begin(), seen.end()) != seen.end()) ++violations;
    auto accepted = state.accepted_ring.get();
    if (accepted && !(accepted->ring == ring(accepted->ring.ring_id))) ++violations;
  };

  std::vector<std::thread> workers;
  for (int t = 0; t < 4; ++t) {
    workers.emplace_back([&, t] {
      // Seeded with the thread's index, so each thread draws the same operations on every run;
      // only the interleaving varies.
      std::mt19937 rng(static_cast<unsigned>(t));
      for (int i = 0; i < 5000; ++i) {
        // Four ids shared by four threads make collisions on the same ring frequent.
        const std::string& id = ids[rng() % ids.size()];
        // Pushing gets two of the six outcomes, to keep rings coming in against the operations
        // that take them out.
        switch (rng() % 6) {
          case 0:
          case 1: (void)state.push_ring(ring(id)); break;
          case 2: (void)state.accept_waiting_ring(id); break;
          case 3: (void)state.remove_ring(id); break;
          case 4: (void)state.is_ring_live(id); break;
          case 5: {
            auto taken = state.take_accepted();
            if (taken && !(*taken == ring(taken->ring_id))) ++violations;
            break;
          }
        }
      }
    });
  }
  std::thread checker([&] {
    while (!stop.load()) check();
  });
  // The workers are joined before `stop` is set, so the checker keeps looking while they run.
  // `stop` must be set before the checker is joined, or that join would never return.
  for (auto& w : workers) w.join();
  stop = true;
  checker.join();
  // One more check on the settled state, which also guarantees a full pass after the last
  // operation.
  check();
  EXPECT_EQ(violations.load(), 0);
}

}  // namespace
}  // namespace quillmere
