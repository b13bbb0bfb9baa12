// The call's playback opened with the leg: a private PulseAudio daemon (a
// null sink as the speaker) has the leg's playback stream as soon as the leg
// is built, before any far end has sent a packet, so the far end's first
// audio does not wait for the sound server. Without a sound server the leg
// is still built (its playback is then opened with the far end's audio).
// The microphone taking the silence's place while that speaker still starts
// leaves no element of the leg playing outside it.
#include <sys/types.h>
#include <sys/wait.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>
#include <thread>

#include <gst/gst.h>
#include <gtest/gtest.h>

#include "calls/media_thread.h"
#include "calls/pipeline.h"
#include "calls/pipeline_events.h"

namespace quillmere::calls {
namespace {

using test::elements_of;
using test::have_element;
using test::kThreadSanitized;
using test::LegEvents;

namespace fs = std::filesystem;

std::string run(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char chunk[512];
    while (std::fgets(chunk, sizeof chunk, pipe)) out += chunk;
    pclose(pipe);
  }
  return out;
}

template <class Done>
bool eventually(Done done, std::chrono::seconds limit = std::chrono::seconds(20)) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < until) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return done();
}

// A PulseAudio daemon of the test's own, with a null sink as its only
// speaker; PULSE_SERVER names it while the case runs.
class PrivatePulse {
 public:
  PrivatePulse() {
    char pattern[] = "/tmp/qm-pulse-unit-XXXXXX";
    if (!mkdtemp(pattern)) return;
    dir_ = pattern;
    server_ = "unix:" + (dir_ / "native").string();
    std::ofstream(dir_ / "daemon.pa") << "load-module module-native-protocol-unix socket=" << (dir_ / "native").string()
                                      << " auth-anonymous=1\nload-module module-null-sink sink_name=speaker\n"
                                         "set-default-sink speaker\nset-default-source speaker.monitor\n";
    pid_ = fork();
    if (pid_ == 0) {
      const std::string home = dir_.string();
      setenv("HOME", home.c_str(), 1);
      setenv("XDG_RUNTIME_DIR", home.c_str(), 1);
      setenv("PULSE_RUNTIME_PATH", home.c_str(), 1);
      setenv("PULSE_STATE_PATH", home.c_str(), 1);
      const std::string script = (dir_ / "daemon.pa").string();
      execlp("pulseaudio", "pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=false",
             "--log-target=stderr", "--log-level=error", "-F", script.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    up_ = pid_ > 0 && eventually([&] { return run("pactl -s " + server_ + " info 2>/dev/null").find("Server") != std::string::npos; });
  }
  ~PrivatePulse() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    std::error_code ignored;
    if (!dir_.empty()) fs::remove_all(dir_, ignored);
  }
  bool up() const { return up_; }
  const std::string& server() const { return server_; }
  // The daemon's playback streams, one line each.
  std::string playback_streams() const { return run("pactl -s " + server_ + " list short sink-inputs 2>/dev/null"); }

 private:
  fs::path dir_;
  std::string server_;
  pid_t pid_ = -1;
  bool up_ = false;
};

// Names the sound server for the case and forgets it afterwards.
struct PulseServerVariable {
  explicit PulseServerVariable(const std::string& server) { setenv("PULSE_SERVER", server.c_str(), 1); }
  ~PulseServerVariable() { unsetenv("PULSE_SERVER"); }
};

bool have_media() { return have_element("webrtcbin") && have_element("opusenc") && have_element("pulsesink"); }

int speakers_of(LegMedia& leg) {
  int count = -1;
  inspect_pipeline_leg(leg, [&](GstElement* pipeline) {
    auto sinks = elements_of(pipeline, "pulsesink");
    count = static_cast<int>(sinks.size());
    for (GstElement* e : sinks) gst_object_unref(e);
  });
  return count;
}

TEST(PipelinePlayback, TheSpeakerStreamIsOpenWithTheLegBeforeAnyFarEnd) {
  if (kThreadSanitized) GTEST_SKIP() << "GStreamer's own locks are invisible to ThreadSanitizer";
  MediaThread thread;
  ASSERT_TRUE(thread.gst_ready());
  if (!have_media()) GTEST_SKIP() << "media elements missing";
  if (run("command -v pulseaudio pactl").empty()) GTEST_SKIP() << "no PulseAudio daemon to play to";
  PrivatePulse pulse;
  ASSERT_TRUE(pulse.up());
  PulseServerVariable named(pulse.server());
  LegEvents events;
  auto leg = make_pipeline_leg(thread, ElementIceServers{}, std::nullopt, events.sink());
  ASSERT_NE(leg, nullptr);
  EXPECT_EQ(speakers_of(*leg), 1);
  EXPECT_TRUE(eventually([&] { return !pulse.playback_streams().empty(); })) << "no playback stream before the far end";
  // Silence is no far end's audio: the page hears of none.
  thread.run_and_wait([] {});
  EXPECT_TRUE(events.errors().empty());
  {
    std::lock_guard guard(events.lock);
    for (const LegEvent& e : events.seen) EXPECT_NE(e.kind, LegEventKind::RemoteAudio);
  }
  leg->close();
  thread.run_and_wait([] {});
  EXPECT_TRUE(eventually([&] { return pulse.playback_streams().empty(); })) << "the closed leg kept its playback stream";
}

TEST(PipelinePlayback, WithoutASoundServerTheLegIsBuiltAndOpensItsSpeakerLater) {
  if (kThreadSanitized) GTEST_SKIP() << "GStreamer's own locks are invisible to ThreadSanitizer";
  MediaThread thread;
  ASSERT_TRUE(thread.gst_ready());
  if (!have_media()) GTEST_SKIP() << "media elements missing";
  PulseServerVariable nowhere("unix:/nonexistent/qm-no-sound-server");
  LegEvents events;
  auto leg = make_pipeline_leg(thread, ElementIceServers{}, std::nullopt, events.sink());
  ASSERT_NE(leg, nullptr);
  EXPECT_EQ(speakers_of(*leg), 0);
  leg->create_offer(false, std::nullopt, AudioProcessing{});
  EXPECT_TRUE(events.wait_for(LegEventKind::OfferReady));
  EXPECT_TRUE(events.errors().empty());
  leg->close();
  thread.run_and_wait([] {});
}

// GStreamer's complaints while it lives: each critical message of the
// library (an element dropped while it still plays is one).
class GstCriticals {
 public:
  GstCriticals() {
    id_ = g_log_set_handler("GStreamer", static_cast<GLogLevelFlags>(G_LOG_LEVEL_CRITICAL | G_LOG_FLAG_FATAL | G_LOG_FLAG_RECURSION),
                            &GstCriticals::keep, this);
  }
  ~GstCriticals() { g_log_remove_handler("GStreamer", id_); }
  GstCriticals(const GstCriticals&) = delete;
  GstCriticals& operator=(const GstCriticals&) = delete;
  std::vector<std::string> seen() {
    std::lock_guard guard(lock_);
    return seen_;
  }

