// What a leg's media failure means for the call. The pipeline says where a
// failure came from; this says what the page hears of it. A microphone that
// fails leaves the call on silence and names the microphone's trouble; a
// failure of an element the pipeline has already let go of (a microphone
// swapped away, a processing stage replaced) is over and tells nothing;
// anything else stops the call's audio for good and fails the leg.
#pragma once

#include <optional>
#include <string>

namespace quillmere::calls {

enum class FaultOrigin {
  Microphone,  // the microphone on the sender now
  Speaker,     // the far end's playback device
  Departed,    // an element no longer in the leg's pipeline
  Media,       // anything else: encoder, decoder, the WebRTC element
};

// The microphone's trouble, as the sound server put it.
enum class MicTrouble { Busy, Blocked, Other };

struct FaultReport {
  std::string code;    // the leg error's code
  std::string detail;  // what the call says
};

// nullopt: nothing reaches the page (the failure is already behind the leg).
std::optional<FaultReport> report_media_fault(FaultOrigin origin, MicTrouble trouble = MicTrouble::Other);

}  // namespace quillmere::calls
