/*
 * Decides which requests a call leg takes and moves its stage along. A request enters through
 * begin, which refuses it with a reason or, for an offer or answer, enters a passing stage,
 * Offering or Answering. The pipeline's later report settles that stage or steps it back. An offer
 * or answer report that does not fit the present stage changes nothing, and no call leads out of
 * Closed.
 */
#include "calls/leg_state.h"

namespace quillmere::calls {

std::string_view stage_name(LegStage stage) {
  switch (stage) {
    case LegStage::Open: return "open";
    case LegStage::Offering: return "offering";
    case LegStage::Offered: return "offered";
    case LegStage::Answering: return "answering";
    case LegStage::Negotiated: return "negotiated";
    case LegStage::Closed: return "closed";
  }
  return "unknown";
}

// The stage moves here, before the pipeline has done the work, so a second CreateOffer during
// Offering is refused at once.
std::optional<std::string> LegState::begin(LegRequest request) {
  if (stage_ == LegStage::Closed) return std::string("the call leg is closed");
  switch (request) {
    case LegRequest::CreateOffer:
      if (stage_ != LegStage::Open) return "an offer was already made on this call leg (" + std::string(stage_name(stage_)) + ")";
      stage_ = LegStage::Offering;
      return std::nullopt;
    case LegRequest::SetRemoteDescription:
      if (stage_ != LegStage::Offered) {
        return "the call leg takes an answer only after its offer (" + std::string(stage_name(stage_)) + ")";
      }
      stage_ = LegStage::Answering;
      return std::nullopt;
    case LegRequest::AddIceCandidate:
      // Once the far end's answer is with the WebRTC element, which keeps
      // candidates until it can use them, they need not wait for it to be
      // applied.
      if (stage_ != LegStage::Answering && stage_ != LegStage::Negotiated) {
        return std::string("the call leg has no remote description yet");
      }
      return std::nullopt;
    // None of these depends on negotiation, so every stage but Closed takes them. Accepting
    // AttachMic records nothing: mic_attached_ turns true only through mic_on.
    case LegRequest::AttachMic:
    case LegRequest::SetProcessing:
    case LegRequest::SetMuted:
    case LegRequest::SetOutput:
    case LegRequest::HoldFarEnd:
      return std::nullopt;
    case LegRequest::Close:
      stage_ = LegStage::Closed;
      remote_audio_playing_ = false;
      mic_attached_ = false;
      return std::nullopt;
  }
  return std::string("unknown request");
}

// A result that arrives after Close finds the stage Closed and returns false, so it cannot reopen
// the leg.
bool LegState::offer_ready() {
  if (stage_ != LegStage::Offering) return false;
  stage_ = LegStage::Offered;
  return true;
}

bool LegState::offer_failed() {
  if (stage_ != LegStage::Offering) return false;
  // Another offer may be tried.
  stage_ = LegStage::Open;
  return true;
}

bool LegState::answer_applied() {
  if (stage_ != LegStage::Answering) return false;
  stage_ = LegStage::Negotiated;
  return true;
}

// Back in Offered, candidates are refused again until the next answer is begun.
bool LegState::answer_failed() {
  if (stage_ != LegStage::Answering) return false;
  // The offer stands; a corrected answer may follow.
  stage_ = LegStage::Offered;
  return true;
}

bool LegState::mic_on(bool attached) {
  if (stage_ == LegStage::Closed || mic_attached_ == attached) return false;
  mic_attached_ = attached;
  return true;
}

bool LegState::connection_changed(std::string_view state) {
  if (stage_ == LegStage::Closed || connection_state_ == state) return false;
  connection_state_ = std::string(state);
  // Playback is cleared without a report of its own, so after a reconnect remote_audio(true)
  // counts as a change again.
  if (state != "connected") remote_audio_playing_ = false;
  return true;
}

bool LegState::remote_audio(bool playing) {
  if (stage_ == LegStage::Closed || remote_audio_playing_ == playing) return false;
  // Quiet before the first sound is not a stall.
  remote_audio_playing_ = playing;
  return true;
}

}  // namespace quillmere::calls
