// The real media engine: GStreamer on the media thread, one pipeline per
// call leg, the device monitor for microphones and speakers.
#pragma once

#include <memory>

#include "calls/leg_media.h"

namespace quillmere::calls {

// The elements a call needs; any of them missing and calls cannot start.
inline constexpr const char* kRequiredElements[] = {
    "webrtcbin", "nicesrc",  "nicesink", "dtlssrtpenc", "dtlssrtpdec", "srtpenc",     "opusenc",    "opusdec",
    "rtpopuspay", "rtpopusdepay", "pulsesrc", "pulsesink", "audioconvert", "audioresample", "audiotestsrc", "volume",
    "level",
};

// Starts at once and in the background: the media thread initialises
// GStreamer, a starter thread looks for the elements and brings the device
// monitor up, and the caller's thread goes on. The engine's questions
// (support, devices, a new leg) wait only while that is still under way.
std::shared_ptr<MediaEngine> make_gst_engine();

}  // namespace quillmere::calls
