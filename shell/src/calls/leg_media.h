// What a call leg needs from its media: one pipeline per leg, driven by
// requests and reporting events. The real one runs GStreamer's WebRTC
// element on the media thread; tests give a recording fake.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "calls/ice_servers.h"

namespace quillmere::calls {

enum class LegEventKind {
  OfferReady,       // text: the local SDP
  OfferFailed,      // text: why
  AnswerApplied,
  AnswerFailed,     // text: why
  LocalCandidate,   // text: candidate line, mline, mid
  ConnectionState,  // text: new, connecting, connected, disconnected, failed, closed
  RemoteAudio,      // flag: decoded audio flows (true) or stopped (false)
  MicAttached,      // flag
  MicLevel,         // level: the microphone's live level 0…1 (only while it is attached)
  Error,            // code (mic_blocked, mic_busy, mic_unavailable, ice_failed, media_failed), text: detail
};

// The microphone's processing before it is encoded, as the audio preferences
// switch it (all on by default, as in a browser's microphone).
struct AudioProcessing {
  bool noise_suppression = true;
  bool echo_cancellation = true;
  bool auto_gain = true;
  bool operator==(const AudioProcessing&) const = default;
};

struct LegEvent {
  LegEvent(LegEventKind k, std::string t = {}) : kind(k), text(std::move(t)) {}
  LegEventKind kind;
  std::string text;
  bool flag = false;
  double level = 0;
  unsigned mline = 0;
  std::string mid;
  std::string code;
};

// Called on the media thread; the leg registry moves each event to the main
// thread before it touches anything.
using LegEventSink = std::function<void(LegEvent)>;

class LegMedia {
 public:
  virtual ~LegMedia() = default;
  virtual void create_offer(bool with_mic, std::optional<std::string> mic_device, AudioProcessing processing) = 0;
  virtual void set_remote_answer(std::string sdp) = 0;
  virtual void add_remote_candidate(unsigned mline, std::string candidate) = 0;
  // Puts the microphone (the system default when nullopt) on the sender,
  // replacing the one there, without renegotiating, with this processing.
  virtual void attach_mic(std::optional<std::string> device, AudioProcessing processing) = 0;
  // Switches the microphone's processing during the call.
  virtual void set_processing(AudioProcessing processing) = 0;
  virtual void set_muted(bool muted) = 0;
  virtual void set_output(std::optional<std::string> device) = 0;
  // Holds the far end's audio back from the speaker (a leg prepared while
  // its ring still rings) or lets it play; it plays unless held.
  virtual void hold_far_end(bool held) { (void)held; }
  // Tears the pipeline down and releases the microphone; no event follows.
  virtual void close() = 0;
};

struct AudioDevice {
  std::string id;
  std::string label;
  std::string kind;  // "audioinput" or "audiooutput"
  bool is_default = false;
};

struct MediaSupport {
  bool available = false;
  std::vector<std::string> missing;  // element names not found
};

class MediaEngine {
 public:
  // Gets the new leg, or null when it could not be built; on any thread.
  using LegBuilt = std::function<void(std::unique_ptr<LegMedia>)>;

  virtual ~MediaEngine() = default;
  // Waits while the engine still starts; when_started() says when it need not.
  virtual MediaSupport support() = 0;
  // Runs `callback` once support() answers without waiting: at once when the
  // engine has started, else on the engine's own thread when it has.
  virtual void when_started(std::function<void()> callback) = 0;
  // Builds a leg away from the caller's thread (only once the engine has
  // started), its microphone's processing switched as `processing` says,
  // and hands it to `built`.
  virtual void open_leg(const ElementIceServers& servers, std::optional<std::string> output_device,
                        const AudioProcessing& processing, LegEventSink sink, LegBuilt built) = 0;
  virtual std::vector<AudioDevice> devices() = 0;
  // Called on the media thread whenever the device list changes.
  virtual void on_devices_changed(std::function<void()> callback) = 0;
};

}  // namespace quillmere::calls
