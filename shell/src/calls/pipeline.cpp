#include "calls/pipeline.h"

#include <atomic>
#include <mutex>
#include <sstream>
#include <utility>
#include <vector>

#include <gst/gst.h>
#include <gst/sdp/sdp.h>
#define GST_USE_UNSTABLE_API
#include <gst/webrtc/webrtc.h>

#include "calls/call_addresses.h"
#include "calls/media_faults.h"
#include "calls/mic_level.h"
#include "log.h"

namespace quillmere::calls {

namespace {

const char* kLogTarget = "quillmere_lib::calls";
constexpr int kOpusPayload = 111;
// Decoded far-end audio quiet for this long while it flowed: stalled.
constexpr gint64 kStallMicros = 1'500'000;
// How long a microphone chosen during a call may take to deliver its first
// audio before it takes over anyway.
constexpr guint kMicWarmUpMs = 3'000;
// How often the microphone's level is measured while one is attached.
constexpr guint64 kMicLevelInterval = 100 * GST_MSECOND;
// What the voice processing takes: 10 ms frames of 16-bit mono at 48 kHz
// (its other rates would only cost a resampling more before Opus).
constexpr const char* kProcessingCaps = "audio/x-raw,format=S16LE,layout=interleaved,rate=48000,channels=1";

// The voice processing and its far-end probe are optional (they come with
// the "bad" plugins): without them a call goes on unprocessed, said once.
bool have_processing() {
  static const bool present = [] {
    GstElementFactory* dsp = gst_element_factory_find("webrtcdsp");
    GstElementFactory* probe = gst_element_factory_find("webrtcechoprobe");
    const bool both = dsp && probe;
    if (dsp) gst_object_unref(dsp);
    if (probe) gst_object_unref(probe);
    if (!both) {
      logger(kLogTarget)->warn(
          "voice processing elements (webrtcdsp, webrtcechoprobe) missing: calls run without noise suppression, echo "
          "cancellation and auto gain");
    }
    return both;
  }();
  return present;
}

// Each leg's far-end probe gets a name of its own: the processing finds its
// probe by name among every probe of the program.
std::string next_probe_name() {
  static std::atomic<unsigned long> next{1};
  return "quillmere-echo-probe-" + std::to_string(next.fetch_add(1));
}

// Each channel's RMS (dB) of a level element's message.
std::vector<double> level_rms_db(const GstStructure* structure) {
  std::vector<double> out;
  const GValue* rms = gst_structure_get_value(structure, "rms");
  if (!rms) return out;
  if (GST_VALUE_HOLDS_ARRAY(rms) || GST_VALUE_HOLDS_LIST(rms)) {
    const guint size = GST_VALUE_HOLDS_ARRAY(rms) ? gst_value_array_get_size(rms) : gst_value_list_get_size(rms);
    for (guint i = 0; i < size; ++i) {
      const GValue* item = GST_VALUE_HOLDS_ARRAY(rms) ? gst_value_array_get_value(rms, i) : gst_value_list_get_value(rms, i);
      if (G_VALUE_HOLDS_DOUBLE(item)) out.push_back(g_value_get_double(item));
    }
    return out;
  }
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  if (G_VALUE_HOLDS(rms, g_value_array_get_type())) {
    auto* array = static_cast<GValueArray*>(g_value_get_boxed(rms));
    for (guint i = 0; array && i < array->n_values; ++i) {
      const GValue* item = g_value_array_get_nth(array, i);
      if (G_VALUE_HOLDS_DOUBLE(item)) out.push_back(g_value_get_double(item));
    }
  }
  G_GNUC_END_IGNORE_DEPRECATIONS
  return out;
}
constexpr guint kJitterLatencyMs = 40;
// The speaker's buffer: what the sound server holds before it plays. The
// far end's first audio comes out this long after the jitter buffer lets it
// go (the silence before it fills the buffer). 30 ms, three of the
// element's 10 ms segments, brings the caller's first words about 35 ms
// sooner than 60 ms did (the accept-to-audio benchmark).
constexpr gint64 kSpeakerBufferMicros = 30'000;
// The gap between two connectivity checks the leg sends: the ICE agent's
// 20 ms spend ~80 ms on the checks before a pair is chosen, 5 ms (the
// least ICE allows) ~20 ms.
constexpr guint kCheckPacingMs = 5;

// Tunes webrtcbin's ICE agent: the check pacing, where the agent is one that
// has it (another keeps its own), and the addresses the environment names to
// gather on, where it names any (the agent then finds none of its own).
void tune_ice(GstElement* webrtc) {
  GObject* ice = nullptr;
  g_object_get(webrtc, "ice-agent", &ice, nullptr);
  if (!ice) return;
  GObject* agent = nullptr;
  if (g_object_class_find_property(G_OBJECT_GET_CLASS(ice), "agent")) g_object_get(ice, "agent", &agent, nullptr);
  if (agent && g_object_class_find_property(G_OBJECT_GET_CLASS(agent), "stun-pacing-timer")) {
    g_object_set(agent, "stun-pacing-timer", kCheckPacingMs, nullptr);
  }
  if (agent) g_object_unref(agent);
  const std::vector<std::string>& addresses = call_addresses();
  if (!addresses.empty() && g_signal_lookup("add-local-ip-address", G_OBJECT_TYPE(ice)) != 0) {
    for (const std::string& address : addresses) {
      gboolean added = FALSE;
      g_signal_emit_by_name(ice, "add-local-ip-address", address.c_str(), &added);
      if (!added) logger(kLogTarget)->warn("the call leg cannot gather on {}", address);
    }
  } else if (!addresses.empty()) {
    logger(kLogTarget)->warn("this ICE agent gathers on its own addresses only: {} is not used", kCallAddressesVariable);
  }
  g_object_unref(ice);
}

const char* connection_state_name(GstWebRTCPeerConnectionState state) {
  switch (state) {
    case GST_WEBRTC_PEER_CONNECTION_STATE_NEW: return "new";
    case GST_WEBRTC_PEER_CONNECTION_STATE_CONNECTING: return "connecting";
    case GST_WEBRTC_PEER_CONNECTION_STATE_CONNECTED: return "connected";
    case GST_WEBRTC_PEER_CONNECTION_STATE_DISCONNECTED: return "disconnected";
    case GST_WEBRTC_PEER_CONNECTION_STATE_FAILED: return "failed";
    case GST_WEBRTC_PEER_CONNECTION_STATE_CLOSED: return "closed";
  }
  return "new";
}

// A microphone's failure as the sound server put it.
MicTrouble mic_trouble(const GError* error) {
  if (error && error->domain == GST_RESOURCE_ERROR) {
    if (error->code == GST_RESOURCE_ERROR_BUSY) return MicTrouble::Busy;
    if (error->code == GST_RESOURCE_ERROR_NOT_AUTHORIZED) return MicTrouble::Blocked;
  }
  return MicTrouble::Other;
}

}  // namespace

std::vector<std::string> sdp_mids(const std::string& sdp) {
  std::vector<std::string> mids;
  std::istringstream lines(sdp);
  std::string line;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.starts_with("a=mid:")) mids.push_back(line.substr(6));
  }
  return mids;
}

