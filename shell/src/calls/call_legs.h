// The shell's call legs: ids, each leg's state machine and its media. Main
// thread only: requests come from the bridge commands, media events are
// posted here from the media thread, and everything the page hears goes out
// as "call-leg" events. Nothing negotiated (SDP, candidates, credentials) is
// logged: only kinds, sizes and states.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calls/leg_commands.h"
#include "calls/leg_media.h"
#include "calls/leg_state.h"
#include "fw/app.h"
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

  // Gets a command's answer when it comes later; on the main thread.
  using Answer = std::function<void(fw::Result<fw::Json>)>;

  fw::Result<fw::Json> support();
  // support() once the engine has started, without waiting for it here.
  void support_when_started(Answer answer);
  fw::Result<fw::Json> devices();
  // Answers the new leg's id once its pipeline is built (off this thread);
  // refused while kMaxCallLegs legs are open or on their way. The leg belongs
  // to the main page's document `document` and ends with it.
  void open(OpenLegArgs args, Answer answer, fw::DocumentNumber document = 0);
  fw::Result<fw::Json> create_offer(const CreateOfferArgs& args);
  fw::Result<fw::Json> set_remote_description(RemoteDescriptionArgs args);
  fw::Result<fw::Json> add_ice_candidate(IceCandidateArgs args);
  fw::Result<fw::Json> attach_mic(const MicArgs& args);
  fw::Result<fw::Json> set_processing(const ProcessingArgs& args);
  fw::Result<fw::Json> set_muted(const MutedArgs& args);
  fw::Result<fw::Json> set_output(const DeviceArgs& args);
  fw::Result<fw::Json> hold_far_end(const FarEndArgs& args);
  fw::Result<fw::Json> close(const LegIdArgs& args);
  // Closes every leg, and every leg still being built once it is (the
  // program ends, the session is cleared).
  void close_all();
  // The main page's documents below `document` are gone: their legs close,
  // and so does any leg of theirs still being built once it is. A leg opened
  // by a gone document is never handed to anyone.
  void end_documents_before(fw::DocumentNumber document);
  // Why a call command from the main page's document `document` is refused:
  // that document is gone. Nullopt for the document shown now.
  std::optional<std::string> refusal_for(fw::DocumentNumber document) const;

  std::size_t open_legs() const { return legs_.size(); }
  // Legs asked for whose pipeline is still being built (or waits for the
  // engine to start).
  std::size_t opening_legs() const { return building_.size() + waiting_; }
  const LegState* state_of(const std::string& leg_id) const;

  // Starts forwarding device changes to the page.
  void watch_devices();
  // Told when a leg's connection is up or has failed, a leg fails, or a leg
  // prepared while its ring rang lets the far end play (its call was taken).
  void on_call_settled(std::function<void()> settled) { settled_ = std::move(settled); }

 private:
  struct Leg {
    std::string call_id;
    fw::DocumentNumber document = 0;  // the main page's document that opened it
    LegState state;
    std::unique_ptr<LegMedia> media;
    AudioProcessing processing;  // what the page last asked for
    std::size_t remote_candidates = 0;  // the far end's, handed to the media
  };

  void build_leg(OpenLegArgs args, Answer answer, fw::DocumentNumber document);
  void leg_built(const std::string& leg_id, std::string call_id, fw::DocumentNumber document, AudioProcessing processing,
                 std::unique_ptr<LegMedia> media, const Answer& answer);
  void close_leg(Leg& leg);
  Leg* find(const std::string& leg_id);
  fw::Result<Leg*> usable(const std::string& leg_id, LegRequest request);
  void on_event(const std::string& leg_id, LegEvent event);
  fw::Json device_list();
  bool has_device(std::string_view kind, const std::string& id);

  std::shared_ptr<MediaEngine> engine_;
  Post post_;
  Emit emit_;
  std::function<void()> settled_;
  std::map<std::string, Leg> legs_;
  std::optional<std::string> output_device_;
  unsigned long next_id_ = 1;
  // The legs being built, with what their pipelines told meanwhile.
  std::map<std::string, std::vector<LegEvent>> building_;
  // Legs asked for while the engine still starts.
  std::size_t waiting_ = 0;
  // Bumped by close_all: a leg built for before then is closed at once.
  unsigned long generation_ = 0;
  // The main page's oldest document still there: legs of earlier ones close.
  fw::DocumentNumber first_live_document_ = 0;
  bool watching_ = false;
};

}  // namespace quillmere::calls
