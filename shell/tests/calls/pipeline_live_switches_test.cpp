// The voice processing switched while a call's audio flows: the real
// pipeline, connected to a second WebRTC element in this process, takes each
// change at once (the processing stage in the playing pipeline carries the
// new switches) and the microphone's audio (here the leg's silence) keeps
// reaching the encoder and the payloader through the new stage.
//
// The two ends need an address to meet on: this case runs in a network
// namespace of its own with a veth pair (scripts/in-netns
// scripts/with-call-network, as ctest's pipeline_live_switches does) and is
// skipped anywhere else, so its traffic never leaves that namespace.
#include <ifaddrs.h>
#include <netinet/in.h>
#include <arpa/inet.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gst/gst.h>
#include <gst/sdp/sdp.h>
#define GST_USE_UNSTABLE_API
#include <gst/webrtc/webrtc.h>
#include <gtest/gtest.h>

#include "calls/media_thread.h"
#include "calls/pipeline.h"
#include "calls/pipeline_events.h"

namespace quillmere::calls {
namespace {

using test::elements_of;
using test::eventually;
using test::have_element;
using test::kThreadSanitized;
using test::LegEvents;

constexpr const char* kCallAddress = "10.77.0.1";

bool have_call_network() {
  if (std::getenv("QM_IN_NETNS") == nullptr) return false;
  ifaddrs* all = nullptr;
  if (getifaddrs(&all) != 0) return false;
  bool found = false;
  for (ifaddrs* a = all; a; a = a->ifa_next) {
    if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET) continue;
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(a->ifa_addr)->sin_addr, text, sizeof text);
    if (std::string(text) == kCallAddress) found = true;
  }
  freeifaddrs(all);
  return found;
}

// Only candidates on the namespace's own call address pass between the ends.
bool on_call_address(const std::string& candidate) {
  return candidate.find(std::string(" ") + kCallAddress + " ") != std::string::npos;
}

// The far end: a WebRTC element that answers and takes the audio.
struct FarEnd {
  GstElement* pipeline = nullptr;
  GstElement* webrtc = nullptr;
  std::mutex lock;
  bool answered = false;
  std::vector<std::pair<unsigned, std::string>> held;  // its candidates before the leg has the answer
  LegMedia* leg = nullptr;

  FarEnd() {
    pipeline = gst_pipeline_new(nullptr);
    webrtc = gst_element_factory_make("webrtcbin", nullptr);
    g_object_set(webrtc, "bundle-policy", GST_WEBRTC_BUNDLE_POLICY_MAX_BUNDLE, nullptr);
    gst_bin_add(GST_BIN(pipeline), webrtc);
    g_signal_connect(webrtc, "pad-added", G_CALLBACK(+[](GstElement*, GstPad* pad, gpointer data) {
                       if (GST_PAD_DIRECTION(pad) != GST_PAD_SRC) return;
                       auto* self = static_cast<FarEnd*>(data);
                       GstElement* sink = gst_element_factory_make("fakesink", nullptr);
                       g_object_set(sink, "async", FALSE, "sync", FALSE, nullptr);
                       gst_bin_add(GST_BIN(self->pipeline), sink);
                       gst_element_sync_state_with_parent(sink);
                       GstPad* in = gst_element_get_static_pad(sink, "sink");
                       gst_pad_link(pad, in);
                       gst_object_unref(in);
                     }),
                     this);
    g_signal_connect(webrtc, "on-ice-candidate", G_CALLBACK(+[](GstElement*, guint mline, gchar* candidate, gpointer data) {
                       auto* self = static_cast<FarEnd*>(data);
                       const std::string text = candidate ? candidate : "";
                       if (!on_call_address(text)) return;
                       std::lock_guard guard(self->lock);
                       if (!self->answered) {
                         self->held.emplace_back(mline, text);
                         return;
                       }
                       self->leg->add_remote_candidate(mline, text);
                     }),
                     this);
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
  }
  ~FarEnd() {
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(pipeline);
  }

  void take_candidate(const LegEvent& event) {
    if (event.kind != LegEventKind::LocalCandidate || !on_call_address(event.text)) return;
    g_signal_emit_by_name(webrtc, "add-ice-candidate", event.mline, event.text.c_str());
  }

  // Takes the leg's offer and answers it; the answer SDP.
  std::string answer(const std::string& offer_sdp) {
    GstSDPMessage* offer_message = nullptr;
    gst_sdp_message_new_from_text(offer_sdp.c_str(), &offer_message);
    GstWebRTCSessionDescription* offer = gst_webrtc_session_description_new(GST_WEBRTC_SDP_TYPE_OFFER, offer_message);
    GstPromise* set = gst_promise_new();
    g_signal_emit_by_name(webrtc, "set-remote-description", offer, set);
    gst_promise_wait(set);
    gst_promise_unref(set);
    gst_webrtc_session_description_free(offer);
    GstPromise* made = gst_promise_new();
    g_signal_emit_by_name(webrtc, "create-answer", nullptr, made);
    GstWebRTCSessionDescription* answer = nullptr;
    if (gst_promise_wait(made) == GST_PROMISE_RESULT_REPLIED && gst_promise_get_reply(made)) {
      gst_structure_get(gst_promise_get_reply(made), "answer", GST_TYPE_WEBRTC_SESSION_DESCRIPTION, &answer, nullptr);
    }
    gst_promise_unref(made);
    if (!answer) return "";
    g_signal_emit_by_name(webrtc, "set-local-description", answer, nullptr);
    gchar* text = gst_sdp_message_as_text(answer->sdp);
    std::string sdp = text ? text : "";
    g_free(text);
    gst_webrtc_session_description_free(answer);
    return sdp;
  }

