// The real pipeline's bus errors as the page hears them: an element of the
// running call that fails (here the encoder) fails the leg with
// "media_failed"; a last error of an element the pipeline has already let go
// of (a microphone swapped away) tells the page nothing. Runs without a
// microphone (the leg's silence).
#include <string>
#include <vector>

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

GstMessage* failure_of(GstElement* from, const char* text) {
  GError* error = g_error_new_literal(GST_STREAM_ERROR, GST_STREAM_ERROR_FAILED, text);
  GstMessage* message = gst_message_new_error(GST_OBJECT(from), error, text);
  g_error_free(error);
  return message;
}

TEST(PipelineFaults, AFailingElementFailsTheLegAndADepartedOneDoesNot) {
  if (kThreadSanitized) GTEST_SKIP() << "GStreamer's own locks are invisible to ThreadSanitizer";
  MediaThread thread;
  ASSERT_TRUE(thread.gst_ready());
  if (!have_element("webrtcbin") || !have_element("opusenc")) GTEST_SKIP() << "media elements missing";
  LegEvents events;
  auto leg = make_pipeline_leg(thread, ElementIceServers{}, std::nullopt, events.sink());
  ASSERT_NE(leg, nullptr);
  leg->create_offer(false, std::nullopt, AudioProcessing{});
  ASSERT_TRUE(events.wait_for(LegEventKind::OfferReady));

  ASSERT_TRUE(inspect_pipeline_leg(*leg, [](GstElement* pipeline) {
    // An element that has left the pipeline, its error still on the bus:
    // what a microphone swapped away leaves behind.
    GstElement* departed = gst_element_factory_make("pulsesrc", nullptr);
    if (!departed) departed = gst_element_factory_make("audiotestsrc", nullptr);
    gst_object_ref_sink(departed);
    GstBus* bus = gst_pipeline_get_bus(GST_PIPELINE(pipeline));
    gst_bus_post(bus, failure_of(departed, "Entity killed"));
    gst_object_unref(bus);
    gst_object_unref(departed);
    // Then the encoder of the running call.
    for (GstElement* encoder : elements_of(pipeline, "opusenc")) {
      gst_element_post_message(encoder, failure_of(encoder, "encoder broke"));
      gst_object_unref(encoder);
    }
  }));
  ASSERT_TRUE(events.wait_for(LegEventKind::Error));
  thread.run_and_wait([] {});
  EXPECT_EQ(events.errors(), std::vector<std::string>{"media_failed The call's media failed"});
  leg->close();
  thread.run_and_wait([] {});
}

}  // namespace
}  // namespace quillmere::calls
