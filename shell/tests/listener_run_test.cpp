/*
 * Drives listener_run, the loop that keeps a ring listener session going, with scripted sessions
 * in place of real ones, and checks when it tries again, which status it publishes and what it
 * logs. A test queues the outcomes of the coming attempts, signs in, starts the loop and moves the
 * manual clock; the recorded attempts then give the time and token of each try. Signing in only
 * writes the session slot, so a test that changes it under a running loop must also notify. An
 * attempt past the end of the script stays live until the session changes.
 */
#include <algorithm>
#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "fake_sessions.h"

namespace quillmere {
namespace {

using namespace std::chrono_literals;
using test::FakeSessions;
using test::ListenerWorld;
using test::LogCapture;
using test::fail;

struct RunLoop : ::testing::Test {
  ListenerWorld world;
  FakeSessions sessions{world, {}, {}};
  LogCapture log{"quillmere_lib::ws_listener"};

  // Both receivers are subscribed before the loop first runs, so no later notification is missed.
  // spawn() settles the io_context, so the first attempt or the idle status is in place on return,
  // with no time passed.
  void start() {
    AppState& s = world.state();
    world.spawn(listener_run(world.handle(), s.session_changed.subscribe(), s.listener_kick.subscribe(),
                             sessions.env()));
  }
  ListenerStatus status() { return world.state().listener_status.get(); }
};

TEST_F(RunLoop, BackOffDoublesUpToThirtySeconds) {
  world.sign_in();
  sessions.script.assign(8, fail());
  start();
  // The eight waits add up to 121 s (31 s of doubling, then three times 30 s), so 200 s reaches
  // the ninth attempt, which stays live and leaves the status at Running.
  world.advance(200s);
  EXPECT_EQ(sessions.gaps(), (std::vector<double>{1, 2, 4, 8, 16, 30, 30, 30}));
  EXPECT_EQ(status(), ListenerStatus::Running);
  const auto lines = log.lines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "warning ring listener disconnected: lost"), 8);
}

// Two quick failures raise the back-off to 4 s; the third attempt lasts a
// while and ends as given; then the next two waits.
TEST_F(RunLoop, LongAuthenticatedSessionResetsTheBackOff) {
  struct Case {
    const char* name;
    Clock::duration lasts;
    bool authenticated;
    // The wait after the third attempt, then the wait after the fourth.
    std::vector<double> gaps_after;
  };
  const Case cases[] = {
      {"authenticated for 40 s", 40s, true, {1, 2}},
      {"authenticated for exactly 30 s", 30s, true, {1, 2}},
      {"authenticated for 29.9 s", 29900ms, true, {4, 8}},
      {"authenticated for 20 s", 20s, true, {4, 8}},
      {"40 s without authentication", 40s, false, {4, 8}},
  };
  // Every case gets a world of its own, since virtual time and the back-off must both start from
  // zero.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ListenerWorld w;
    FakeSessions s{w, {fail(), fail(), fail(c.lasts, c.authenticated), fail(), fail()}, {}};
    w.sign_in();
    w.spawn(listener_run(w.handle(), w.state().session_changed.subscribe(), w.state().listener_kick.subscribe(),
                         s.env()));
    w.advance(200s);
    ASSERT_GE(s.attempts.size(), 5u);
    // The first three attempts start at 0, 1 and 3 s. Lasting 40 s with authentication, the third
    // ends at 43 and the next two start at 44 and 46; lasting 20 s, it ends at 23 and they start
    // at 27 and 35.
    const double third_end = s.attempts[2].at + std::chrono::duration<double>(c.lasts).count();
    EXPECT_DOUBLE_EQ(s.attempts[3].at - third_end, c.gaps_after[0]);
    EXPECT_DOUBLE_EQ(s.attempts[4].at - s.attempts[3].at, c.gaps_after[1]);
  }
}

