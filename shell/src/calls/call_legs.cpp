/*
 * Keeps the open call legs and carries the page's commands to their media and the media's events
 * back to the page. A leg is opened in stages: open() waits for the engine, build_leg asks it for
 * the media, and leg_built enters it in the table and answers with its id. Commands look the leg
 * up through usable(), which asks its LegState first, and mostly answer null at once; the outcome
 * follows as an event through on_event. The tables have no lock: engine callbacks go through post_
 * and touch them only in the posted task. Page reloads and close_all end legs at any stage.
 */
#include "calls/call_legs.h"

#include <utility>

#include "log.h"

namespace quillmere::calls {

namespace {

const char* kLogTarget = "quillmere_lib::calls";

std::string no_leg_text(const std::string& leg_id) { return "no open call leg " + leg_id; }

// The switches for the log, e.g. "noise suppression on, echo cancellation off, auto gain on".
std::string processing_text(const AudioProcessing& p) {
  auto on = [](bool flag) { return flag ? "on" : "off"; };
  return std::string("noise suppression ") + on(p.noise_suppression) + ", echo cancellation " + on(p.echo_cancellation) +
         ", auto gain " + on(p.auto_gain);
}

// These names are what pages receive in the "event" member, so changing one changes what they must
// listen for.
const char* event_name(LegEventKind kind) {
  switch (kind) {
    case LegEventKind::OfferReady: return "offer";
    case LegEventKind::OfferFailed: return "offer-failed";
    case LegEventKind::AnswerApplied: return "answer-applied";
    case LegEventKind::AnswerFailed: return "answer-failed";
    case LegEventKind::LocalCandidate: return "ice-candidate";
    case LegEventKind::ConnectionState: return "connection-state";
    case LegEventKind::RemoteAudio: return "remote-audio";
    case LegEventKind::MicAttached: return "mic";
    case LegEventKind::MicLevel: return "mic-level";
    case LegEventKind::Error: return "error";
  }
  return "unknown";
}

}  // namespace

CallLegs::CallLegs(std::shared_ptr<MediaEngine> engine, Post post, Emit emit)
    : engine_(std::move(engine)), post_(std::move(post)), emit_(std::move(emit)) {}

fw::Result<fw::Json> CallLegs::support() {
  const MediaSupport support = engine_->support();
  return fw::Json{{"available", support.available}, {"missing", support.missing}};
}

// The callbacks hold this object weakly and keep their own copy of post_, so the answer is still
// given, as an error, when the legs have gone before the engine is up.
void CallLegs::support_when_started(Answer answer) {
  std::weak_ptr<CallLegs> weak = weak_from_this();
  engine_->when_started([weak, post = post_, answer = std::move(answer)] {
    post([weak, answer] {
      auto self = weak.lock();
      if (!self) return answer(fw::err("the calls have ended"));
      answer(self->support());
    });
  });
}

fw::Json CallLegs::device_list() {
  fw::Json list = fw::Json::array();
  for (const AudioDevice& device : engine_->devices()) {
    list.push_back({{"deviceId", device.id}, {"label", device.label}, {"kind", device.kind}, {"isDefault", device.is_default}});
  }
  return list;
}

fw::Result<fw::Json> CallLegs::devices() { return device_list(); }

void CallLegs::watch_devices() {
  // Registers with the engine once; a second call would otherwise make every change reach the
  // pages twice.
  if (watching_) return;
  watching_ = true;
  std::weak_ptr<CallLegs> weak = weak_from_this();
  engine_->on_devices_changed([weak, post = post_] {
    post([weak] {
      // The list is read when the task runs, not when the change was noticed, so the pages get the
      // devices present by then.
      if (auto self = weak.lock()) self->emit_(kDevicesEvent, fw::Json{{"devices", self->device_list()}});
    });
  });
}

// The pointer is good until the leg is erased from legs_; keep the id, not the pointer, across a
// posted task.
CallLegs::Leg* CallLegs::find(const std::string& leg_id) {
  auto it = legs_.find(leg_id);
  return it == legs_.end() ? nullptr : &it->second;
}

const LegState* CallLegs::state_of(const std::string& leg_id) const {
  auto it = legs_.find(leg_id);
  return it == legs_.end() ? nullptr : &it->second.state;
}

// More than a lookup: begin() enters the request in the leg's state or gives the reason for
// refusing it. A caller that gives up afterwards may have to take the request back, as
// create_offer does with offer_failed.
fw::Result<CallLegs::Leg*> CallLegs::usable(const std::string& leg_id, LegRequest request) {
  Leg* leg = find(leg_id);
  if (!leg) return fw::err(no_leg_text(leg_id));
  if (auto refusal = leg->state.begin(request)) return fw::err(*refusal);
  return leg;
}

// Asks the engine for its current list each time, so a device unplugged since the page last looked
// is not found.
bool CallLegs::has_device(std::string_view kind, const std::string& id) {
  for (const AudioDevice& device : engine_->devices()) {
    if (device.kind == kind && device.id == id) return true;
  }
  return false;
}

void CallLegs::open(OpenLegArgs args, Answer answer, fw::DocumentNumber document) {
  if (auto refusal = refusal_for(document)) return answer(fw::err(*refusal));
  // Legs still on their way count too; otherwise a burst of opens would pass the limit before the
  // first of them reached legs_.
  if (legs_.size() + opening_legs() >= kMaxCallLegs) {
    logger(kLogTarget)->warn("call leg for call {} refused: {} legs are open or being built", args.call_id, kMaxCallLegs);
    return answer(fw::err("too many call legs: " + std::to_string(kMaxCallLegs) +
                          " are open or being built, close one before opening another"));
  }
  // The engine may still be starting: the leg is built once it has, and the
  // main thread goes on meanwhile.
  ++waiting_;
  std::weak_ptr<CallLegs> weak = weak_from_this();
  engine_->when_started([weak, post = post_, args = std::move(args), answer = std::move(answer), document]() mutable {
    post([weak, args = std::move(args), answer = std::move(answer), document]() mutable {
      auto self = weak.lock();
      if (!self) return answer(fw::err("the calls have ended"));
      // Given back before the refusal below, so a page that has gone does not keep a place taken.
      // From here the leg counts through building_ once build_leg enters it.
      --self->waiting_;
      // Asked again because the page may have been replaced while the engine was starting.
      if (auto refusal = self->refusal_for(document)) return answer(fw::err(*refusal));
      self->build_leg(std::move(args), std::move(answer), document);
    });
  });
}

void CallLegs::build_leg(OpenLegArgs args, Answer answer, fw::DocumentNumber document) {
  const MediaSupport support = engine_->support();
  if (!support.available) return answer(fw::err("calls are not available: media elements missing"));
  int skipped = 0;
  const ElementIceServers servers = element_ice_servers(args.ice_servers, &skipped);
  // The number only goes up, so a late event from a closed leg cannot land on a newer one.
  const std::string leg_id = "leg-" + std::to_string(next_id_++);
  std::weak_ptr<CallLegs> weak = weak_from_this();
  // Events carry the leg's id rather than a pointer, as the leg may not be in the table yet, or no
  // longer, when the posted task runs.
  auto sink = [weak, post = post_, leg_id](LegEvent event) {
    post([weak, leg_id, event = std::move(event)]() mutable {
      if (auto self = weak.lock()) self->on_event(leg_id, std::move(event));
    });
  };
  // A speaker chosen in an earlier call and unplugged since would leave this
  // call without playback: the new leg plays on the default one instead.
  if (output_device_ && !has_device("audiooutput", *output_device_)) {
    logger(kLogTarget)->info("the chosen speaker is gone: the call leg plays on the default one");
    // The choice is dropped for later legs as well, until set_output names a speaker again.
    output_device_.reset();
  }
  // The leg is built with the page's processing: its first offer finds the
  // microphone's processing as the page wants it, with nothing to switch.
  const AudioProcessing processing = args.processing.value_or(AudioProcessing{});
  logger(kLogTarget)->info("call leg {} building for call {} (stun {}, turn {}, ICE servers left out {}; {})", leg_id,
                           args.call_id, servers.stun ? 1 : 0, servers.turn.size(), skipped, processing_text(processing));
  // Entered before the engine is asked, because events may come before the media does: on_event
  // stores them here, and without the entry it would drop them.
  building_.emplace(leg_id, std::vector<LegEvent>{});
  // The generation and document are taken by value now, so the completion can tell whether
  // close_all or a new page came in between.
  engine_->open_leg(servers, output_device_, processing, std::move(sink),
                    [weak, post = post_, leg_id, call_id = std::move(args.call_id), processing, generation = generation_,
                     document, answer = std::move(answer)](std::unique_ptr<LegMedia> media) mutable {
                      // The shared pointer around the unique one keeps the posted lambda copyable,
                      // which capturing the unique_ptr itself would not.
                      auto built = std::make_shared<std::unique_ptr<LegMedia>>(std::move(media));
                      post([weak, leg_id, call_id = std::move(call_id), processing, generation, document, answer,
                            built]() mutable {
                        auto self = weak.lock();
                        // Legs closed by close_all, a page that has gone, or this object
                        // destroyed: the media has not entered legs_, so it has to be closed here.
                        // It is null when the build failed.
                        if (!self || self->generation_ != generation || self->refusal_for(document)) {
                          if (*built) (*built)->close();
                          if (self) {
                            self->building_.erase(leg_id);
                            logger(kLogTarget)->info("call leg {} closed as it was built: its page has gone", leg_id);
                          }
                          return answer(fw::err("the call leg was closed while it was built"));
                        }
                        self->leg_built(leg_id, std::move(call_id), document, processing, std::move(*built), answer);
                      });
                    });
}

void CallLegs::leg_built(const std::string& leg_id, std::string call_id, fw::DocumentNumber document, AudioProcessing processing,
                         std::unique_ptr<LegMedia> media, const Answer& answer) {
  std::vector<LegEvent> early;
  // Taken out before the media is checked, so a failed build gives up its place too. A candidate
  // found during the build waits in this list, and is sent once the leg is in the table and the
  // page has its id.
  if (auto it = building_.find(leg_id); it != building_.end()) {
    early = std::move(it->second);
    building_.erase(it);
  }
  if (!media) return answer(fw::err("the call leg could not be built"));
  legs_.emplace(leg_id, Leg{std::move(call_id), document, LegState{}, std::move(media), processing});
  logger(kLogTarget)->info("call leg {} opened", leg_id);
  answer(fw::Json{{"legId", leg_id}});
  // What the pipeline told while it was built follows its id, as it would
  // have had the leg been built while the page waited.
  for (LegEvent& event : early) on_event(leg_id, std::move(event));
}

// Null means only that the work has begun; the offer comes later as "offer" or "offer-failed".
fw::Result<fw::Json> CallLegs::create_offer(const CreateOfferArgs& args) {
  auto leg = usable(args.leg_id, LegRequest::CreateOffer);
  if (!leg) return fw::err(leg.error());
  // The device matters only when a microphone is wanted. The request was already entered by
  // usable(), so it is marked failed before returning, or the leg would go on waiting for this
  // offer.
  if (args.mic && args.device_id && !has_device("audioinput", *args.device_id)) {
    (void)leg.value()->state.offer_failed();
    return fw::err("no microphone " + *args.device_id);
  }
  Leg& open_leg = *leg.value();
  // Kept on the leg, so later commands that leave the processing out go on with this one.
  if (args.processing) open_leg.processing = *args.processing;
  open_leg.media->create_offer(args.mic, args.device_id, open_leg.processing);
  logger(kLogTarget)->info("call leg {} creating an offer ({}; {})", args.leg_id, args.mic ? "with microphone" : "without microphone",
                           processing_text(open_leg.processing));
  return fw::Json(nullptr);
}

fw::Result<fw::Json> CallLegs::set_remote_description(RemoteDescriptionArgs args) {
  auto leg = usable(args.leg_id, LegRequest::SetRemoteDescription);
  if (!leg) return fw::err(leg.error());
  // Logged first, since the description is moved away on the next line.
  logger(kLogTarget)->info("call leg {} applying the remote {} ({} bytes)", args.leg_id, args.type, args.sdp.size());
  leg.value()->media->set_remote_answer(std::move(args.sdp));
  return fw::Json(nullptr);
}

fw::Result<fw::Json> CallLegs::add_ice_candidate(IceCandidateArgs args) {
  auto leg = usable(args.leg_id, LegRequest::AddIceCandidate);
  if (!leg) return fw::err(leg.error());
  // The end marker is accepted without reaching the media or using up the candidate limit.
  if (args.candidate.empty()) return fw::Json(nullptr);  // end of the far end's candidates
  Leg& open_leg = *leg.value();
  // Counts every candidate taken over the leg's life, and bounds how many a page can pile onto one
  // leg. The one that would exceed the limit is refused and not counted.
  if (open_leg.remote_candidates >= kMaxRemoteCandidates) {
    return fw::err("too many remote candidates: the call leg takes " + std::to_string(kMaxRemoteCandidates) + " at most");
  }
  ++open_leg.remote_candidates;
  logger(kLogTarget)->debug("call leg {} remote candidate ({} bytes)", args.leg_id, args.candidate.size());
  open_leg.media->add_remote_candidate(args.mline_index, std::move(args.candidate));
  return fw::Json(nullptr);
}

fw::Result<fw::Json> CallLegs::attach_mic(const MicArgs& args) {
  auto leg = usable(args.leg_id, LegRequest::AttachMic);
  if (!leg) return fw::err(leg.error());
  if (args.device_id && !has_device("audioinput", *args.device_id)) return fw::err("no microphone " + *args.device_id);
  Leg& open_leg = *leg.value();
  // Without a processing of its own the command uses the leg's last one; without a device id the
  // default microphone is taken.
  if (args.processing) open_leg.processing = *args.processing;
  open_leg.media->attach_mic(args.device_id, open_leg.processing);
  logger(kLogTarget)->info("call leg {} taking the {} microphone ({})", args.leg_id, args.device_id ? "chosen" : "default",
                           processing_text(open_leg.processing));
  return fw::Json(nullptr);
}

fw::Result<fw::Json> CallLegs::set_processing(const ProcessingArgs& args) {
  auto leg = usable(args.leg_id, LegRequest::SetProcessing);
  if (!leg) return fw::err(leg.error());
  Leg& open_leg = *leg.value();
  // Unchanged switches stop here, so the media is not asked to set them again.
  if (open_leg.processing == args.processing) return fw::Json(nullptr);
  open_leg.processing = args.processing;
  open_leg.media->set_processing(args.processing);
  logger(kLogTarget)->info("call leg {} microphone processing: {}", args.leg_id, processing_text(args.processing));
  return fw::Json(nullptr);
}

fw::Result<fw::Json> CallLegs::set_muted(const MutedArgs& args) {
  auto leg = usable(args.leg_id, LegRequest::SetMuted);
  if (!leg) return fw::err(leg.error());
  // Both are told: the state for later decisions about the leg, the media for the sound itself.
  leg.value()->state.set_muted(args.muted);
  leg.value()->media->set_muted(args.muted);
  logger(kLogTarget)->info("call leg {} {}", args.leg_id, args.muted ? "muted" : "unmuted");
  return fw::Json(nullptr);
}

fw::Result<fw::Json> CallLegs::set_output(const DeviceArgs& args) {
  auto leg = usable(args.leg_id, LegRequest::SetOutput);
  if (!leg) return fw::err(leg.error());
  if (args.device_id && !has_device("audiooutput", *args.device_id)) return fw::err("no speaker " + *args.device_id);
  // Remembered beyond this leg, as build_leg gives it to the next one. A command without a device
  // id clears it, so later legs use the default speaker again.
  output_device_ = args.device_id;
  leg.value()->media->set_output(args.device_id);
  logger(kLogTarget)->info("call leg {} playing on the {} speaker", args.leg_id, args.device_id ? "chosen" : "default");
  return fw::Json(nullptr);
}

fw::Result<fw::Json> CallLegs::hold_far_end(const FarEndArgs& args) {
  auto leg = usable(args.leg_id, LegRequest::HoldFarEnd);
  if (!leg) return fw::err(leg.error());
  leg.value()->media->hold_far_end(args.held);
  logger(kLogTarget)->info("call leg {} {} the far end", args.leg_id, args.held ? "holding back" : "playing");
  // Letting the far end be heard means a prepared leg has been taken, which settles the call
  // without waiting for a connection event.
  if (!args.held && settled_) settled_();
  return fw::Json(nullptr);
}

fw::Result<fw::Json> CallLegs::close(const LegIdArgs& args) {
  auto leg = usable(args.leg_id, LegRequest::Close);
  if (!leg) return fw::err(leg.error());
  // The media is closed before the erase destroys it; `leg` points to nothing after that.
  leg.value()->media->close();
  legs_.erase(args.leg_id);
  logger(kLogTarget)->info("call leg {} closed", args.leg_id);
  return fw::Json(nullptr);
}

// Closes without erasing, because both callers are walking legs_ and remove the entries
// themselves.
void CallLegs::close_leg(Leg& leg) {
  (void)leg.state.begin(LegRequest::Close);
  leg.media->close();
}

void CallLegs::close_all() {
  // Makes builds already asked for stale: one begun under generation 3 finds 4 when its media
  // comes, closes it and answers with an error. Clearing building_ also discards their stored
  // events.
  ++generation_;
  building_.clear();
  for (auto& [id, leg] : legs_) close_leg(leg);
  legs_.clear();
}

void CallLegs::end_documents_before(fw::DocumentNumber document) {
  // The boundary only moves forward. With 5 given, legs of document 4 are closed and those of 5
  // stay; a later call with 4 changes nothing.
  if (document <= first_live_document_) return;
  first_live_document_ = document;
  // Their legs still being built close as they come (build_leg).
  for (auto it = legs_.begin(); it != legs_.end();) {
    if (it->second.document >= document) {
      ++it;
      continue;
    }
    close_leg(it->second);
    logger(kLogTarget)->info("call leg {} closed: its page has gone", it->first);
    // erase() returns the next entry, so this branch must not advance again. The id is logged
    // before it is destroyed.
    it = legs_.erase(it);
  }
}

std::optional<std::string> CallLegs::refusal_for(fw::DocumentNumber document) const {
  if (document >= first_live_document_) return std::nullopt;
  return "the page that sent this call command has gone";
}

// Updates the leg's state from the event, builds the payload for the page and sends it if the
// state agrees. Events for a leg being built are stored in arrival order for leg_built to replay.
void CallLegs::on_event(const std::string& leg_id, LegEvent event) {
  Leg* leg = find(leg_id);
  if (!leg) {
    if (auto building = building_.find(leg_id); building != building_.end()) building->second.push_back(std::move(event));
    // Else a leg closed since: its late events go nowhere.
    return;
  }
  LegState& state = leg->state;
  fw::Json payload{{"legId", leg_id}, {"event", event_name(event.kind)}};
  // Cleared when the state rejects the event, for instance one that no longer fits the leg's
  // stage; the page then hears nothing.
  bool tell = true;
  auto log = logger(kLogTarget);
  switch (event.kind) {
    case LegEventKind::OfferReady:
      tell = state.offer_ready();
      // The size is read here because the next line moves the text away.
      log->info("call leg {} offer ready ({} bytes)", leg_id, event.text.size());
      payload["sdp"] = std::move(event.text);
      break;
    case LegEventKind::OfferFailed:
      tell = state.offer_failed();
      log->warn("call leg {} offer failed", leg_id);
      payload["detail"] = std::move(event.text);
      break;
    case LegEventKind::AnswerApplied:
      tell = state.answer_applied();
      log->info("call leg {} remote answer applied", leg_id);
      break;
    case LegEventKind::AnswerFailed:
      tell = state.answer_failed();
      log->warn("call leg {} remote answer refused", leg_id);
      payload["detail"] = std::move(event.text);
      break;
    case LegEventKind::LocalCandidate: {
      log->debug("call leg {} local candidate ({} bytes)", leg_id, event.text.size());
      // Built with the member names of a browser's ICE candidate and sent as JSON text inside the
      // payload, so the page has to parse it. An empty mid becomes null.
      fw::Json candidate{{"candidate", std::move(event.text)}, {"sdpMLineIndex", event.mline}};
      candidate["sdpMid"] = event.mid.empty() ? fw::Json(nullptr) : fw::Json(event.mid);
      payload["candidate"] = candidate.dump();
      break;
    }
    case LegEventKind::ConnectionState:
      tell = state.connection_changed(event.text);
      if (tell) log->info("call leg {} connection {}", leg_id, event.text);
      payload["state"] = std::move(event.text);
      break;
    case LegEventKind::RemoteAudio:
      tell = state.remote_audio(event.flag);
      if (tell) log->info("call leg {} remote audio {}", leg_id, event.flag ? "flowing" : "stalled");
      payload["playing"] = event.flag;
      break;
    case LegEventKind::MicAttached:
      tell = state.mic_on(event.flag);
      payload["attached"] = event.flag;
      break;
    case LegEventKind::MicLevel:
      // Ten a second at most, so not logged; a level measured just before
      // the microphone went away is no level of a microphone.
      tell = state.mic_attached() && state.stage() != LegStage::Closed;
      payload["level"] = event.level;
      break;
    case LegEventKind::Error:
      log->warn("call leg {} error {}", leg_id, event.code);
      payload["code"] = std::move(event.code);
      payload["detail"] = std::move(event.text);
      break;
  }
  if (tell) emit_(kLegEvent, payload);
  // Reads the state from the payload, as event.text has been moved there. This does not depend on
  // `tell`, so a repeated "connected" settles again; releasing a window that is not held does
  // nothing. The page's event is sent first.
  const bool settled = event.kind == LegEventKind::Error ||
                       (event.kind == LegEventKind::ConnectionState &&
                        (payload["state"] == "connected" || payload["state"] == "failed"));
  if (settled && settled_) settled_();
}

}  // namespace quillmere::calls