  // The leg has the answer: its candidates may go to it now.
  void answered_by(LegMedia& to) {
    std::lock_guard guard(lock);
    leg = &to;
    answered = true;
    for (auto& [mline, text] : held) to.add_remote_candidate(mline, text);
    held.clear();
  }
};

struct ProcessingSeen {
  GstElement* element = nullptr;  // not referenced: compared only
  bool echo_cancel = false, noise_suppression = false, gain_control = false, high_pass = false;
  bool playing = false;
};

// The one processing stage of the leg's pipeline, as it is now.
ProcessingSeen processing_of(LegMedia& leg) {
  ProcessingSeen seen;
  inspect_pipeline_leg(leg, [&](GstElement* pipeline) {
    auto stages = elements_of(pipeline, "webrtcdsp");
    if (stages.size() == 1) {
      GstElement* dsp = stages[0];
      gboolean ec = FALSE, ns = FALSE, gc = FALSE, hp = FALSE;
      g_object_get(dsp, "echo-cancel", &ec, "noise-suppression", &ns, "gain-control", &gc, "high-pass-filter", &hp, nullptr);
      GstState state = GST_STATE_VOID_PENDING;
      gst_element_get_state(dsp, &state, nullptr, 0);
      seen = {dsp, ec == TRUE, ns == TRUE, gc == TRUE, hp == TRUE, state == GST_STATE_PLAYING};
    }
    for (GstElement* e : stages) gst_object_unref(e);
  });
  return seen;
}

GstPadProbeReturn count_buffer(GstPad*, GstPadProbeInfo*, gpointer data) {
  static_cast<std::atomic<unsigned long>*>(data)->fetch_add(1);
  return GST_PAD_PROBE_OK;
}

// Counts the buffers leaving the first element of `factory` in the leg's pipeline.
void count_from(LegMedia& leg, const char* factory, std::atomic<unsigned long>& counter) {
  inspect_pipeline_leg(leg, [&](GstElement* pipeline) {
    auto found = elements_of(pipeline, factory);
    if (!found.empty()) {
      GstPad* out = gst_element_get_static_pad(found[0], "src");
      gst_pad_add_probe(out, GST_PAD_PROBE_TYPE_BUFFER, count_buffer, &counter, nullptr);
      gst_object_unref(out);
    }
    for (GstElement* e : found) gst_object_unref(e);
  });
}

TEST(PipelineLiveSwitches, AChangeDuringTheCallTakesEffectAndTheAudioKeepsFlowing) {
  if (kThreadSanitized) GTEST_SKIP() << "GStreamer's own locks are invisible to ThreadSanitizer";
  if (!have_call_network()) GTEST_SKIP() << "needs the call network (scripts/in-netns scripts/with-call-network)";
  MediaThread thread;
  ASSERT_TRUE(thread.gst_ready());
  if (!have_element("webrtcbin") || !have_element("opusenc") || !have_element("webrtcdsp") || !have_element("webrtcechoprobe")) {
    GTEST_SKIP() << "media or processing elements missing";
  }
  // The counters outlive the leg, whose probes count into them until it ends:
  // each switch's counter stays on its stage until the next switch takes
  // that stage out.
  std::atomic<unsigned long> sent{0};
  std::deque<std::atomic<unsigned long>> counters;
  FarEnd far;
  LegEvents events;
  events.also = [&far](const LegEvent& event) { far.take_candidate(event); };
  auto leg = make_pipeline_leg(thread, ElementIceServers{}, std::nullopt, events.sink());
  ASSERT_NE(leg, nullptr);
  leg->create_offer(false, std::nullopt, AudioProcessing{true, true, true});
  ASSERT_TRUE(events.wait_for(LegEventKind::OfferReady));
  const std::string answer = far.answer(events.text_of(LegEventKind::OfferReady));
  ASSERT_FALSE(answer.empty());
  leg->set_remote_answer(answer);
  ASSERT_TRUE(events.wait_for(LegEventKind::AnswerApplied));
  far.answered_by(*leg);
  ASSERT_TRUE(events.wait_until(
      [](const LegEvent& e) { return e.kind == LegEventKind::ConnectionState && e.text == "connected"; },
      std::chrono::seconds(30)));

  count_from(*leg, "rtpopuspay", sent);
  ASSERT_TRUE(eventually([&] { return sent.load() >= 25; })) << "no audio reached the payloader once connected";
  const ProcessingSeen before = processing_of(*leg);
  ASSERT_NE(before.element, nullptr);
  EXPECT_TRUE(before.echo_cancel && before.noise_suppression && before.gain_control && before.high_pass && before.playing);

  struct Step {
    const char* name;
    AudioProcessing switches;
    bool high_pass;
  };
  const std::vector<Step> steps = {
      {"every switch off", {false, false, false}, false},
      {"noise suppression and auto gain on", {true, false, true}, true},
      {"only echo cancellation on", {false, true, false}, true},
  };
  GstElement* previous = before.element;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    leg->set_processing(step.switches);
    ProcessingSeen now;
    ASSERT_TRUE(eventually([&] {
      now = processing_of(*leg);
      return now.element != nullptr && now.element != previous;
    })) << "the processing stage was not replaced while the audio flowed";
    EXPECT_EQ(now.noise_suppression, step.switches.noise_suppression);
    EXPECT_EQ(now.echo_cancel, step.switches.echo_cancellation);
    EXPECT_EQ(now.gain_control, step.switches.auto_gain);
    EXPECT_EQ(now.high_pass, step.high_pass);
    EXPECT_TRUE(eventually([&] { return processing_of(*leg).playing; })) << "the new processing stage is not playing";
    // The audio goes through the new stage on to the payloader.
    std::atomic<unsigned long>& through = counters.emplace_back(0);
    count_from(*leg, "webrtcdsp", through);
    const unsigned long sent_before = sent.load();
    EXPECT_TRUE(eventually([&] { return through.load() >= 25 && sent.load() >= sent_before + 25; }))
        << "through the new stage " << through.load() << ", to the payloader " << sent.load() - sent_before;
    previous = now.element;
  }
  EXPECT_EQ(events.errors(), std::vector<std::string>{});
  leg->close();
  thread.run_and_wait([] {});
}

