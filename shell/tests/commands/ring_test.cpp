/*
 * Runs the ring commands against a headless shell and follows a ring from the waiting list to the
 * accepted slot, from which it can be taken once, or out of the shell by a rejection. The tests
 * look at the shared state, at the windows' visibility and events, and at the order of the
 * recorded backend calls. Delayed work collects in shell.later until a test runs it, and tests
 * move shell.clock by hand, so the 250 ms and 60 s limits cost no real time.
 */
#include "commands/ring.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fw/bridge.h"
#include "fw/queue.h"
#include "log_capture.h"
#include "main_window.h"
#include "shell_app.h"
#include "toast.h"

namespace quillmere {
namespace {

using namespace std::chrono_literals;
using test::LogCapture;
using test::ring;
using test::ShellApp;

// The main window hidden in the tray and the toast showing r1.
struct RingFixture : testing::Test {
  ShellApp shell;
  void SetUp() override {
    shell.state->push_ring(ring("r1"));
    refresh_toast(shell.handle());
    ASSERT_TRUE(toast()->state().visible);
    // Building and showing the toast has recorded calls of its own. They are dropped so that a
    // test sees only what its command causes.
    shell.backend().clear_calls();
  }
  std::shared_ptr<fw::headless::HeadlessWindow> toast() const { return shell.window("incoming-call"); }
  std::shared_ptr<fw::headless::HeadlessWindow> main() const { return shell.window("main"); }
  std::vector<std::string> waiting_ids() const {
    std::vector<std::string> ids;
    for (const IncomingRing& r : *shell.state->waiting_rings.lock()) ids.push_back(r.ring_id);
    return ids;
  }
};

using AcceptRing = RingFixture;

// With r1 and r2 waiting, accepting r1 leaves r2 in the list and puts r1 in the accepted slot. The
// answer to the page is null; the ring itself travels by event and by the slot.
TEST_F(AcceptRing, HandsTheRingToTheMainPage) {
  shell.state->push_ring(ring("r2"));
  auto reply = shell.invoke("accept_ring", {{"ringId", "r1"}}, "incoming-call");

  ASSERT_TRUE(reply.ok()) << reply.error();
  EXPECT_EQ(reply.value(), fw::Json(nullptr));
  EXPECT_EQ(waiting_ids(), std::vector<std::string>{"r2"});
  EXPECT_EQ((*shell.state->accepted_ring.lock())->ring, ring("r1"));
  // The toast moved on to the next ring and every window was told; the
  // main window is held back while the page sets the call up (its showing
  // must not hold the answer back), 250 ms at most.
  const fw::headless::EmittedEvent next{"ring:incoming", to_json(ring("r2"))};
  const fw::headless::EmittedEvent accepted{"ring:accepted", to_json(ring("r1"))};
  // Both windows get the same two events in the same order: the next ring first, then the accepted
  // one.
  EXPECT_EQ(toast()->events(), (std::vector<fw::headless::EmittedEvent>{next, accepted}));
  EXPECT_EQ(main()->events(), (std::vector<fw::headless::EmittedEvent>{next, accepted}));
  EXPECT_FALSE(main()->state().visible);
  ASSERT_EQ(shell.later->tasks.size(), 1U);
  EXPECT_EQ(shell.later->tasks[0].delay, std::chrono::milliseconds(250));

  // Nothing released the window, so here it is the limit itself that shows and focuses it.
  shell.later->run_all();
  EXPECT_TRUE(main()->state().visible);
  EXPECT_TRUE(main()->state().focused);
  auto calls = shell.backend().calls();
  // Gives the position of a call's first occurrence, or the list's length if it was not made. A
  // missing toast show or emit therefore fails the comparisons below, since no position is greater
  // than the length.
  auto at = [&](const std::string& call) { return std::find(calls.begin(), calls.end(), call) - calls.begin(); };
  EXPECT_LT(at("incoming-call.show"), at("main.show"));
  EXPECT_LT(at("incoming-call.emit(ring:accepted)"), at("main.show"));
  EXPECT_LT(at("main.emit(ring:accepted)"), at("main.show"));
}

TEST_F(AcceptRing, TheHeldWindowComesForwardOnceTheCallSettles) {
  ASSERT_TRUE(shell.invoke("accept_ring", {{"ringId", "r1"}}).ok());
  ASSERT_FALSE(main()->state().visible);
  shell.backend().clear_calls();

  // Released before the limit's task has run. The task stays queued and is run further down to
  // show that it does nothing by then.
  shell.reveal->release(shell.handle());
  EXPECT_TRUE(main()->state().visible);
  EXPECT_TRUE(main()->state().focused);
  const auto shown = shell.backend().calls();
  // The limit then finds nothing held, and a later settling shows nothing again.
  shell.later->run_all();
  shell.reveal->release(shell.handle());
  // The whole call list is compared, because showing a window that is already visible would not
  // change its state.
  EXPECT_EQ(shell.backend().calls(), shown);
}

TEST_F(AcceptRing, EachAcceptHoldsTheWindowForItsOwnLimit) {
  shell.state->push_ring(ring("r2"));
  ASSERT_TRUE(shell.invoke("accept_ring", {{"ringId", "r1"}}).ok());
  shell.reveal->release(shell.handle());
  // The release has just shown the window. It is hidden by hand so that its next appearance can
  // only come from the second accept.
  main()->with_state([](fw::headless::WindowState& s) {
    s.visible = false;
    s.focused = false;
  });
  ASSERT_TRUE(shell.invoke("accept_ring", {{"ringId", "r2"}}).ok());
  ASSERT_EQ(shell.later->tasks.size(), 2U);
  // The first Accept's limit is spent: only the second one's shows the window.
  auto first = std::move(shell.later->tasks[0]);
  // This limit belongs to the hold that was already released. If it acted on whatever is held now,
  // the window would come up before r2's own 250 ms are over.
  first.run();
  EXPECT_FALSE(main()->state().visible);
  shell.later->tasks[1].run();
  EXPECT_TRUE(main()->state().visible);
}

TEST_F(AcceptRing, TheLastRingHidesTheToast) {
  ASSERT_TRUE(shell.invoke("accept_ring", {{"ringId", "r1"}}).ok());
  EXPECT_FALSE(toast()->state().visible);
}

// Both scenarios end with no ring waiting under the id when the command arrives: either it was
// removed, or an earlier accept took it. The reply is still a plain null, and no event goes to the
// main window.
TEST_F(AcceptRing, AfterWithdrawalOrTwiceOnlyRefreshesTheToast) {
  for (const char* scenario : {"withdrawn", "twice"}) {
    SCOPED_TRACE(scenario);
    ShellApp fresh;
    fresh.state->push_ring(ring("r1"));
    refresh_toast(fresh.handle());
    if (std::string(scenario) == "withdrawn") {
      fresh.state->remove_ring("r1");
    } else {
      ASSERT_TRUE(fresh.invoke("accept_ring", {{"ringId", "r1"}}).ok());
      // The page took it; now a stray second click.
      ASSERT_TRUE(fresh.state->take_accepted());
      fresh.window("main")->with_state([](fw::headless::WindowState& s) {
        s.visible = false;
        s.focused = false;
      });
    }
    fresh.backend().clear_calls();
    // In the "twice" scenario the first accept's events are still in the list, so the count is
    // compared rather than expecting an empty list.
    const auto main_events = fresh.window("main")->events().size();

    auto reply = fresh.invoke("accept_ring", {{"ringId", "r1"}});

    ASSERT_TRUE(reply.ok());
    EXPECT_EQ(reply.value(), fw::Json(nullptr));
    EXPECT_FALSE(fresh.window("main")->state().visible);
    EXPECT_EQ(fresh.window("main")->events().size(), main_events);
    EXPECT_FALSE(fresh.state->accepted_ring.lock()->has_value());
    // Nothing waits, so the refresh hid the toast.
    EXPECT_EQ(fresh.backend().calls(), std::vector<std::string>{"incoming-call.hide"});
  }
}

TEST_F(AcceptRing, WithoutAMainWindowTheRingKeepsWaiting) {
  // With quitting set, the close request takes the main window away, which leaves the accept with
  // nowhere to hand the ring.
  shell.state->quitting = true;
  shell.backend().request_close("main");
  LogCapture log("quillmere_lib::commands::ring");
  shell.backend().clear_calls();

  auto reply = shell.invoke("accept_ring", {{"ringId", "r1"}});

  ASSERT_TRUE(reply.ok());
  EXPECT_EQ(reply.value(), fw::Json(nullptr));
  EXPECT_EQ(log.lines(), std::vector<std::string>{"error accept_ring: no main window to hand ring r1 to"});
  // The ring is not lost when it cannot be handed over: it stays in the waiting list and no window
  // is touched. The page gets an ordinary null, so the failure shows only in the log.
  EXPECT_EQ(waiting_ids(), std::vector<std::string>{"r1"});
  EXPECT_TRUE(shell.backend().calls().empty());
}

using RejectRing = RingFixture;

TEST_F(RejectRing, SendsTheFrameOnTheListenersSocket) {
  auto [sender, receiver] = fw::queue::channel<std::string>();
  shell.state->set_outbound(std::move(sender));
  // The quote in the id shows that the frame is written with JSON escaping: r"2 goes out as r\"2.
  shell.state->push_ring(ring("r\"2"));

  ASSERT_TRUE(shell.invoke("reject_ring", {{"ringId", "r\"2"}}).ok());
  ASSERT_TRUE(shell.invoke("reject_ring", {{"ringId", "r1"}}).ok());

  // Frames leave in the order of the rejections, so the newer ring comes first here although r1
  // has waited longer.
  EXPECT_EQ(receiver.try_recv(), std::optional<std::string>(R"({"type":"reject_ring","ring_id":"r\"2"})"));
  EXPECT_EQ(receiver.try_recv(), std::optional<std::string>(R"({"type":"reject_ring","ring_id":"r1"})"));
  EXPECT_TRUE(waiting_ids().empty());
  EXPECT_FALSE(toast()->state().visible);
}

// A rejection counts locally even if its frame cannot be sent. Both ways of having no listener
// give the same warning, an ok reply, an empty waiting list and a hidden toast.
TEST_F(RejectRing, WhileTheListenerIsBetweenSessionsTheRingStillLeaves) {
  for (bool queue_closed : {false, true}) {
    SCOPED_TRACE(queue_closed ? "queue closed" : "no socket");
    ShellApp fresh;
    fresh.state->push_ring(ring("r1"));
    refresh_toast(fresh.handle());
    if (queue_closed) {
      // The session that read the queue has ended: its receiver is gone.
      auto [sender, receiver] = fw::queue::channel<std::string>();
      // The sender moves into the state and outlives this block, while the receiver is destroyed
      // at its end. That leaves a queue that is set but closed.
      fresh.state->set_outbound(std::move(sender));
    }
    LogCapture log("quillmere_lib::commands::ring");

    auto reply = fresh.invoke("reject_ring", {{"ringId", "r1"}}, "incoming-call");

    ASSERT_TRUE(reply.ok());
    EXPECT_EQ(reply.value(), fw::Json(nullptr));
    EXPECT_EQ(log.lines(), std::vector<std::string>{"warning reject_ring dropped: listener socket is down"});
    EXPECT_FALSE(fresh.state->first_waiting_ring());
    EXPECT_FALSE(fresh.window("incoming-call")->state().visible);
  }
}

TEST_F(RejectRing, ARingNoLongerWaitingSendsNothing) {
  auto [sender, receiver] = fw::queue::channel<std::string>();
  // A working queue is set, so the empty receive below shows that no frame was sent, not that
  // there was nowhere to send one.
  shell.state->set_outbound(std::move(sender));
  LogCapture log("quillmere_lib::commands::ring");

  ASSERT_TRUE(shell.invoke("reject_ring", {{"ringId", "unknown"}}).ok());

  EXPECT_EQ(receiver.try_recv(), std::nullopt);
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(waiting_ids(), std::vector<std::string>{"r1"});
  // Refreshed: still showing r1.
  EXPECT_EQ(toast()->events().back(), (fw::headless::EmittedEvent{"ring:incoming", to_json(ring("r1"))}));
}

using RingQueries = RingFixture;

// What the page's script really reads: the reply text of current_ring and
// the event script of "ring:incoming" carry the ring with its members in
// their written order and its texts as UTF-8.
TEST(RingForPages, RepliesAndEventsCarryTheRingAsWritten) {
  ShellApp shell;
  const IncomingRing r{"r\u00e9", "Zo\u00eb \u5f20\u4f1f", "+33 1 23", "https://node.example/"};
  shell.state->push_ring(r);
  // This is the message as a page posts it, in text form. The successful reply carries 7, the
  // number given as callback, and not the 8 given as error.
  const std::string message =
      fw::Json{{"cmd", "current_ring"}, {"callback", 7}, {"error", 8}, {"payload", fw::Json::object()},
               {"invokeKey", shell.backend().page_host().invoke_key}}
          .dump();
  EXPECT_EQ(shell.backend().page_message("main", "quillmere://localhost", message),
            R"({"id":7,"payload":)" + encode_incoming_ring(r) + "}");

  refresh_toast(shell.handle());  // builds the toast, whose page asks itself
  refresh_toast(shell.handle());  // hands the ring to the page it has
  const auto events = shell.window("incoming-call")->events();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().event, "ring:incoming");
  // The script is searched as text, so the ring must follow the event's name with the same bytes
  // as encode_incoming_ring gives. Comparing parsed JSON would miss a changed member order.
  EXPECT_NE(fw::event_dispatch_script("ring:incoming", events.back().payload)
                .find("(\"ring:incoming\"," + encode_incoming_ring(r) + ")"),
            std::string::npos);
}

TEST_F(RingQueries, CurrentRingIsTheOldestWaiting) {
  shell.state->push_ring(ring("r2"));
  EXPECT_EQ(shell.invoke("current_ring", {}, "incoming-call").value(), to_json(ring("r1")));
  shell.state->take_waiting_ring("r1");
  shell.state->take_waiting_ring("r2");
  EXPECT_EQ(shell.invoke("current_ring").value(), fw::Json(nullptr));
}

// The limit itself is already too late: a ring accepted 59.9 s ago is returned, one accepted
// exactly 60 s ago is not.
TEST_F(RingQueries, TakeAcceptedRingOnceAndNotWhenStale) {
  struct Case {
    std::chrono::milliseconds after;
    bool returned;
  } cases[] = {{0ms, true}, {59'900ms, true}, {60s, false}, {61s, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.after.count());
    shell.state->push_ring(ring("a"));
    ASSERT_TRUE(shell.state->accept_waiting_ring("a"));
    // The clock is not set back between cases. Each case accepts a new ring first, so its age is
    // counted from that moment: the third ring is accepted at 59.9 s and asked for at 119.9 s.
    shell.clock->now += c.after;

    auto first = shell.invoke("take_accepted_ring");
    auto second = shell.invoke("take_accepted_ring");

    ASSERT_TRUE(first.ok());
    EXPECT_EQ(first.value(), c.returned ? to_json(ring("a")) : fw::Json(nullptr));
    EXPECT_EQ(second.value(), fw::Json(nullptr));
  }
}

// An empty name or number stays in the reply as an empty string and is not left out. Comparing the
// dumped text also fixes the order of the members.
TEST(RingReply, AllFourMembersOrNull) {
  const IncomingRing bare{"r1", "", "", "https://node.example/"};
  EXPECT_EQ(commands::ring_reply(bare).dump(),
            R"({"ring_id":"r1","caller_name":"","caller_number":"","external_url":"https://node.example/"})");
  EXPECT_TRUE(commands::ring_reply(std::nullopt).is_null());
}

}  // namespace
}  // namespace quillmere
