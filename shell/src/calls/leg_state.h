// The life of one native call leg, as the command layer sees it: which
// requests the leg takes in which stage, and what each media event does to
// it. Pure: the pipeline reports, this decides.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quillmere::calls {

enum class LegStage {
  Open,        // pipeline built, nothing negotiated
  Offering,    // the local offer is being made
  Offered,     // the local offer is applied; waiting for the far end's answer
  Answering,   // the far end's answer is being applied; its candidates are taken
  Negotiated,  // both descriptions applied
  Closed,
};

std::string_view stage_name(LegStage stage);

enum class LegRequest { CreateOffer, SetRemoteDescription, AddIceCandidate, AttachMic, SetProcessing, SetMuted, SetOutput, HoldFarEnd, Close };

class LegState {
 public:
  LegStage stage() const { return stage_; }
  bool mic_attached() const { return mic_attached_; }
  bool muted() const { return muted_; }
  const std::string& connection_state() const { return connection_state_; }
  bool remote_audio_playing() const { return remote_audio_playing_; }

  // Nullopt when the leg takes `request` now (and has moved on), else the
  // reason it refuses, for the page's error result.
  std::optional<std::string> begin(LegRequest request);

  // What the pipeline reported. Each answers whether the page is to hear of
  // it (false: the leg is closed, or nothing changed).
  bool offer_ready();
  bool offer_failed();
  bool answer_applied();
  bool answer_failed();
  bool mic_on(bool attached);
  void set_muted(bool muted) { muted_ = muted; }
  bool connection_changed(std::string_view state);
  // Remote audio heard (a level above silence) or gone quiet while connected.
  bool remote_audio(bool playing);

 private:
  LegStage stage_ = LegStage::Open;
  bool mic_attached_ = false;
  bool muted_ = false;
  bool remote_audio_playing_ = false;
  std::string connection_state_ = "new";
};

}  // namespace quillmere::calls