TEST(PipelineLiveSwitches, ASwitchAtARandomMomentOfTheCallsStartTakesEffectAndTheAudioFlows) {
  if (kThreadSanitized) GTEST_SKIP() << "GStreamer's own locks are invisible to ThreadSanitizer";
  if (!have_call_network()) GTEST_SKIP() << "needs the call network (scripts/in-netns scripts/with-call-network)";
  MediaThread thread;
  ASSERT_TRUE(thread.gst_ready());
  if (!have_element("webrtcbin") || !have_element("opusenc") || !have_element("webrtcdsp") || !have_element("webrtcechoprobe")) {
    GTEST_SKIP() << "media or processing elements missing";
  }
  const unsigned seed = std::random_device{}();
  std::mt19937 random(seed);
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::uniform_int_distribution<int> bits(0, 7);
  std::uniform_int_distribution<int> early_ms(0, 400);
  const auto switches = [&] {
    const int b = bits(random);
    return AudioProcessing{(b & 1) != 0, (b & 2) != 0, (b & 4) != 0};
  };
  for (int run = 0; run < 6; ++run) {
    // Switched with the offer, then again at a random moment while the
    // connection comes up and the first audio flows.
    const AudioProcessing offered = switches();
    const AudioProcessing later = switches();
    const int after_ms = early_ms(random);
    SCOPED_TRACE("run " + std::to_string(run) + ", switched " + std::to_string(after_ms) + " ms after the answer");
    // Outlives the leg, whose probe counts into it until the leg ends.
    std::atomic<unsigned long> sent{0};
    FarEnd far;
    LegEvents events;
    events.also = [&far](const LegEvent& event) { far.take_candidate(event); };
    auto leg = make_pipeline_leg(thread, ElementIceServers{}, std::nullopt, events.sink());
    ASSERT_NE(leg, nullptr);
    count_from(*leg, "rtpopuspay", sent);
    leg->create_offer(false, std::nullopt, offered);
    ASSERT_TRUE(events.wait_for(LegEventKind::OfferReady));
    const std::string answer = far.answer(events.text_of(LegEventKind::OfferReady));
    ASSERT_FALSE(answer.empty());
    leg->set_remote_answer(answer);
    ASSERT_TRUE(events.wait_for(LegEventKind::AnswerApplied));
    far.answered_by(*leg);
    std::this_thread::sleep_for(std::chrono::milliseconds(after_ms));
    leg->set_processing(later);
    ASSERT_TRUE(events.wait_until(
        [](const LegEvent& e) { return e.kind == LegEventKind::ConnectionState && e.text == "connected"; },
        std::chrono::seconds(30)));
    ProcessingSeen now;
    EXPECT_TRUE(eventually([&] {
      now = processing_of(*leg);
      return now.element != nullptr && now.playing && now.noise_suppression == later.noise_suppression &&
             now.echo_cancel == later.echo_cancellation && now.gain_control == later.auto_gain;
    })) << "the processing stage does not carry the last switches";
    const unsigned long sent_before = sent.load();
    EXPECT_TRUE(eventually([&] { return sent.load() >= sent_before + 25; })) << "the audio stopped after the switch";
    EXPECT_EQ(events.errors(), std::vector<std::string>{});
    leg->close();
    thread.run_and_wait([] {});
  }
}

}  // namespace
}  // namespace quillmere::calls
