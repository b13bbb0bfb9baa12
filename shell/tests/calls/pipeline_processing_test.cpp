// The real pipeline's voice processing: a leg built with its switches offers
// on the processing stage it was built with; switches given with the offer,
// or at any moment while the leg starts, put a new processing stage in place
// without stopping the leg's media (no error reaches the page, the offer is
// made, the new stage runs); switches changed before
// the connection is up wait for the stream, and the leg still closes cleanly
// with them pending. Runs without a microphone (the leg's silence).
#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gst/gst.h>
#include <gtest/gtest.h>

#include "calls/media_thread.h"
#include "calls/pipeline.h"
#include "calls/pipeline_events.h"
#include "log_capture.h"

namespace quillmere::calls {
namespace {

using test::elements_of;
using test::eventually;
using test::have_element;
using test::kThreadSanitized;
using test::LegEvents;

// Every combination of the three switches: noise suppression, echo
// cancellation, auto gain.
std::vector<AudioProcessing> every_combination() {
  std::vector<AudioProcessing> out;
  for (int bits = 0; bits < 8; ++bits) out.push_back({(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0});
  return out;
}

std::string name_of(const AudioProcessing& p) {
  return std::string(p.noise_suppression ? "ns" : "-") + (p.echo_cancellation ? " ec" : " -") + (p.auto_gain ? " ag" : " -");
}

struct Stage {
  GstElement* element = nullptr;  // not referenced: compared only
  AudioProcessing switches;
  bool playing = false;
  bool operator==(const Stage&) const = default;
};

// The leg's one processing stage as it is now (no element: none or several).
Stage stage_of(LegMedia& leg) {
  Stage seen;
  inspect_pipeline_leg(leg, [&](GstElement* pipeline) {
    auto stages = elements_of(pipeline, "webrtcdsp");
    if (stages.size() == 1) {
      gboolean ns = FALSE, ec = FALSE, ag = FALSE;
      g_object_get(stages[0], "noise-suppression", &ns, "echo-cancel", &ec, "gain-control", &ag, nullptr);
      GstState state = GST_STATE_VOID_PENDING;
      gst_element_get_state(stages[0], &state, nullptr, 0);
      seen = {stages[0], {ns == TRUE, ec == TRUE, ag == TRUE}, state == GST_STATE_PLAYING};
    }
    for (GstElement* e : stages) gst_object_unref(e);
  });
  return seen;
}

bool have_processing_elements() { return have_element("webrtcdsp") && have_element("webrtcechoprobe"); }

// Enough runs of each case that a switch racing the leg's start shows.
constexpr int kRuns = 12;

TEST(PipelineProcessing, SwitchesWithTheOfferAndPendingAtCloseKeepTheLegSound) {
  if (kThreadSanitized) GTEST_SKIP() << "GStreamer's own locks are invisible to ThreadSanitizer";
  MediaThread thread;
  ASSERT_TRUE(thread.gst_ready());
  // Without the processing elements the same holds: the leg runs unprocessed.
  if (!have_element("webrtcbin") || !have_element("opusenc")) GTEST_SKIP() << "media elements missing";
  quillmere::test::LogCapture log{"quillmere_lib::calls"};
  LegEvents events;
  auto leg = make_pipeline_leg(thread, ElementIceServers{}, std::nullopt, events.sink());
  ASSERT_NE(leg, nullptr);
  leg->create_offer(false, std::nullopt, AudioProcessing{false, true, true});
  ASSERT_TRUE(events.wait_for(LegEventKind::OfferReady));
  leg->set_processing(AudioProcessing{true, false, false});
  leg->set_processing(AudioProcessing{false, false, false});
  leg->set_processing(AudioProcessing{true, true, true});
  thread.run_and_wait([] {});
  EXPECT_EQ(events.errors(), std::vector<std::string>{});
  leg->close();
  thread.run_and_wait([] {});
  EXPECT_EQ(events.errors(), std::vector<std::string>{});

  // A second leg of the program: missing processing is said once, not per call.
  auto second = make_pipeline_leg(thread, ElementIceServers{}, std::nullopt, events.sink());
  ASSERT_NE(second, nullptr);
  second->close();
  thread.run_and_wait([] {});
  const auto lines = log.lines();
  const auto missing = std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
    return line.find("voice processing elements (webrtcdsp, webrtcechoprobe) missing") != std::string::npos;
  });
  EXPECT_EQ(missing, have_element("webrtcdsp") && have_element("webrtcechoprobe") ? 0 : 1);
}

TEST(PipelineProcessing, ALegBuiltWithItsSwitchesOffersOnTheStageItWasBuiltWith) {
  if (kThreadSanitized) GTEST_SKIP() << "GStreamer's own locks are invisible to ThreadSanitizer";
  MediaThread thread;
  ASSERT_TRUE(thread.gst_ready());
  if (!have_element("webrtcbin") || !have_element("opusenc") || !have_processing_elements()) {
    GTEST_SKIP() << "media or processing elements missing";
  }
  for (const AudioProcessing& switches : every_combination()) {
    for (int run = 0; run < kRuns; ++run) {
      SCOPED_TRACE(name_of(switches) + " run " + std::to_string(run));
      LegEvents events;
      auto leg = make_pipeline_leg(thread, ElementIceServers{}, std::nullopt, events.sink(), switches);
      ASSERT_NE(leg, nullptr);
      const Stage built = stage_of(*leg);
      ASSERT_NE(built.element, nullptr);
      EXPECT_EQ(built.switches, switches);
      leg->create_offer(false, std::nullopt, switches);
      ASSERT_TRUE(events.wait_for(LegEventKind::OfferReady));
      // The offer replaced nothing: the stage it was built with runs on.
      const Stage offered = stage_of(*leg);
      EXPECT_EQ(offered.element, built.element);
      EXPECT_EQ(offered.switches, switches);
      EXPECT_TRUE(offered.playing);
      EXPECT_EQ(events.errors(), std::vector<std::string>{});
      leg->close();
      thread.run_and_wait([] {});
    }
  }
}

TEST(PipelineProcessing, SwitchesWithTheOfferOrAtARandomMomentOfTheStartKeepTheLegSound) {
  if (kThreadSanitized) GTEST_SKIP() << "GStreamer's own locks are invisible to ThreadSanitizer";
  MediaThread thread;
  ASSERT_TRUE(thread.gst_ready());
  if (!have_element("webrtcbin") || !have_element("opusenc") || !have_processing_elements()) {
    GTEST_SKIP() << "media or processing elements missing";
  }
  const auto combinations = every_combination();
  const unsigned seed = std::random_device{}();
  std::mt19937 random(seed);
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::uniform_int_distribution<int> early_ms(0, 250);
  std::uniform_int_distribution<std::size_t> any(0, combinations.size() - 1);
  for (const AudioProcessing& offered : combinations) {
    for (int run = 0; run < kRuns; ++run) {
      // A leg built with every switch on (a page that names none when it
      // opens), switched with the offer and again at a random moment soon
      // after, while its pipeline is still starting or its audio just flows.
      const AudioProcessing later = combinations[any(random)];
      const int after_ms = early_ms(random);
      SCOPED_TRACE(name_of(offered) + " then " + name_of(later) + " after " + std::to_string(after_ms) + " ms, run " +
                   std::to_string(run));
      LegEvents events;
      auto leg = make_pipeline_leg(thread, ElementIceServers{}, std::nullopt, events.sink());
      ASSERT_NE(leg, nullptr);
      leg->create_offer(false, std::nullopt, offered);
      std::this_thread::sleep_for(std::chrono::milliseconds(after_ms));
      leg->set_processing(later);
      ASSERT_TRUE(events.wait_for(LegEventKind::OfferReady));
      // One processing stage, running: the one built, or the one the
      // switches put in its place once audio flowed (before a connection the
      // audio waits, and a switch with it).
      Stage now;
      EXPECT_TRUE(eventually([&] {
        now = stage_of(*leg);
        return now.element != nullptr && now.playing;
      }));
      EXPECT_TRUE(now.switches == later || now.switches == offered || now.switches == AudioProcessing{})
          << name_of(now.switches);
      EXPECT_EQ(events.errors(), std::vector<std::string>{});
      leg->close();
      thread.run_and_wait([] {});
    }
  }
}

}  // namespace
}  // namespace quillmere::calls