namespace {

class PipelineLeg;

struct Pipeline : std::enable_shared_from_this<Pipeline> {
  Pipeline(MediaThread& t, LegEventSink s) : thread(t), sink(std::move(s)) {}

  MediaThread& thread;
  LegEventSink sink;
  std::atomic<bool> closed{false};

  // Media thread only.
  GstElement* pipeline = nullptr;
  GstElement* webrtc = nullptr;
  GstElement* source = nullptr;
  // A leaky queue after the source: the source's thread never waits on the
  // rest of the pipeline (which holds data until the connection is up), so a
  // source can always be stopped and swapped.
  GstElement* inlet = nullptr;
  GstElement* volume = nullptr;
  // Measures what goes to the far end (after mute), posting only while a
  // microphone is attached.
  GstElement* send_level = nullptr;
  // The voice processing between the resampler and the mute (null where the
  // elements are missing): `shape` fixes its input format, `dsp` is the
  // processing itself, replaced whenever its switches change, and
  // `echo_probe` hands it what the speaker plays (linked into the playback
  // branch once the far end's audio arrives).
  GstElement* shape = nullptr;
  GstElement* dsp = nullptr;  // null once a replacement could not start
  GstElement* echo_probe = nullptr;
  std::string probe_name;
  // The switches the leg is asked for, and those of the processing in
  // place; `switching` while a replacement waits for the next buffer.
  AudioProcessing processing;
  AudioProcessing dsp_processing;
  bool switching = false;
  MicLevelReport mic_report;
  GSource* bus_source = nullptr;
  GSource* stall_source = nullptr;
  bool mic = false;
  // A microphone chosen while another one is live starts beside it, into a
  // sink of its own, and takes its place with its first audio (or after
  // kMicWarmUpMs without any): the far end hears no gap while the sound
  // server opens the new recording stream. `warm_mic` holds a reference of
  // its own while it warms up; `warm_turn` tells a late trigger from the
  // current one.
  GstElement* warm_mic = nullptr;
  GstElement* warm_hold = nullptr;
  GSource* warm_timer = nullptr;
  unsigned warm_turn = 0;

  // The playback branch, built with the leg (null where the sound server
  // could not open a stream then: the branch is then built with the far
  // end's audio): silence feeds the speaker's stream until the far end's
  // decoded audio arrives and `playback` switches to it, so the stream is
  // open and playing before the far end's first packet.
  GstElement* playback = nullptr;
  // The far end's volume (once its audio has a branch), muted while the far
  // end is held back.
  GstElement* far_volume = nullptr;
  bool far_end_held = false;

  // Shared with the element's own threads.
  std::mutex lock;
  GstElement* speaker = nullptr;
  std::optional<std::string> output_device;
  std::vector<std::string> mids;
  bool offer_told = false;
  std::vector<LegEvent> early_candidates;
  std::atomic<gint64> last_level{0};
  bool audio_flowing = false;  // media thread

  void tell(LegEvent event) {
    if (!closed.load()) sink(std::move(event));
  }

  void error(std::string code, std::string detail) {
    LegEvent event{LegEventKind::Error};
    event.code = std::move(code);
    event.text = std::move(detail);
    tell(std::move(event));
  }

