/*
 * Drives the listener supervisor and watchdog coroutines on a test clock and checks when sessions
 * start and what gets logged. A test spawns the coroutines into a ListenerWorld and moves time
 * with advance(), so start times can be checked to the millisecond. The two loops meet in shared
 * state: the watchdog looks at the listener status and the credentials and signals listener_kick,
 * and the supervisor answers by starting a session.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fake_sessions.h"

namespace quillmere {
namespace {

using namespace std::chrono_literals;
using test::FakeSessions;
using test::ListenerWorld;
using test::LogCapture;

TEST(ListenerSupervisor, RestartsAFaultedRunFiveSecondsLaterWithFreshReceivers) {
  ListenerWorld world;
  LogCapture log{"quillmere_lib::ws_listener"};
  // The script holds one step, a fault 3 s into the first run, so the second attempt is due at 3 +
  // 5 = 8 s.
  FakeSessions sessions{world, {{FakeSessions::Step::Fault, 3s}}, {}};
  world.sign_in();
  world.spawn(listener_supervisor(world.handle(), sessions.env()));
  ASSERT_EQ(sessions.attempts.size(), 1u);

  world.advance(3s);
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"error ring listener task died: boom; restarting"}));
  EXPECT_EQ(world.state().listener_status.get(), ListenerStatus::Idle);
  EXPECT_TRUE(world.faults.empty()) << "the supervisor itself survives";

  // A change during the pause is not replayed to the next run.
  world.advance(2s);
  world.state().notify_session_changed();
  world.advance(2999ms);
  // The clock stands at 3 + 2 + 2.999 = 7.999 s, so the notification has not cut the pause short.
  EXPECT_EQ(sessions.attempts.size(), 1u);
  world.advance(1ms);
  ASSERT_EQ(sessions.attempts.size(), 2u);
  EXPECT_DOUBLE_EQ(sessions.attempts[1].at, 8);
  EXPECT_FALSE(sessions.attempts[1].change_pending);
  EXPECT_EQ(world.state().listener_status.get(), ListenerStatus::Running);
}

TEST(ListenerWatchdog, WakesOnlyAnIdleListenerWithCredentials) {
  struct Case {
    const char* name;
    ListenerStatus status;
    bool stored;
    bool enabled;
    bool wakes;
  };
  // A wake needs an Idle status, stored credentials and an enabled listener together; each row
  // after the first breaks one of these.
  const Case cases[] = {
      {"idle with credentials", ListenerStatus::Idle, true, true, true},
      {"idle without a session", ListenerStatus::Idle, false, true, false},
      {"idle, listener switched off", ListenerStatus::Idle, true, false, false},
      {"running", ListenerStatus::Running, true, true, false},
      {"rejected", ListenerStatus::Rejected, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ListenerWorld world;
    LogCapture log{"quillmere_lib::ws_listener"};
    if (c.stored) world.sign_in("tok", c.enabled);
    world.state().set_listener_status(c.status);
    // Subscribed before the watchdog runs, so that its first wake counts as unseen.
    auto kick = world.state().listener_kick.subscribe();
    world.spawn(listener_watchdog(world.handle(), world.clock));

    world.advance(59s);
    EXPECT_FALSE(kick.has_changed());
    world.advance(1s);
    EXPECT_EQ(kick.has_changed(), c.wakes);
    const std::vector<std::string> one_warning{"warning listener idle while credentials exist; waking it"};
    EXPECT_EQ(log.lines(), c.wakes ? one_warning : std::vector<std::string>{});
    // Without this the check below would still see the first minute's wake.
    kick.mark_seen();
    world.advance(60s);
    EXPECT_EQ(kick.has_changed(), c.wakes) << "checks again a minute later";
  }
}

TEST(ListenerWatchdog, StartsASessionForALoopThatMissedTheNotification) {
  ListenerWorld world;
  FakeSessions sessions{world, {}, {}};
  world.spawn(listener_supervisor(world.handle(), sessions.env()));
  world.spawn(listener_watchdog(world.handle(), world.clock));
  world.sign_in();  // stored without a notification
  world.advance(59s);
  // The supervisor started without credentials and nothing has told it of the sign-in, so it makes
  // no attempt until the watchdog's first check.
  EXPECT_TRUE(sessions.attempts.empty());
  world.advance(1s);
  ASSERT_EQ(sessions.attempts.size(), 1u);
  EXPECT_DOUBLE_EQ(sessions.attempts[0].at, 60);
}

}  // namespace
}  // namespace quillmere
