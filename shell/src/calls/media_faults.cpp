/*
 * Turns the origin of a media failure, and for a microphone its trouble, into the error code and
 * text the page gets, or into nothing.
 */
#include "calls/media_faults.h"

namespace quillmere::calls {

std::optional<FaultReport> report_media_fault(FaultOrigin origin, MicTrouble trouble) {
  switch (origin) {
    case FaultOrigin::Microphone:
      switch (trouble) {
        case MicTrouble::Busy: return FaultReport{"mic_busy", "The microphone could not be used"};
        case MicTrouble::Blocked: return FaultReport{"mic_blocked", "The microphone could not be used"};
        case MicTrouble::Other: return FaultReport{"mic_unavailable", "The microphone could not be used"};
      }
      // A trouble outside the three cases leaves both switches and gets the general media_failed
      // report.
      break;
    case FaultOrigin::Speaker: return FaultReport{"media_failed", "The call's audio could not be played"};
    case FaultOrigin::Departed: return std::nullopt;
    case FaultOrigin::Media: break;
  }
  return FaultReport{"media_failed", "The call's media failed"};
}

}  // namespace quillmere::calls
