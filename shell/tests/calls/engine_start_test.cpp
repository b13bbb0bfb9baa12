/*
 * Checks how the media engine's start is recorded and announced, then how the real GStreamer
 * engine behaves with no plug-ins to load. One caller claims the start with begin(), finish()
 * stores the finding, and readers either look at it with state() and known(), block in wait(), or
 * leave a callback with when_finished(). The table runs on one thread; the tests after it finish
 * from a second thread to check the hand-over. The GStreamer test changes the environment of the
 * whole process, so it has to run before anything else there initialises GStreamer.
 */
#include "calls/engine_start.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gst/gst.h>
#include <gtest/gtest.h>

#include "calls/gst_engine.h"

namespace quillmere::calls {
namespace {

const MediaSupport kReady{true, {}};
const MediaSupport kNoWebrtc{false, {"webrtcbin", "nicesrc"}};

TEST(EngineStart, MovesFromNotStartedThroughStartingToWhatItFound) {
  struct Step {
    enum { Begin, Finish } op;
    MediaSupport support;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    EngineState state;
    // Stays nullopt until a finish() that follows a begin(): the NotStarted and Starting rows have
    // no finding, the Ready and Missing rows do.
    std::optional<MediaSupport> known;
  } cases[] = {
      {"untouched", {}, EngineState::NotStarted, std::nullopt},
      {"under way", {{Step::Begin, {}}}, EngineState::Starting, std::nullopt},
      {"everything there", {{Step::Begin, {}}, {Step::Finish, kReady}}, EngineState::Ready, kReady},
      {"elements missing", {{Step::Begin, {}}, {Step::Finish, kNoWebrtc}}, EngineState::Missing, kNoWebrtc},
      // A finder that says yes while naming a missing element is not believed.
      {"yes with a missing list",
       {{Step::Begin, {}}, {Step::Finish, MediaSupport{true, {"level"}}}},
       EngineState::Missing,
       MediaSupport{false, {"level"}}},
      {"finished before it began", {{Step::Finish, kReady}}, EngineState::NotStarted, std::nullopt},
      {"begun twice", {{Step::Begin, {}}, {Step::Begin, {}}}, EngineState::Starting, std::nullopt},
      {"the first finding stands",
       {{Step::Begin, {}}, {Step::Finish, kNoWebrtc}, {Step::Finish, kReady}, {Step::Begin, {}}},
       EngineState::Missing,
       kNoWebrtc},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EngineStart start;
    for (const Step& step : c.steps) {
      if (step.op == Step::Begin) {
        (void)start.begin();
      } else {
        start.finish(step.support);
      }
    }
    EXPECT_EQ(engine_state_name(start.state()), std::string(engine_state_name(c.state)));
    const auto known = start.known();
    // ASSERT rather than EXPECT, because c.known is dereferenced below whenever the start has a
    // finding.
    ASSERT_EQ(known.has_value(), c.known.has_value());
    if (known) {
      EXPECT_EQ(known->available, c.known->available);
      EXPECT_EQ(known->missing, c.known->missing);
    }
  }
}

TEST(EngineStart, OnlyTheFirstBeginStarts) {
  EngineStart start;
  EXPECT_TRUE(start.begin());
  EXPECT_FALSE(start.begin());
  start.finish(kReady);
  // A finished start cannot be claimed again either, so the finding is never reopened.
  EXPECT_FALSE(start.begin());
}

TEST(EngineStart, AWaiterHearsTheFindingOfAnotherThread) {
  EngineStart start;
  ASSERT_TRUE(start.begin());
  // Sized once and never grown: each waiter writes through a reference to its own slot, which a
  // reallocation would leave dangling.
  std::vector<MediaSupport> heard(3);
  std::vector<std::thread> waiters;
  // A waiter may reach wait() before or after finish() runs; both orders must give the same
  // finding.
  for (auto& slot : heard) waiters.emplace_back([&start, &slot] { slot = start.wait(); });
  std::thread finder([&start] { start.finish(kNoWebrtc); });
  finder.join();
  // Joining comes before the slots are read, so every write to them has happened. A waiter that
  // missed the finding would hang here rather than fail.
  for (auto& waiter : waiters) waiter.join();
  for (const MediaSupport& support : heard) {
    EXPECT_FALSE(support.available);
    EXPECT_EQ(support.missing, kNoWebrtc.missing);
  }
  // Once finished, waiting answers at once.
  EXPECT_EQ(start.wait().missing, kNoWebrtc.missing);
}

TEST(EngineStart, ACallbackWaitsForTheFindingWithoutBlockingItsCaller) {
  EngineStart start;
  // Never begun: nothing will finish it, so the callback runs at once.
  int early = 0;
  start.when_finished([&early] { ++early; });
  EXPECT_EQ(early, 1);

  ASSERT_TRUE(start.begin());
  std::vector<std::string> heard;
  // The callback calls back into start, so finish() must not hold a lock that known() needs while
  // it runs callbacks.
  start.when_finished([&] { heard.push_back(start.known() ? "known" : "unknown"); });
  EXPECT_TRUE(heard.empty());
  std::thread finder([&start] { start.finish(kReady); });
  finder.join();
  // On the finisher's thread, with the finding already in.
  EXPECT_EQ(heard, std::vector<std::string>{"known"});
  start.when_finished([&] { heard.push_back("after"); });
  EXPECT_EQ(heard, (std::vector<std::string>{"known", "after"}));
}

TEST(EngineStart, WaitingOnAStartThatNeverBeganAnswersAtOnceThatCallsCannotStart) {
  EngineStart start;
  // With no begin() there is nobody to call finish(), so blocking here would never end. Waiting
  // does not claim the start either: the state stays NotStarted.
  const MediaSupport support = start.wait();
  EXPECT_FALSE(support.available);
  EXPECT_EQ(start.state(), EngineState::NotStarted);
}

#if defined(__SANITIZE_THREAD__)
#define QM_UNDER_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define QM_UNDER_TSAN 1
#endif
#endif

// The real engine on a machine without any GStreamer plug-in: it says what is
// missing, lists no device, builds no leg, and ends cleanly.
TEST(GstEngine, WithoutThePlugInsAnswersUnavailableWithWhatIsMissing) {
#ifdef QM_UNDER_TSAN
  GTEST_SKIP() << "GLib's own locks are invisible to ThreadSanitizer";
#endif
  // GStreamer reads the plug-in paths when it initialises, once per process; the variables set
  // below would come too late.
  if (gst_is_initialized()) GTEST_SKIP() << "GStreamer already started in this process with the system's plug-ins";
  // The process id keeps test runs going on at the same time out of each other's directory.
  const auto dir = std::filesystem::temp_directory_path() / ("qm-no-plugins-" + std::to_string(::getpid()));
  // The registry file goes here too, so that the user's cached list of plug-ins is neither read
  // nor overwritten.
  std::filesystem::create_directories(dir);
  ::setenv("GST_PLUGIN_SYSTEM_PATH_1_0", dir.c_str(), 1);
  ::setenv("GST_PLUGIN_PATH_1_0", dir.c_str(), 1);
  ::setenv("GST_REGISTRY_1_0", (dir / "registry.bin").c_str(), 1);
  {
    // Lives in an inner block so that the engine is gone before its plug-in directory is removed.
    auto engine = make_gst_engine();
    bool changed = false;
    engine->on_devices_changed([&changed] { changed = true; });
    const MediaSupport support = engine->support();
    EXPECT_FALSE(support.available);
    // Looks for a few names instead of comparing the whole list, which may hold other elements as
    // well.
    for (const char* name : {"webrtcbin", "opusenc", "pulsesrc", "level"}) {
      EXPECT_NE(std::find(support.missing.begin(), support.missing.end(), name), support.missing.end()) << name;
    }
    EXPECT_TRUE(engine->devices().empty());
    bool built = false;
    // A leg that cannot be built still gets its callback, with a null media and before open_leg()
    // returns, so the opener is not left without an answer.
    engine->open_leg(ElementIceServers{}, std::nullopt, AudioProcessing{}, [](LegEvent) {}, [&built](std::unique_ptr<LegMedia> media) {
      EXPECT_EQ(media, nullptr);
      built = true;
    });
    EXPECT_TRUE(built);
    bool started = false;
    engine->when_started([&started] { started = true; });
    EXPECT_TRUE(started);
    EXPECT_FALSE(changed);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace quillmere::calls