TEST_F(RunLoop, NetworkHoldEndsOnTheFirstOfItsThreeExits) {
  struct Case {
    const char* name;
    std::function<void(ListenerWorld&)> at_ten_seconds;
    // Seconds since the start; the first attempt fails at 0, so this is also the length of the
    // hold.
    double retry_at;
    std::vector<std::string> lines_after_hold;
  };
  const Case cases[] = {
      {"network reported back", [](ListenerWorld& w) { w.state().network_online.send_if_changed(true); }, 10,
       {"info network is back"}},
      {"session changed", [](ListenerWorld& w) { w.state().notify_session_changed(); }, 10, {}},
      {"report never changes", [](ListenerWorld&) {}, 60,
       {"warning still reported offline; retrying anyway in case the report is stale"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ListenerWorld w;
    LogCapture lines{"quillmere_lib::ws_listener"};
    FakeSessions s{w, {fail(), fail(), fail()}, {}};
    w.sign_in();
    w.state().network_online.send_if_changed(false);
    // The first attempt connects whatever the pages report.
    w.spawn(listener_run(w.handle(), w.state().session_changed.subscribe(), w.state().listener_kick.subscribe(),
                         s.env()));
    ASSERT_EQ(s.attempts.size(), 1u);
    w.advance(10s);
    c.at_ten_seconds(w);
    // This brings the clock to 65 s, past the 60 s limit on a hold, so the case in which nothing
    // happens gets its retry too.
    w.advance(55s);
    ASSERT_GE(s.attempts.size(), 2u);
    EXPECT_DOUBLE_EQ(s.attempts[1].at, c.retry_at);
    std::vector<std::string> expected{"warning ring listener disconnected: lost",
                                      "info network is down; holding off until it returns"};
    expected.insert(expected.end(), c.lines_after_hold.begin(), c.lines_after_hold.end());
    // The lines up to the second attempt's end.
    std::vector<std::string> got;
    for (const std::string& line : lines.lines()) {
      // The second attempt fails like the first and logs the same line, which marks where the
      // hold's own lines end. The check for an empty list lets the first such line through.
      if (!got.empty() && line == expected.front()) break;
      got.push_back(line);
    }
    EXPECT_EQ(got, expected);
    // In the last two cases the network is still reported down here, yet the status is Running.
    EXPECT_EQ(w.state().listener_status.get(), ListenerStatus::Running);
  }
}

TEST_F(RunLoop, RefusedTokenWaitsQuietlyForASessionChange) {
  world.sign_in("old");
  sessions.script = {{FakeSessions::Step::Reject}};
  start();
  EXPECT_EQ(status(), ListenerStatus::Rejected);
  // The kick wakes an idle loop and a network report ends a hold, but neither they nor ten minutes
  // of waiting may send a refused token again.
  world.state().listener_kick.notify();
  world.state().network_online.send_if_changed(false);
  world.state().network_online.send_if_changed(true);
  world.advance(10min);
  EXPECT_EQ(sessions.attempts.size(), 1u);
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"warning ring listener rejected: bad token"}));

  world.sign_in("new");
  world.state().notify_session_changed();
  world.settle();
  ASSERT_EQ(sessions.attempts.size(), 2u);
  EXPECT_EQ(sessions.attempts[1].token, "new");
  EXPECT_EQ(status(), ListenerStatus::Running);
}

TEST_F(RunLoop, SessionChangeDuringBackOffRetriesAtOnceFromOneSecond) {
  world.sign_in("old");
  sessions.script.assign(7, fail());
  start();
  world.advance(62s);  // attempts at 0, 1, 3, 7, 15, 31, 61: the next wait is 30 s
  ASSERT_EQ(sessions.attempts.size(), 7u);
  // The clock is now at 67 s, inside the wait that would last until 91 s, so an attempt at 67 can
  // only come from the session change.
  world.advance(5s);
  world.sign_in("new");
  world.state().notify_session_changed();
  world.settle();
  ASSERT_EQ(sessions.attempts.size(), 8u);
  EXPECT_DOUBLE_EQ(sessions.attempts[7].at, 67);
  EXPECT_EQ(sessions.attempts[7].token, "new");
  // That attempt serves until the next change; then the back-off is back at
  // 1 s: the two failures after it are 1 s apart.
  sessions.script = {fail(), fail()};
  world.state().notify_session_changed();
  world.advance(10s);
  ASSERT_GE(sessions.attempts.size(), 10u);
  // The notification ends the eighth attempt at 67 s and the ninth follows at once. It fails, and
  // the tenth comes 1 s later, not 30.
  EXPECT_DOUBLE_EQ(sessions.attempts[8].at, 67);
  EXPECT_DOUBLE_EQ(sessions.attempts[9].at, 68);
}

TEST_F(RunLoop, WithoutCredentialsItClearsRingsAndWaitsIdle) {
  // The ring is waiting before the loop starts, so it is the loop's own first pass that has to
  // clear it.
  world.state().push_ring(test::ring("r1"));
  start();
  EXPECT_EQ(status(), ListenerStatus::Idle);
  EXPECT_TRUE(test::waiting_ids(world.state()).empty());
  world.advance(10min);
  EXPECT_TRUE(sessions.attempts.empty());

  // Credentials alone do not wake it; the kick does.
  world.sign_in();
  world.advance(1s);
  EXPECT_TRUE(sessions.attempts.empty());
  world.state().listener_kick.notify();
  world.settle();
  EXPECT_EQ(sessions.attempts.size(), 1u);
  EXPECT_EQ(status(), ListenerStatus::Running);
}

TEST_F(RunLoop, SwitchingOffWhileLiveClearsRingsAndGoesIdle) {
  world.sign_in();
  start();
  ASSERT_EQ(sessions.attempts.size(), 1u);
  auto [tx, rx] = fw::queue::channel<std::string>();
  world.state().set_outbound(tx);
  world.state().push_ring(test::ring("r1"));
  // With r1 accepted and r2 still waiting, both the accepted ring and the waiting list have
  // something to clear.
  world.state().accept_waiting_ring("r1");
  world.state().push_ring(test::ring("r2"));

  // The credentials stay in place; the switch alone must stop the listener. The lock is a
  // temporary, released at the end of this statement and so before the loop is woken.
  world.state().session.lock()->listener_enabled = false;
  world.state().notify_session_changed();
  world.settle();
  EXPECT_EQ(status(), ListenerStatus::Idle);
  EXPECT_TRUE(test::waiting_ids(world.state()).empty());
  EXPECT_FALSE(world.state().accepted_ring.get().has_value());
  EXPECT_FALSE(world.state().send_outbound("late")) << "the finished session's queue is unpublished";
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(sessions.attempts.size(), 1u);
}

}  // namespace
}  // namespace quillmere
