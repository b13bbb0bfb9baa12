#include "commands/calls.h"

#include <string_view>
#include <utility>

#include "calls/leg_commands.h"
#include "fw/bridge.h"

namespace quillmere::commands {

namespace {

using calls::CallLegs;

template <class Read, class Run>
fw::InvokeReply with(const fw::Invoke& call, Read read, Run run) {
  auto args = read(call);
  if (!args) return fw::err(args.error());
  return run(std::move(args).value());
}

struct Entry {
  std::string_view name;
  fw::InvokeReply (*run)(CallLegs&, const fw::Invoke&);
};

// The answer goes when `answer` gives it; the page waits for that, and the
// main thread does not.
CallLegs::Answer later(const fw::Invoke& call) {
  return [reply = fw::answer_later(call)](fw::Result<fw::Json> answer) { reply.send(std::move(answer)); };
}

// What a command that answers later returns: nothing the page sees.
fw::InvokeReply answered_later() { return fw::Json(nullptr); }

constexpr Entry kCommands[] = {
    // While the media engine still starts, the answer waits for it.
    {"call_support",
     [](CallLegs& legs, const fw::Invoke& call) {
       legs.support_when_started(later(call));
       return answered_later();
     }},
    {"call_devices", [](CallLegs& legs, const fw::Invoke&) { return legs.devices(); }},
    // The leg's id once its pipeline is built on the media thread.
    {"call_leg_open",
     [](CallLegs& legs, const fw::Invoke& call) {
       return with(call, calls::read_open_leg, [&](calls::OpenLegArgs a) {
         legs.open(std::move(a), later(call), call.document);
         return answered_later();
       });
     }},
    {"call_leg_create_offer",
     [](CallLegs& legs, const fw::Invoke& call) {
       return with(call, calls::read_create_offer, [&](const calls::CreateOfferArgs& a) { return legs.create_offer(a); });
     }},
    {"call_leg_set_remote_description",
     [](CallLegs& legs, const fw::Invoke& call) {
       return with(call, calls::read_remote_description,
                   [&](calls::RemoteDescriptionArgs a) { return legs.set_remote_description(std::move(a)); });
     }},
    {"call_leg_add_ice_candidate",
     [](CallLegs& legs, const fw::Invoke& call) {
       return with(call, calls::read_ice_candidate,
                   [&](calls::IceCandidateArgs a) { return legs.add_ice_candidate(std::move(a)); });
     }},
    {"call_leg_attach_mic",
     [](CallLegs& legs, const fw::Invoke& call) {
       return with(call, calls::read_mic, [&](const calls::MicArgs& a) { return legs.attach_mic(a); });
     }},
    {"call_leg_set_processing",
     [](CallLegs& legs, const fw::Invoke& call) {
       return with(call, calls::read_processing, [&](const calls::ProcessingArgs& a) { return legs.set_processing(a); });
     }},
    {"call_leg_set_muted",
     [](CallLegs& legs, const fw::Invoke& call) {
       return with(call, calls::read_muted, [&](const calls::MutedArgs& a) { return legs.set_muted(a); });
     }},
    {"call_leg_set_output",
     [](CallLegs& legs, const fw::Invoke& call) {
       return with(call, calls::read_device, [&](const calls::DeviceArgs& a) { return legs.set_output(a); });
     }},
    {"call_leg_hold_far_end",
     [](CallLegs& legs, const fw::Invoke& call) {
       return with(call, calls::read_far_end, [&](const calls::FarEndArgs& a) { return legs.hold_far_end(a); });
     }},
    {"call_leg_close",
     [](CallLegs& legs, const fw::Invoke& call) {
       return with(call, calls::read_leg_id, [&](const calls::LegIdArgs& a) { return legs.close(a); });
     }},
};

}  // namespace

bool is_call_command(std::string_view name) {
  for (const Entry& entry : kCommands) {
    if (entry.name == name) return true;
  }
  return false;
}

std::optional<fw::InvokeReply> call_command(CallLegs& legs, const fw::Invoke& call) {
  for (const Entry& entry : kCommands) {
    if (entry.name != call.command) continue;
    if (call.window_label != "main") return fw::InvokeReply(fw::err(fw::not_allowed_text(call.command)));
    // A command sent just before its page went arrives after it: the legs it
    // names are closed, and it opens none.
    if (auto refusal = legs.refusal_for(call.document)) return fw::InvokeReply(fw::err(*refusal));
    return entry.run(legs, call);
  }
  return std::nullopt;
}

}  // namespace quillmere::commands
