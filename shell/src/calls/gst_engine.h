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

// The media thread starts with the first use.
std::shared_ptr<MediaEngine> make_gst_engine();

}  // namespace quillmere::calls
