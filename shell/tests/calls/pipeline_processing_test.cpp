// The real pipeline's voice processing: switches given with the offer put a
// new processing stage in place without stopping the leg's media (no error
// reaches the page, the offer is made); switches changed before the
// connection is up wait for the stream, and the leg still closes cleanly
// with them pending. Runs without a microphone (the leg's silence).
#include <algorithm>
#include <string>
#include <vector>

#include <gst/gst.h>
#include <gtest/gtest.h>

#include "calls/media_thread.h"
#include "calls/pipeline.h"
#include "calls/pipeline_events.h"
#include "log_capture.h"

namespace quillmere::calls {
namespace {

using test::have_element;
using test::kGstSanitized;
using test::LegEvents;

TEST(PipelineProcessing, SwitchesWithTheOfferAndPendingAtCloseKeepTheLegSound) {
  if (kGstSanitized) GTEST_SKIP() << "GStreamer runs unsanitized";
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

}  // namespace
}  // namespace quillmere::calls
