// The shell's call legs: ids, each leg's state machine and its media. Main
// thread only: requests come from the bridge commands, media events are
// posted here from the media thread, and everything the page hears goes out
// as "call-leg" events. Nothing negotiated (SDP, candidates, credentials) is
// logged: only kinds, sizes and states.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "calls/leg_commands.h"
#include "calls/leg_media.h"
#include "calls/leg_state.h"
#include "fw/json.h"
#include "fw/result.h"

namespace quillmere::calls {

inline constexpr const char* kLegEvent = "call-leg";
inline constexpr const char* kDevicesEvent = "call-devices";

class CallLegs : public std::enable_shared_from_this<CallLegs> {
 public:
  using Post = std::function<void(std::function<void()>)>;           // run on the main thread later
  using Emit = std::function<void(const std::string&, const fw::Json&)>;  // to the main page

  CallLegs(std::shared_ptr<MediaEngine> engine, Post post, Emit emit);

  fw::Result<fw::Json> support();
  fw::Result<fw::Json> devices();
  fw::Result<fw::Json> open(OpenLegArgs args);
  fw::Result<fw::Json> create_offer(const CreateOfferArgs& args);
  fw::Result<fw::Json> set_remote_description(RemoteDescriptionArgs args);
  fw::Result<fw::Json> add_ice_candidate(IceCandidateArgs args);
  fw::Result<fw::Json> attach_mic(const MicArgs& args);
  fw::Result<fw::Json> set_processing(const ProcessingArgs& args);
  fw::Result<fw::Json> set_muted(const MutedArgs& args);
  fw::Result<fw::Json> set_output(const DeviceArgs& args);
  fw::Result<fw::Json> close(const LegIdArgs& args);
  // Closes every leg (the program ends).
  void close_all();

  std::size_t open_legs() const { return legs_.size(); }
  const LegState* state_of(const std::string& leg_id) const;

  // Starts forwarding device changes to the page.
  void watch_devices();

 private:
  struct Leg {
    std::string call_id;
    LegState state;
    std::unique_ptr<LegMedia> media;
    AudioProcessing processing;  // what the page last asked for
  };

  Leg* find(const std::string& leg_id);
  fw::Result<Leg*> usable(const std::string& leg_id, LegRequest request);
  void on_event(const std::string& leg_id, LegEvent event);
  fw::Json device_list();
  bool has_device(std::string_view kind, const std::string& id);

  std::shared_ptr<MediaEngine> engine_;
  Post post_;
  Emit emit_;
  std::map<std::string, Leg> legs_;
  std::optional<std::string> output_device_;
  unsigned long next_id_ = 1;
  bool watching_ = false;
};

}  // namespace quillmere::calls
