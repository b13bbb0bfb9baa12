// The call-leg commands' arguments, read and checked before anything reaches
// a leg: every malformed value is answered with a clear error text, and
// nothing a page sends (SDP, candidates, credentials) is echoed in it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "calls/ice_servers.h"
#include "calls/leg_media.h"
#include "fw/app.h"
#include "fw/result.h"

namespace quillmere::calls {

inline constexpr std::size_t kMaxSdpBytes = 64 * 1024;
inline constexpr std::size_t kMaxCandidateBytes = 2048;
inline constexpr std::size_t kMaxIceServers = 16;
// The urls of every ICE server together: each TURN url costs an allocation.
inline constexpr std::size_t kMaxIceUrls = 16;
// A call needs one leg, two while its microphone is swapped or a ring's leg
// is prepared beside it: more legs than this (open or still being built) are
// refused, each one holding threads and sockets of its own.
inline constexpr std::size_t kMaxCallLegs = 4;
// The far end's candidates one leg takes; a real peer sends a handful.
inline constexpr std::size_t kMaxRemoteCandidates = 256;

struct OpenLegArgs {
  std::string call_id;
  std::vector<IceServer> ice_servers;
  // What the microphone's processing starts with; nullopt: all on.
  std::optional<AudioProcessing> processing;
};

struct CreateOfferArgs {
  std::string leg_id;
  bool mic = true;
  std::optional<std::string> device_id;  // the microphone; nullopt: the system's default
  std::optional<AudioProcessing> processing;  // nullopt: as the leg has it
};

struct RemoteDescriptionArgs {
  std::string leg_id;
  std::string sdp;
  std::string type;  // "answer"
};

struct IceCandidateArgs {
  std::string leg_id;
  // Empty: the far end has no more candidates.
  std::string candidate;
  unsigned mline_index = 0;
};

struct DeviceArgs {
  std::string leg_id;
  std::optional<std::string> device_id;  // nullopt: the system's default
};

struct MicArgs {
  std::string leg_id;
  std::optional<std::string> device_id;  // nullopt: the system's default
  std::optional<AudioProcessing> processing;  // nullopt: as the leg has it
};

struct ProcessingArgs {
  std::string leg_id;
  AudioProcessing processing;
};

struct MutedArgs {
  std::string leg_id;
  bool muted = false;
};

struct FarEndArgs {
  std::string leg_id;
  bool held = false;
};

struct LegIdArgs {
  std::string leg_id;
};

// call_leg_open: callId, iceServers (16 servers and 16 urls at most) and the
// processing the leg is built with (as read_mic reads it).
fw::Result<OpenLegArgs> read_open_leg(const fw::Invoke& call);
fw::Result<CreateOfferArgs> read_create_offer(const fw::Invoke& call);
fw::Result<RemoteDescriptionArgs> read_remote_description(const fw::Invoke& call);
fw::Result<IceCandidateArgs> read_ice_candidate(const fw::Invoke& call);
fw::Result<DeviceArgs> read_device(const fw::Invoke& call);
// The microphone commands' "processing": a map of the three switches
// noiseSuppression, echoCancellation and autoGainControl, each a boolean.
fw::Result<MicArgs> read_mic(const fw::Invoke& call);
fw::Result<ProcessingArgs> read_processing(const fw::Invoke& call);
fw::Result<MutedArgs> read_muted(const fw::Invoke& call);
// "held": whether the far end's audio is kept from the speaker.
fw::Result<FarEndArgs> read_far_end(const fw::Invoke& call);
fw::Result<LegIdArgs> read_leg_id(const fw::Invoke& call);

// A session description as the far end sends it: "v=0" first, lines of
// "x=value", at least one audio section, within kMaxSdpBytes.
std::optional<std::string> sdp_problem(const std::string& sdp);

}  // namespace quillmere::calls