  bool build(const ElementIceServers& servers);
  GstElement* make_speaker();
  void build_playback();
  void link_far_end(GstElement* last);
  void hold_far_end(bool held);
  GstElement* make_dsp(const AudioProcessing& with) const;
  void apply_processing(const AudioProcessing& next);
  void switch_processing();
  void processing_switched(GstElement* now, const AudioProcessing& with);
  void replace_source(GstElement* next, bool is_mic);
  void source_changed(bool is_mic);
  void swap_mic(GstElement* next);
  void take_warm_mic(unsigned turn);
  void drop_warm_mic();
  GstElement* make_mic(const std::optional<std::string>& device);
  void create_offer(bool with_mic, std::optional<std::string> device, const AudioProcessing& with);
  void set_remote(std::string sdp);
  void on_bus(GstMessage* message);
  FaultOrigin fault_origin(GstObject* from);
  void check_stall();
  void on_remote_pad(GstPad* pad);
  void set_output(std::optional<std::string> device);
  void teardown();
};

// Keeps a pipeline alive for a callback that may come from any thread.
gpointer hold(const std::shared_ptr<Pipeline>& pipeline) { return new std::shared_ptr<Pipeline>(pipeline); }
void release_hold(gpointer data) { delete static_cast<std::shared_ptr<Pipeline>*>(data); }
Pipeline& held(gpointer data) { return **static_cast<std::shared_ptr<Pipeline>*>(data); }

GstElement* make(const char* factory) { return gst_element_factory_make(factory, nullptr); }

// Stops an element that is leaving the pipeline. Its state is locked first:
// the pipeline may be finishing a state change of its own (a leg's just
// built pipeline waits for its speaker before it is playing) and would
// otherwise set the element playing again between this stop and its
// removal, which leaves it running, held by nobody, its device still open.
void stop_leaving(GstElement* element) {
  gst_element_set_locked_state(element, TRUE);
  gst_element_set_state(element, GST_STATE_NULL);
}

bool Pipeline::build(const ElementIceServers& servers) {
  pipeline = gst_pipeline_new(nullptr);
  webrtc = make("webrtcbin");
  source = make("audiotestsrc");
  inlet = make("queue");
  GstElement* convert = make("audioconvert");
  GstElement* resample = make("audioresample");
  volume = make("volume");
  send_level = make("level");
  GstElement* encoder = make("opusenc");
  GstElement* payloader = make("rtpopuspay");
  if (!pipeline || !webrtc || !source || !inlet || !convert || !resample || !volume || !send_level || !encoder || !payloader) {
    for (GstElement* e : {pipeline, webrtc, source, inlet, convert, resample, volume, send_level, encoder, payloader}) {
      if (e) gst_object_unref(e);
    }
    pipeline = webrtc = source = inlet = volume = send_level = nullptr;
    return false;
  }
  if (have_processing()) {
    probe_name = next_probe_name();
    shape = make("capsfilter");
    echo_probe = gst_element_factory_make("webrtcechoprobe", probe_name.c_str());
    dsp = make_dsp(processing);
    dsp_processing = processing;
    if (!shape || !echo_probe || !dsp) {
      for (GstElement* e : {shape, echo_probe, dsp}) {
        if (e) gst_object_unref(e);
      }
      shape = echo_probe = dsp = nullptr;
      logger(kLogTarget)->warn("voice processing could not be built: this call runs without it");
    }
  }
  g_object_set(send_level, "interval", kMicLevelInterval, "post-messages", FALSE, nullptr);
  g_object_set(inlet, "leaky", 2 /* downstream: drop the oldest */, "max-size-time", static_cast<guint64>(200 * GST_MSECOND),
               "max-size-buffers", 0U, "max-size-bytes", 0U, nullptr);
  // Silence until the microphone is attached: a prepared leg negotiates
  // without holding the microphone.
  g_object_set(source, "is-live", TRUE, "wave", 4 /* silence */, nullptr);
  g_object_set(payloader, "pt", kOpusPayload, nullptr);
  g_object_set(webrtc, "bundle-policy", GST_WEBRTC_BUNDLE_POLICY_MAX_BUNDLE, nullptr);
  // The far end's audio waits this long in the jitter buffer before it
  // plays, at the call's start and all through it; the element's own 200 ms
  // makes a call start late and talk behind a browser's, and 40 ms (two
  // Opus frames) still rides out a loaded machine's scheduling.
  g_object_set(webrtc, "latency", kJitterLatencyMs, nullptr);
  tune_ice(webrtc);
  if (servers.stun) g_object_set(webrtc, "stun-server", servers.stun->c_str(), nullptr);
  for (const std::string& turn : servers.turn) {
    gboolean added = FALSE;
    g_signal_emit_by_name(webrtc, "add-turn-server", turn.c_str(), &added);
  }
  gst_bin_add_many(GST_BIN(pipeline), webrtc, source, inlet, convert, resample, volume, send_level, encoder, payloader,
                   nullptr);
  if (dsp) {
    GstCaps* caps = gst_caps_from_string(kProcessingCaps);
    g_object_set(shape, "caps", caps, nullptr);
    gst_caps_unref(caps);
    gst_bin_add_many(GST_BIN(pipeline), shape, dsp, echo_probe, nullptr);
    // The probe runs on its own from the start, so the processing finds it
    // whenever it (re)starts, also before the far end's audio has a branch;
    // teardown stops it.
    gst_element_set_locked_state(echo_probe, TRUE);
    if (gst_element_set_state(echo_probe, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
      logger(kLogTarget)->warn("voice processing could not be started: this call runs without it");
      gst_element_set_state(echo_probe, GST_STATE_NULL);
      for (GstElement* e : {shape, dsp, echo_probe}) gst_bin_remove(GST_BIN(pipeline), e);
      shape = dsp = echo_probe = nullptr;
    }
  }
  if (dsp) {
    if (!gst_element_link_many(source, inlet, convert, resample, shape, dsp, volume, send_level, encoder, payloader, nullptr)) {
      return false;
    }
  } else if (!gst_element_link_many(source, inlet, convert, resample, volume, send_level, encoder, payloader, nullptr)) {
    return false;
  }

  GstPad* sink_pad = gst_element_request_pad_simple(webrtc, "sink_%u");
  GstWebRTCRTPTransceiver* transceiver = nullptr;
  g_object_get(sink_pad, "transceiver", &transceiver, nullptr);
  if (transceiver) {
    GstCaps* caps = gst_caps_from_string(
        "application/x-rtp,media=audio,encoding-name=OPUS,clock-rate=48000,encoding-params=(string)2,payload=111");
    g_object_set(transceiver, "direction", GST_WEBRTC_RTP_TRANSCEIVER_DIRECTION_SENDRECV, "codec-preferences", caps,
                 nullptr);
    gst_caps_unref(caps);
    gst_object_unref(transceiver);
  }
  GstPad* pay_src = gst_element_get_static_pad(payloader, "src");
  const bool linked = gst_pad_link(pay_src, sink_pad) == GST_PAD_LINK_OK;
  gst_object_unref(pay_src);
  gst_object_unref(sink_pad);
  if (!linked) return false;

  auto self = shared_from_this();
  g_signal_connect_data(
      webrtc, "on-ice-candidate",
      G_CALLBACK(+[](GstElement*, guint mline, gchar* candidate, gpointer data) {
        Pipeline& p = held(data);
        LegEvent event{LegEventKind::LocalCandidate};
        event.text = candidate ? candidate : "";
        event.mline = mline;
        std::lock_guard guard(p.lock);
        if (mline < p.mids.size()) event.mid = p.mids[mline];
        // Candidates never reach the far end before the offer they belong to.
        if (!p.offer_told) {
          p.early_candidates.push_back(std::move(event));
          return;
        }
        p.tell(std::move(event));
      }),
      hold(self), [](gpointer data, GClosure*) { release_hold(data); }, GConnectFlags{});
  g_signal_connect_data(
      webrtc, "notify::connection-state",
      G_CALLBACK(+[](GstElement* element, GParamSpec*, gpointer data) {
        GstWebRTCPeerConnectionState state = GST_WEBRTC_PEER_CONNECTION_STATE_NEW;
        g_object_get(element, "connection-state", &state, nullptr);
        LegEvent event{LegEventKind::ConnectionState};
        event.text = connection_state_name(state);
        held(data).tell(std::move(event));
      }),
      hold(self), [](gpointer data, GClosure*) { release_hold(data); }, GConnectFlags{});
  g_signal_connect_data(
      webrtc, "notify::ice-connection-state",
      G_CALLBACK(+[](GstElement* element, GParamSpec*, gpointer data) {
        GstWebRTCICEConnectionState state = GST_WEBRTC_ICE_CONNECTION_STATE_NEW;
        g_object_get(element, "ice-connection-state", &state, nullptr);
        if (state == GST_WEBRTC_ICE_CONNECTION_STATE_FAILED) {
          held(data).error("ice_failed", "The call's connection could not be established");
        }
      }),
      hold(self), [](gpointer data, GClosure*) { release_hold(data); }, GConnectFlags{});
  g_signal_connect_data(
      webrtc, "pad-added",
      G_CALLBACK(+[](GstElement*, GstPad* pad, gpointer data) { held(data).on_remote_pad(pad); }),
      hold(self), [](gpointer data, GClosure*) { release_hold(data); }, GConnectFlags{});

  GstBus* bus = gst_pipeline_get_bus(GST_PIPELINE(pipeline));
  bus_source = gst_bus_create_watch(bus);
  g_source_set_callback(
      bus_source,
      G_SOURCE_FUNC(static_cast<GstBusFunc>([](GstBus*, GstMessage* message, gpointer data) -> gboolean {
        held(data).on_bus(message);
        return G_SOURCE_CONTINUE;
      })),
      hold(self), release_hold);
  g_source_attach(bus_source, thread.context());
  gst_object_unref(bus);

  stall_source = g_timeout_source_new(250);
  g_source_set_callback(
      stall_source,
      [](gpointer data) -> gboolean {
        held(data).check_stall();
        return G_SOURCE_CONTINUE;
      },
      hold(self), release_hold);
  g_source_attach(stall_source, thread.context());

  build_playback();
  return gst_element_set_state(pipeline, GST_STATE_PLAYING) != GST_STATE_CHANGE_FAILURE;
}

GstElement* Pipeline::make_speaker() {
  GstElement* out = make("pulsesink");
  if (!out) return nullptr;
  g_object_set(out, "provide-clock", FALSE, "client-name", "Quillmere call", nullptr);
  // A short playback buffer, as a browser asks for: the sound server starts
  // a stream once its buffer is full, so the element's 200 ms come on top of
  // the jitter buffer.
  g_object_set(out, "buffer-time", kSpeakerBufferMicros, nullptr);
  std::lock_guard guard(lock);
  if (output_device) g_object_set(out, "device", output_device->c_str(), nullptr);
  return out;
}

// Opening the sound server's playback stream and filling its buffer take
// longer than the far end's first packets need to arrive: the stream is
// opened with the leg and plays silence meanwhile.
void Pipeline::build_playback() {
  GstElement* out = make_speaker();
  if (!out) return;
  gst_object_ref_sink(out);
  // The sound server is asked now; without one the far end's branch tries
  // again when its audio comes (and fails the call then).
  if (gst_element_set_state(out, GST_STATE_READY) == GST_STATE_CHANGE_FAILURE) {
    logger(kLogTarget)->info("the speaker could not be opened ahead of the call's audio");
    gst_element_set_state(out, GST_STATE_NULL);
    gst_object_unref(out);
    return;
  }
  GstElement* silence = make("audiotestsrc");
  GstElement* shaped = make("capsfilter");
  GstElement* selector = make("input-selector");
  if (!silence || !shaped || !selector) {
    for (GstElement* e : {silence, shaped, selector}) {
      if (e) gst_object_unref(e);
    }
    gst_element_set_state(out, GST_STATE_NULL);
    gst_object_unref(out);
    return;
  }
  // 10 ms blocks of the speaker's format, which the far end's audio is
  // brought to as well: the switch changes nothing the stream was opened with.
  g_object_set(silence, "is-live", TRUE, "wave", 4 /* silence */, "samplesperbuffer", 480, nullptr);
  GstCaps* caps = gst_caps_from_string(kProcessingCaps);
  g_object_set(shaped, "caps", caps, nullptr);
  gst_caps_unref(caps);
  // The silence is dropped, not held, once the far end's audio plays.
  g_object_set(selector, "sync-streams", FALSE, nullptr);
  gst_bin_add_many(GST_BIN(pipeline), silence, shaped, selector, out, nullptr);
  gst_object_unref(out);  // the pipeline holds it now
  const bool linked = gst_element_link_many(silence, shaped, selector, nullptr) &&
                      (echo_probe ? gst_element_link_many(selector, echo_probe, out, nullptr) : gst_element_link(selector, out));
  if (!linked) {
    logger(kLogTarget)->warn("the call's playback could not be linked ahead of its audio");
    for (GstElement* e : {silence, shaped, selector, out}) {
      stop_leaving(e);
      gst_bin_remove(GST_BIN(pipeline), e);
    }
    return;
  }
  playback = selector;
  std::lock_guard guard(lock);
  speaker = out;
}

// The processing reads every one of its settings (echo-cancel,
// noise-suppression, gain-control, high-pass-filter and the probe's name)
// only when it starts on a stream; none of them changes a running one (echo
// cancellation switched on in a running one even finds no probe). So the
// switches are set here, before it starts: a leg is built with the switches
// it is asked for, and a later change puts a new one in place of the old
// (switch_processing).
GstElement* Pipeline::make_dsp(const AudioProcessing& with) const {
  GstElement* element = make("webrtcdsp");
  if (!element) return nullptr;
  // The high-pass filter belongs to echo cancellation and noise suppression
  // (it takes the hum they would otherwise chase); with every switch off the
  // microphone goes out as it is.
  g_object_set(element, "probe", probe_name.c_str(), "echo-cancel", with.echo_cancellation ? TRUE : FALSE,
               "noise-suppression", with.noise_suppression ? TRUE : FALSE, "gain-control", with.auto_gain ? TRUE : FALSE,
               "high-pass-filter", (with.echo_cancellation || with.noise_suppression) ? TRUE : FALSE, nullptr);
  return element;
}

void Pipeline::apply_processing(const AudioProcessing& next) {
  processing = next;
  // One replacement at a time: the one under way takes up the latest
  // switches once it is in place.
  if (!shape || switching || processing == dsp_processing) return;
  switch_processing();
}

// The new processing takes the old one's place on the streaming thread,
// between two buffers of the microphone's audio: nothing else flows past the
// shaping element meanwhile, the old one stops (giving the echo probe back)
// before the new one starts, and the new one is linked only once it runs, so
// the format reaches it before any audio does, whenever the switch comes (the
// leg still starting included). A switch waits for audio to flow; none
// flowing, there is nothing to process yet.
void Pipeline::switch_processing() {
  GstElement* fresh = make_dsp(processing);
  if (!fresh) {
    logger(kLogTarget)->warn("voice processing could not be switched: the call keeps the previous switches");
    return;
  }
  gst_object_ref_sink(fresh);
  switching = true;
  struct Switch {
    std::shared_ptr<Pipeline> pipeline;
    GstElement* shape;
    GstElement* volume;
    GstElement* old;  // null: the audio went on unprocessed
    GstElement* fresh;
    AudioProcessing with;
  };
  auto* change = new Switch{shared_from_this(), shape, volume, dsp ? GST_ELEMENT(gst_object_ref(dsp)) : nullptr, fresh, processing};
  GstPad* shaped = gst_element_get_static_pad(shape, "src");
  gst_pad_add_probe(
      shaped, static_cast<GstPadProbeType>(GST_PAD_PROBE_TYPE_BLOCK | GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_BUFFER_LIST),
      [](GstPad*, GstPadProbeInfo*, gpointer data) -> GstPadProbeReturn {
        auto* change = static_cast<Switch*>(data);
        auto p = change->pipeline;
        if (p->closed.load()) return GST_PAD_PROBE_REMOVE;
        auto* bin = GST_BIN(gst_object_get_parent(GST_OBJECT(change->shape)));
        if (!bin) return GST_PAD_PROBE_REMOVE;
        if (change->old) {
          stop_leaving(change->old);
          gst_element_unlink_many(change->shape, change->old, change->volume, nullptr);
          gst_bin_remove(bin, change->old);
        } else {
          gst_element_unlink(change->shape, change->volume);
        }
        GstElement* now = change->fresh;
        gst_bin_add(bin, now);
        if (!gst_element_sync_state_with_parent(now)) {
          logger(kLogTarget)->warn("voice processing could not be started after a switch: the call goes on without it");
          stop_leaving(now);
          gst_bin_remove(bin, now);
          now = nullptr;
          gst_element_link(change->shape, change->volume);
        } else if (!gst_element_link_many(change->shape, now, change->volume, nullptr)) {
          logger(kLogTarget)->warn("voice processing could not be linked after a switch");
        }
        gst_object_unref(bin);
        const AudioProcessing with = change->with;
        p->thread.post([p, now, with] { p->processing_switched(now, with); });
        return GST_PAD_PROBE_REMOVE;
      },
      change,
      [](gpointer data) {
        auto* change = static_cast<Switch*>(data);
        if (change->old) gst_object_unref(change->old);
        gst_object_unref(change->fresh);
        delete change;
      });
  gst_object_unref(shaped);
}

void Pipeline::processing_switched(GstElement* now, const AudioProcessing& with) {
  if (closed.load() || !pipeline) return;
  dsp = now;
  dsp_processing = with;
  switching = false;
  if (processing != dsp_processing) switch_processing();
}

GstElement* Pipeline::make_mic(const std::optional<std::string>& device) {
  GstElement* mic_source = make("pulsesrc");
  if (!mic_source) return nullptr;
  // The pipeline keeps the system clock: a source that comes and goes must
  // not take the clock with it.
  g_object_set(mic_source, "provide-clock", FALSE, "client-name", "Quillmere call", nullptr);
  if (device) g_object_set(mic_source, "device", device->c_str(), nullptr);
  return mic_source;
}

void Pipeline::replace_source(GstElement* next, bool is_mic) {
  stop_leaving(source);
  gst_element_unlink(source, inlet);
  gst_bin_remove(GST_BIN(pipeline), source);
  source = next;
  gst_bin_add(GST_BIN(pipeline), source);
  gst_element_link(source, inlet);
  gst_element_sync_state_with_parent(source);
  source_changed(is_mic);
}

void Pipeline::source_changed(bool is_mic) {
  if (mic != is_mic) {
    mic = is_mic;
    mic_report.reset();
    g_object_set(send_level, "post-messages", is_mic ? TRUE : FALSE, nullptr);
    LegEvent event{LegEventKind::MicAttached};
    event.flag = is_mic;
    tell(std::move(event));
  }
}

void Pipeline::swap_mic(GstElement* next) {
  drop_warm_mic();
  GstElement* hold_sink = make("fakesink");
  if (!hold_sink) return replace_source(next, true);
  g_object_set(hold_sink, "sync", FALSE, "async", FALSE, nullptr);
  gst_object_ref_sink(next);
  gst_bin_add_many(GST_BIN(pipeline), next, hold_sink, nullptr);
  if (!gst_element_link(next, hold_sink)) {
    logger(kLogTarget)->warn("the chosen microphone could not start beside the one in use: it takes over at once");
    gst_bin_remove(GST_BIN(pipeline), hold_sink);
    gst_bin_remove(GST_BIN(pipeline), next);
    replace_source(next, true);
    gst_object_unref(next);
    return;
  }
  warm_mic = next;
  warm_hold = hold_sink;
  const unsigned turn = ++warm_turn;
  struct Warm {
    std::shared_ptr<Pipeline> pipeline;
    unsigned turn;
  };
  const auto forget = [](gpointer data) { delete static_cast<Warm*>(data); };
  GstPad* out = gst_element_get_static_pad(next, "src");
  gst_pad_add_probe(
      out, GST_PAD_PROBE_TYPE_BUFFER,
      [](GstPad*, GstPadProbeInfo*, gpointer data) -> GstPadProbeReturn {
        auto* warm = static_cast<Warm*>(data);
        auto p = warm->pipeline;
        const unsigned turn = warm->turn;
        p->thread.post([p, turn] { p->take_warm_mic(turn); });
        return GST_PAD_PROBE_REMOVE;
      },
      new Warm{shared_from_this(), turn}, forget);
  gst_object_unref(out);
  warm_timer = g_timeout_source_new(kMicWarmUpMs);
  g_source_set_callback(
      warm_timer,
      [](gpointer data) -> gboolean {
        auto* warm = static_cast<Warm*>(data);
        warm->pipeline->take_warm_mic(warm->turn);
        return G_SOURCE_REMOVE;
      },
      new Warm{shared_from_this(), turn}, forget);
  g_source_attach(warm_timer, thread.context());
  gst_element_sync_state_with_parent(hold_sink);
  gst_element_sync_state_with_parent(next);
}

void Pipeline::take_warm_mic(unsigned turn) {
  if (closed.load() || !pipeline || !warm_mic || turn != warm_turn) return;
  ++warm_turn;
  if (warm_timer) {
    g_source_destroy(warm_timer);
    g_source_unref(warm_timer);
    warm_timer = nullptr;
  }
  GstElement* next = std::exchange(warm_mic, nullptr);
  GstElement* hold_sink = std::exchange(warm_hold, nullptr);
  // The inlet takes one input: the source in use leaves first.
  stop_leaving(source);
  gst_element_unlink(source, inlet);
  gst_bin_remove(GST_BIN(pipeline), source);
  source = next;
  // The chosen microphone moves from its holding sink to the inlet between
  // two of its buffers; the holding sink then leaves on the media thread.
  struct Move {
    std::shared_ptr<Pipeline> pipeline;
    GstPad* inlet_pad;
    GstElement* hold_sink;
  };
  gst_object_ref(hold_sink);
  GstPad* out = gst_element_get_static_pad(next, "src");
  gst_pad_add_probe(
      out, GST_PAD_PROBE_TYPE_BLOCK_DOWNSTREAM,
      [](GstPad* pad, GstPadProbeInfo*, gpointer data) -> GstPadProbeReturn {
        auto* move = static_cast<Move*>(data);
        if (GstPad* held_by = gst_pad_get_peer(pad)) {
          gst_pad_unlink(pad, held_by);
          gst_object_unref(held_by);
        }
        if (gst_pad_link(pad, move->inlet_pad) != GST_PAD_LINK_OK) {
          logger(kLogTarget)->warn("the chosen microphone could not be linked into the call");
        }
        auto p = move->pipeline;
        GstElement* leaving = std::exchange(move->hold_sink, nullptr);
        p->thread.post([p, leaving] {
          stop_leaving(leaving);
          if (p->pipeline && gst_object_has_as_ancestor(GST_OBJECT(leaving), GST_OBJECT(p->pipeline))) {
            gst_bin_remove(GST_BIN(p->pipeline), leaving);
          }
          gst_object_unref(leaving);
        });
        return GST_PAD_PROBE_REMOVE;
      },
      new Move{shared_from_this(), gst_element_get_static_pad(inlet, "sink"), hold_sink},
      [](gpointer data) {
        auto* move = static_cast<Move*>(data);
        gst_object_unref(move->inlet_pad);
        if (move->hold_sink) gst_object_unref(move->hold_sink);
        delete move;
      });
  gst_object_unref(out);
  gst_object_unref(next);  // the pipeline holds it now
  mic_report.reset();
  source_changed(true);
}

void Pipeline::drop_warm_mic() {
  ++warm_turn;
  if (warm_timer) {
    g_source_destroy(warm_timer);
    g_source_unref(warm_timer);
    warm_timer = nullptr;
  }
  if (!warm_mic) return;
  stop_leaving(warm_mic);
  stop_leaving(warm_hold);
  if (pipeline) {
    gst_element_unlink(warm_mic, warm_hold);
    gst_bin_remove(GST_BIN(pipeline), warm_hold);
    gst_bin_remove(GST_BIN(pipeline), warm_mic);
  }
  gst_object_unref(warm_mic);
  warm_mic = warm_hold = nullptr;
}

void Pipeline::create_offer(bool with_mic, std::optional<std::string> device, const AudioProcessing& with) {
  apply_processing(with);
  if (with_mic) {
    GstElement* mic_source = make_mic(device);
    if (!mic_source) {
      error("mic_unavailable", "The microphone could not be started");
    } else {
      replace_source(mic_source, true);
    }
  }
  GstPromise* promise = gst_promise_new_with_change_func(
      [](GstPromise* done, gpointer data) {
        Pipeline& p = held(data);
        const GstStructure* reply = gst_promise_get_reply(done);
        GstWebRTCSessionDescription* offer = nullptr;
        if (gst_promise_wait(done) == GST_PROMISE_RESULT_REPLIED && reply) {
          gst_structure_get(reply, "offer", GST_TYPE_WEBRTC_SESSION_DESCRIPTION, &offer, nullptr);
        }
        gst_promise_unref(done);
        if (!offer) {
          LegEvent event{LegEventKind::OfferFailed};
          event.text = "The call's offer could not be made";
          p.tell(std::move(event));
          return;
        }
        gchar* text = gst_sdp_message_as_text(offer->sdp);
        std::string sdp = text ? text : "";
        g_free(text);
        {
          std::lock_guard guard(p.lock);
          p.mids = sdp_mids(sdp);
        }
        g_signal_emit_by_name(p.webrtc, "set-local-description", offer, nullptr);
        gst_webrtc_session_description_free(offer);
        std::lock_guard guard(p.lock);
        LegEvent ready{LegEventKind::OfferReady};
        ready.text = std::move(sdp);
        p.tell(std::move(ready));
        p.offer_told = true;
        for (LegEvent& early : p.early_candidates) {
          if (early.mline < p.mids.size()) early.mid = p.mids[early.mline];
          p.tell(std::move(early));
        }
        p.early_candidates.clear();
      },
      hold(shared_from_this()), release_hold);
  g_signal_emit_by_name(webrtc, "create-offer", nullptr, promise);
}

void Pipeline::set_remote(std::string sdp) {
  GstSDPMessage* message = nullptr;
  gst_sdp_message_new(&message);
  if (gst_sdp_message_parse_buffer(reinterpret_cast<const guint8*>(sdp.data()), static_cast<guint>(sdp.size()),
                                   message) != GST_SDP_OK) {
    gst_sdp_message_free(message);
    LegEvent event{LegEventKind::AnswerFailed};
    event.text = "The far end's answer could not be read";
    tell(std::move(event));
    return;
  }
  GstWebRTCSessionDescription* answer = gst_webrtc_session_description_new(GST_WEBRTC_SDP_TYPE_ANSWER, message);
  GstPromise* promise = gst_promise_new_with_change_func(
      [](GstPromise* done, gpointer data) {
        Pipeline& p = held(data);
        const GstStructure* reply = gst_promise_get_reply(done);
        const bool failed = gst_promise_wait(done) != GST_PROMISE_RESULT_REPLIED ||
                            (reply && gst_structure_has_field(reply, "error"));
        gst_promise_unref(done);
        LegEvent event{failed ? LegEventKind::AnswerFailed : LegEventKind::AnswerApplied};
        if (failed) event.text = "The far end's answer was refused";
        p.tell(std::move(event));
      },
      hold(shared_from_this()), release_hold);
  g_signal_emit_by_name(webrtc, "set-remote-description", answer, promise);
  gst_webrtc_session_description_free(answer);
}

void Pipeline::on_remote_pad(GstPad* pad) {
  if (closed.load() || GST_PAD_DIRECTION(pad) != GST_PAD_SRC) return;
  GstElement* depay = make("rtpopusdepay");
  GstElement* decoder = make("opusdec");
  GstElement* out_convert = make("audioconvert");
  GstElement* out_resample = make("audioresample");
  GstElement* level = make("level");
  GstElement* shaped = playback ? make("capsfilter") : make("identity");
  GstElement* far = make("volume");
  if (!depay || !decoder || !out_convert || !out_resample || !level || !shaped || !far) {
    for (GstElement* e : {depay, decoder, out_convert, out_resample, level, shaped, far}) {
      if (e) gst_object_unref(e);
    }
    error("media_failed", "The call's audio could not be played");
    return;
  }
  g_object_set(level, "interval", static_cast<guint64>(100 * GST_MSECOND), "post-messages", TRUE, nullptr);
  if (playback) {
    GstCaps* caps = gst_caps_from_string(kProcessingCaps);
    g_object_set(shaped, "caps", caps, nullptr);
    gst_caps_unref(caps);
  }
  g_object_set(far, "mute", far_end_held ? TRUE : FALSE, nullptr);
  far_volume = far;
  gst_bin_add_many(GST_BIN(pipeline), depay, decoder, out_convert, out_resample, shaped, far, level, nullptr);
  gst_element_link_many(depay, decoder, out_convert, out_resample, shaped, far, level, nullptr);
  link_far_end(level);
  for (GstElement* e : {level, far, shaped, out_resample, out_convert, decoder, depay}) gst_element_sync_state_with_parent(e);
  GstPad* depay_sink = gst_element_get_static_pad(depay, "sink");
  if (gst_pad_link(pad, depay_sink) != GST_PAD_LINK_OK) error("media_failed", "The call's audio could not be played");
  gst_object_unref(depay_sink);
}

void Pipeline::hold_far_end(bool held) {
  far_end_held = held;
  if (far_volume) g_object_set(far_volume, "mute", held ? TRUE : FALSE, nullptr);
}

// The far end's decoded audio (after `last`) to the speaker: into the
// playback branch opened with the leg, which takes it in place of the
// silence with its first buffer; else to a speaker of its own, opened now.
void Pipeline::link_far_end(GstElement* last) {
  if (playback) {
    GstPad* into = gst_element_request_pad_simple(playback, "sink_%u");
    GstPad* from = gst_element_get_static_pad(last, "src");
    if (!into || gst_pad_link(from, into) != GST_PAD_LINK_OK) error("media_failed", "The call's audio could not be played");
    gst_object_unref(from);
    if (!into) return;
    gst_pad_add_probe(
        into, GST_PAD_PROBE_TYPE_BUFFER,
        [](GstPad* pad, GstPadProbeInfo*, gpointer data) -> GstPadProbeReturn {
          g_object_set(static_cast<GstElement*>(data), "active-pad", pad, nullptr);
          return GST_PAD_PROBE_REMOVE;
        },
        gst_object_ref(playback), gst_object_unref);
    gst_object_unref(into);
    return;
  }
  GstElement* out = make_speaker();
  if (!out) {
    error("media_failed", "The call's audio could not be played");
    return;
  }
  {
    std::lock_guard guard(lock);
    speaker = out;
  }
  gst_bin_add(GST_BIN(pipeline), out);
  // With voice processing, the far end passes its probe on the way to the
  // speaker, so echo cancellation knows what the room hears.
  GstPad* probe_in = echo_probe ? gst_element_get_static_pad(echo_probe, "sink") : nullptr;
  const bool probe_free = probe_in && !gst_pad_is_linked(probe_in);
  if (probe_in) gst_object_unref(probe_in);
  if (probe_free) {
    gst_element_link_many(last, echo_probe, out, nullptr);
  } else {
    gst_element_link(last, out);
  }
  gst_element_sync_state_with_parent(out);
}

// Where an error on the bus came from. Elements taken out of the pipeline
// (see replace_source and switch_processing) can still post a last error as
// they stop; such an error belongs to no part of the running call.
FaultOrigin Pipeline::fault_origin(GstObject* from) {
  if (!from || !pipeline || (from != GST_OBJECT(pipeline) && !gst_object_has_as_ancestor(from, GST_OBJECT(pipeline)))) {
    return FaultOrigin::Departed;
  }
  if (mic && from == GST_OBJECT(source)) return FaultOrigin::Microphone;
  std::lock_guard guard(lock);
  if (speaker && from == GST_OBJECT(speaker)) return FaultOrigin::Speaker;
  return FaultOrigin::Media;
}

void Pipeline::on_bus(GstMessage* message) {
  if (closed.load()) return;
  switch (GST_MESSAGE_TYPE(message)) {
    case GST_MESSAGE_LATENCY:
      // The far end's branch joins a pipeline already playing: without the
      // new latency the speaker takes its first audio for late.
      gst_bin_recalculate_latency(GST_BIN(pipeline));
      break;
    case GST_MESSAGE_ELEMENT: {
      const GstStructure* structure = gst_message_get_structure(message);
      if (structure && gst_structure_has_name(structure, "level") && GST_MESSAGE_SRC(message) == GST_OBJECT(send_level)) {
        if (!mic) break;
        if (auto level = mic_report.next(mic_level_from_rms_db(level_rms_db(structure)))) {
          LegEvent event{LegEventKind::MicLevel};
          event.level = *level;
          tell(std::move(event));
        }
        break;
      }
      if (structure && gst_structure_has_name(structure, "level")) {
        last_level.store(g_get_monotonic_time());
        if (!audio_flowing) {
          audio_flowing = true;
          LegEvent event{LegEventKind::RemoteAudio};
          event.flag = true;
          tell(std::move(event));
        }
      }
      break;
    }
    case GST_MESSAGE_ERROR: {
      GError* err = nullptr;
      gchar* debug = nullptr;
      gst_message_parse_error(message, &err, &debug);
      // A chosen microphone that fails while it warms up fails as a
      // microphone in use would: the call goes on with silence.
      const bool warm_failed = warm_mic && GST_MESSAGE_SRC(message) == GST_OBJECT(warm_mic);
      if (warm_failed) drop_warm_mic();
      const FaultOrigin origin = warm_failed ? FaultOrigin::Microphone : fault_origin(GST_MESSAGE_SRC(message));
      const char* what = err ? err->message : "unknown";
      const auto report = report_media_fault(origin, mic_trouble(err));
      switch (origin) {
        case FaultOrigin::Microphone: {
          logger(kLogTarget)->warn("microphone failed: {}", what);
          // The call goes on with silence; the engine decides what a lost
          // microphone means.
          GstElement* silence = make("audiotestsrc");
          g_object_set(silence, "is-live", TRUE, "wave", 4, nullptr);
          replace_source(silence, false);
          break;
        }
        case FaultOrigin::Speaker:
          logger(kLogTarget)->warn("speaker failed: {}", what);
          break;
        case FaultOrigin::Departed:
          // Its element left the pipeline (a microphone swapped away, a
          // processing stage replaced): the call's media runs without it.
          logger(kLogTarget)->info("a replaced element of the call failed after it left: {}", what);
          break;
        case FaultOrigin::Media:
          logger(kLogTarget)->warn("call media failed in {}: {}", GST_OBJECT_NAME(GST_MESSAGE_SRC(message)), what);
          break;
      }
      if (report) error(report->code, report->detail);
      g_clear_error(&err);
      g_free(debug);
      break;
    }
    default:
      break;
  }
}

void Pipeline::check_stall() {
  if (closed.load() || !audio_flowing) return;
  if (g_get_monotonic_time() - last_level.load() < kStallMicros) return;
  audio_flowing = false;
  LegEvent event{LegEventKind::RemoteAudio};
  event.flag = false;
  tell(std::move(event));
}

void Pipeline::set_output(std::optional<std::string> device) {
  GstElement* out = nullptr;
  {
    std::lock_guard guard(lock);
    output_device = std::move(device);
    out = speaker;
    if (out) gst_object_ref(out);
  }
  if (!out) return;
  gst_element_set_state(out, GST_STATE_NULL);
  {
    std::lock_guard guard(lock);
    g_object_set(out, "device", output_device ? output_device->c_str() : nullptr, nullptr);
  }
  gst_element_sync_state_with_parent(out);
  gst_object_unref(out);
}

void Pipeline::teardown() {
  if (bus_source) {
    g_source_destroy(bus_source);
    g_source_unref(bus_source);
    bus_source = nullptr;
  }
  if (stall_source) {
    g_source_destroy(stall_source);
    g_source_unref(stall_source);
    stall_source = nullptr;
  }
  drop_warm_mic();
  if (!pipeline) return;
  // Stops every streaming thread and closes the microphone and speaker.
  gst_element_set_state(pipeline, GST_STATE_NULL);
  {
    std::lock_guard guard(lock);
    speaker = nullptr;
  }
  // The elements go with the pipeline, and with them the signal closures
  // that keep this object alive.
  // The probe's state is its own (see build).
  if (echo_probe) gst_element_set_state(echo_probe, GST_STATE_NULL);
  gst_object_unref(pipeline);
  pipeline = webrtc = source = inlet = volume = send_level = nullptr;
  shape = dsp = echo_probe = playback = far_volume = nullptr;
}

class PipelineLeg final : public LegMedia {
 public:
  explicit PipelineLeg(std::shared_ptr<Pipeline> p) : p_(std::move(p)) {}
  ~PipelineLeg() override { close(); }

  void create_offer(bool with_mic, std::optional<std::string> device, AudioProcessing processing) override {
    run([with_mic, device = std::move(device), processing](Pipeline& p) { p.create_offer(with_mic, device, processing); });
  }
  void set_remote_answer(std::string sdp) override {
    run([sdp = std::move(sdp)](Pipeline& p) mutable { p.set_remote(std::move(sdp)); });
  }
  void add_remote_candidate(unsigned mline, std::string candidate) override {
    run([mline, candidate = std::move(candidate)](Pipeline& p) {
      g_signal_emit_by_name(p.webrtc, "add-ice-candidate", mline, candidate.c_str());
    });
  }
  void attach_mic(std::optional<std::string> device, AudioProcessing processing) override {
    run([device = std::move(device), processing](Pipeline& p) {
      p.apply_processing(processing);
      GstElement* mic_source = p.make_mic(device);
      if (!mic_source) {
        p.error("mic_unavailable", "The microphone could not be started");
        return;
      }
      // A microphone in use hands over without a gap; silence gives way at once.
      if (p.mic) {
        p.swap_mic(mic_source);
      } else {
        p.replace_source(mic_source, true);
      }
    });
  }
  void set_processing(AudioProcessing processing) override {
    run([processing](Pipeline& p) { p.apply_processing(processing); });
  }
  void set_muted(bool muted) override {
    run([muted](Pipeline& p) { g_object_set(p.volume, "mute", muted ? TRUE : FALSE, nullptr); });
  }
  void set_output(std::optional<std::string> device) override {
    run([device = std::move(device)](Pipeline& p) mutable { p.set_output(std::move(device)); });
  }
  void hold_far_end(bool held) override {
    run([held](Pipeline& p) { p.hold_far_end(held); });
  }
  bool inspect(const std::function<void(GstElement*)>& look) {
    bool looked = false;
    p_->thread.run_and_wait([&] {
      if (p_->closed.load() || !p_->pipeline) return;
      look(p_->pipeline);
      looked = true;
    });
    return looked;
  }
  void close() override {
    if (p_->closed.exchange(true)) return;
    auto p = p_;
    p->thread.post([p] { p->teardown(); });
  }

 private:
  template <class Task>
  void run(Task task) {
    if (p_->closed.load()) return;
    auto p = p_;
    p->thread.post([p, task = std::move(task)]() mutable {
      if (!p->closed.load() && p->pipeline) task(*p);
    });
  }

  std::shared_ptr<Pipeline> p_;
};

}  // namespace

bool inspect_pipeline_leg(LegMedia& leg, const std::function<void(GstElement* pipeline)>& look) {
  auto* pipeline_leg = dynamic_cast<PipelineLeg*>(&leg);
  return pipeline_leg && pipeline_leg->inspect(look);
}

std::unique_ptr<LegMedia> make_pipeline_leg(MediaThread& thread, const ElementIceServers& servers,
                                            std::optional<std::string> output_device, LegEventSink sink,
                                            const AudioProcessing& processing) {
  auto pipeline = std::make_shared<Pipeline>(thread, std::move(sink));
  pipeline->output_device = std::move(output_device);
  pipeline->processing = processing;
  bool built = false;
  thread.run_and_wait([&] { built = pipeline->build(servers); });
  if (!built) {
    pipeline->closed.store(true);
    thread.run_and_wait([&] { pipeline->teardown(); });
    return nullptr;
  }
  return std::make_unique<PipelineLeg>(std::move(pipeline));
}

void build_pipeline_leg(MediaThread& thread, const ElementIceServers& servers, std::optional<std::string> output_device,
                        const AudioProcessing& processing, LegEventSink sink,
                        std::function<void(std::unique_ptr<LegMedia>)> built) {
  auto pipeline = std::make_shared<Pipeline>(thread, std::move(sink));
  pipeline->output_device = std::move(output_device);
  pipeline->processing = processing;
  thread.post([pipeline, servers, built = std::move(built)] {
    if (!pipeline->build(servers)) {
      pipeline->closed.store(true);
      pipeline->teardown();
      built(nullptr);
      return;
    }
    built(std::make_unique<PipelineLeg>(pipeline));
  });
}

}  // namespace quillmere::calls
