// The real pipeline's voice processing: switches given with the offer put a
// new processing stage in place without stopping the leg's media (no error
// reaches the page, the offer is made); switches changed before the
// connection is up wait for the stream, and the leg still closes cleanly
// with them pending. Runs without a microphone (the leg's silence).
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include <gst/gst.h>
#include <gtest/gtest.h>

#include "calls/media_thread.h"
#include "calls/pipeline.h"
#include "log_capture.h"

namespace quillmere::calls {
namespace {

struct Events {
  std::mutex lock;
  std::condition_variable changed;
  std::vector<LegEvent> seen;

  LegEventSink sink() {
    return [this](LegEvent event) {
      std::lock_guard guard(lock);
      seen.push_back(std::move(event));
      changed.notify_all();
    };
  }
  bool wait_for(LegEventKind kind) {
    std::unique_lock guard(lock);
    return changed.wait_for(guard, std::chrono::seconds(20), [&] {
      for (const LegEvent& e : seen) {
        if (e.kind == kind) return true;
      }
      return false;
    });
  }
  std::vector<std::string> errors() {
    std::lock_guard guard(lock);
    std::vector<std::string> out;
    for (const LegEvent& e : seen) {
      if (e.kind == LegEventKind::Error || e.kind == LegEventKind::OfferFailed) out.push_back(e.code + " " + e.text);
    }
    return out;
  }
};

// GStreamer keeps its registry and plug-ins for the life of the process and
// is not built with the sanitizers: under them this case says nothing of the
// leg's own code, so it runs only in the plain build.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

bool have(const char* factory) {
  GstElementFactory* found = gst_element_factory_find(factory);
  if (found) gst_object_unref(found);
  return found != nullptr;
}

TEST(PipelineProcessing, SwitchesWithTheOfferAndPendingAtCloseKeepTheLegSound) {
  if (kSanitized) GTEST_SKIP() << "GStreamer runs unsanitized";
  MediaThread thread;
  ASSERT_TRUE(thread.gst_ready());
  // Without the processing elements the same holds: the leg runs unprocessed.
  if (!have("webrtcbin") || !have("opusenc")) GTEST_SKIP() << "media elements missing";
  test::LogCapture log{"quillmere_lib::calls"};
  Events events;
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
  EXPECT_EQ(missing, have("webrtcdsp") && have("webrtcechoprobe") ? 0 : 1);
}

}  // namespace
}  // namespace quillmere::calls
