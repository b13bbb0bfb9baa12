// One call leg's GStreamer pipeline: microphone (or silence) → convert →
// resample → volume (mute) → level (the microphone's live level) → Opus →
// RTP → WebRTC element → RTP → Opus → convert → level → speaker. Bundled,
// DTLS-SRTP, trickle ICE. Every change of the pipeline happens on the media
// thread.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "calls/leg_media.h"
#include "calls/media_thread.h"

typedef struct _GstElement GstElement;

namespace quillmere::calls {

// The leg's microphone processing starts as `processing` says.
std::unique_ptr<LegMedia> make_pipeline_leg(MediaThread& thread, const ElementIceServers& servers,
                                            std::optional<std::string> output_device, LegEventSink sink,
                                            const AudioProcessing& processing = {});

// Runs `look` on the media thread with the leg's pipeline while it is built
// and not closed, and waits for it (tests look inside a running leg this
// way); false when `leg` is no pipeline leg or has no pipeline.
bool inspect_pipeline_leg(LegMedia& leg, const std::function<void(GstElement* pipeline)>& look);
// The same without waiting: the pipeline is built on the media thread, which
// then hands the leg (null when it could not be built) to `built`.
void build_pipeline_leg(MediaThread& thread, const ElementIceServers& servers, std::optional<std::string> output_device,
                        const AudioProcessing& processing, LegEventSink sink,
                        std::function<void(std::unique_ptr<LegMedia>)> built);

// The "a=mid:" values of a session description, in section order.
std::vector<std::string> sdp_mids(const std::string& sdp);

}  // namespace quillmere::calls