 private:
  static void keep(const gchar*, GLogLevelFlags, const gchar* message, gpointer self) {
    auto* me = static_cast<GstCriticals*>(self);
    std::lock_guard guard(me->lock_);
    me->seen_.emplace_back(message ? message : "");
  }
  guint id_ = 0;
  std::mutex lock_;
  std::vector<std::string> seen_;
};

// The leg's speaker is still starting when the offer takes the microphone
// (the pipeline waits for the speaker to play before it calls itself
// playing): the silence that stood in for the microphone leaves the
// pipeline stopped, however that start and the swap meet. Dropped while the
// pipeline set it playing again, it went on running with nobody holding it.
TEST(PipelinePlayback, TheMicrophoneTakingOverAsTheLegStartsLeavesNothingPlaying) {
  if (kThreadSanitized) GTEST_SKIP() << "GStreamer's own locks are invisible to ThreadSanitizer";
  MediaThread thread;
  ASSERT_TRUE(thread.gst_ready());
  if (!have_media() || !have_element("pulsesrc")) GTEST_SKIP() << "media elements missing";
  if (run("command -v pulseaudio pactl").empty()) GTEST_SKIP() << "no PulseAudio daemon to play to";
  PrivatePulse pulse;
  ASSERT_TRUE(pulse.up());
  PulseServerVariable named(pulse.server());
  GstCriticals criticals;
  // Enough legs that the swap meets the speaker's start at every moment.
  constexpr int kLegs = 40;
  for (int i = 0; i < kLegs; ++i) {
    LegEvents events;
    auto leg = make_pipeline_leg(thread, ElementIceServers{}, std::nullopt, events.sink());
    ASSERT_NE(leg, nullptr);
    leg->create_offer(true, std::nullopt, AudioProcessing{});
    ASSERT_TRUE(events.wait_for(LegEventKind::OfferReady)) << "leg " << i;
    EXPECT_TRUE(events.errors().empty()) << "leg " << i;
    leg->close();
    thread.run_and_wait([] {});
  }
  for (const std::string& message : criticals.seen()) ADD_FAILURE() << message;
}

}  // namespace
}  // namespace quillmere::calls
