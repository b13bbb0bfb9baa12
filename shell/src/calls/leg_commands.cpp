/*
 * Turns one command's JSON arguments into a typed struct, or into an error for the first check
 * that fails. The public readers are built from small helpers that each read one argument; every
 * helper's result is tested before its value is taken, and its error is passed on as it stands.
 * Nothing is kept between calls, so the readers can run in any order. The order of checks inside a
 * reader decides which error a call with several bad arguments gets.
 */
#include "calls/leg_commands.h"

#include <cctype>
#include <string>
#include <string_view>
#include <utility>

#include "fw/args.h"

namespace quillmere::calls {

namespace {

fw::Error bad(const fw::Invoke& call, std::string_view key, std::string_view reason) {
  return fw::Error{fw::invalid_args_text(call.command, key, reason)};
}

// Accepts bytes 0x21 to 0x7e, so spaces, control characters and any non-ASCII byte are refused.
// The limit counts bytes, and a text of exactly that length still passes.
bool printable_id(std::string_view text, std::size_t max) {
  if (text.empty() || text.size() > max) return false;
  for (unsigned char c : text) {
    if (c < 0x21 || c > 0x7e) return false;
  }
  return true;
}

fw::Result<std::string> read_id(const fw::Invoke& call, std::string_view key, std::size_t max) {
  auto value = fw::arg_string(call, key);
  if (!value) return fw::Error{value.error()};
  if (!printable_id(value.value(), max)) return bad(call, key, "expected a non-empty id of printable characters");
  return std::move(value).value();
}

fw::Result<std::string> read_leg(const fw::Invoke& call) { return read_id(call, "legId", 64); }

// "default" and "" name the system's default device, as in a browser.
fw::Result<std::optional<std::string>> read_device_id(const fw::Invoke& call) {
  // Two layers come back: a failed result is a bad argument, while a good result holding nullopt
  // means the default device. Callers have to test the outer one first.
  auto device = fw::arg_optional_string(call, "deviceId");
  if (!device) return fw::Error{device.error()};
  if (!device.value().has_value()) return std::optional<std::string>();
  std::string id = *device.value();
  if (id.empty() || id == "default") return std::optional<std::string>();
  if (!printable_id(id, 256)) return bad(call, "deviceId", "expected a device id of printable characters");
  return std::optional<std::string>(std::move(id));
}

fw::Result<std::vector<IceServer>> read_ice_servers(const fw::Invoke& call) {
  const fw::Json& args = call.args;
  std::vector<IceServer> servers;
  // A missing or null list is a call without ICE servers, not an error. The key is looked for
  // before it is indexed, because args is const and indexing cannot add it.
  if (!args.is_object() || !args.contains("iceServers") || args["iceServers"].is_null()) return servers;
  const fw::Json& list = args["iceServers"];
  if (!list.is_array()) return bad(call, "iceServers", "invalid type: " + fw::describe_json_type(list) + ", expected a sequence");
  if (list.size() > kMaxIceServers) return bad(call, "iceServers", "too many ICE servers");
  // Counts over the whole list, not per server: with two servers of nine urls each, the second
  // server's eighth url is the seventeenth and fails the call.
  std::size_t urls_seen = 0;
  const auto too_many_urls = [&] {
    return bad(call, "iceServers", "too many ICE server urls (" + std::to_string(kMaxIceUrls) + " at most over all servers)");
  };
  for (const fw::Json& entry : list) {
    if (!entry.is_object()) return bad(call, "iceServers", "each ICE server is a map");
    IceServer server;
    const auto urls = entry.find("urls");
    if (urls == entry.end()) return bad(call, "iceServers", "an ICE server without urls");
    // Both a single string and an array of strings are taken, and both go through the same count.
    // An empty array passes and leaves a server without urls.
    if (urls->is_string()) {
      if (++urls_seen > kMaxIceUrls) return too_many_urls();
      server.urls.push_back(urls->get<std::string>());
    } else if (urls->is_array()) {
      for (const fw::Json& url : *urls) {
        if (!url.is_string()) return bad(call, "iceServers", "ICE server urls are strings");
        if (++urls_seen > kMaxIceUrls) return too_many_urls();
        server.urls.push_back(url.get<std::string>());
      }
    } else {
      return bad(call, "iceServers", "ICE server urls are a string or a sequence of strings");
    }
    // Absent or null credentials stay empty strings and are no error here, since a STUN server
    // needs none. element_ice_servers() later leaves out TURN urls whose server lacks either one.
    for (const char* key : {"username", "credential"}) {
      const auto member = entry.find(key);
      if (member == entry.end() || member->is_null()) continue;
      if (!member->is_string()) return bad(call, "iceServers", std::string("ICE server ") + key + " is a string");
      (std::string_view(key) == "username" ? server.username : server.credential) = member->get<std::string>();
    }
    servers.push_back(std::move(server));
  }
  return servers;
}

fw::Result<AudioProcessing> read_switches(const fw::Invoke& call, const fw::Json& map) {
  if (!map.is_object()) {
    return bad(call, "processing", "invalid type: " + fw::describe_json_type(map) + ", expected a map");
  }
  AudioProcessing processing;
  // Pairs each key with the field it sets, so the loop below writes straight into the result. All
  // three keys are required, which means the struct's defaults never stand in for a switch the
  // page left out.
  const std::pair<const char*, bool*> switches[] = {{"noiseSuppression", &processing.noise_suppression},
                                                    {"echoCancellation", &processing.echo_cancellation},
                                                    {"autoGainControl", &processing.auto_gain}};
  for (const auto& [key, flag] : switches) {
    const auto member = map.find(key);
    if (member == map.end()) return bad(call, "processing", std::string("the processing has no ") + key);
    if (!member->is_boolean()) {
      return bad(call, "processing", std::string(key) + ": invalid type: " + fw::describe_json_type(*member) + ", expected a boolean");
    }
    *flag = member->get<bool>();
  }
  return processing;
}

// A missing or null "processing": the leg keeps what it has.
fw::Result<std::optional<AudioProcessing>> read_optional_processing(const fw::Invoke& call) {
  const fw::Json& args = call.args;
  if (!args.is_object() || !args.contains("processing") || args["processing"].is_null()) {
    return std::optional<AudioProcessing>();
  }
  auto processing = read_switches(call, args["processing"]);
  if (!processing) return fw::Error{processing.error()};
  return std::optional<AudioProcessing>(processing.value());
}

}  // namespace

// Returns the first problem found, or nullopt when the text passes. This checks the outer form
// only: the size, the line shape, control characters and the presence of an audio section, not
// whether the values make sense.
std::optional<std::string> sdp_problem(const std::string& sdp) {
  if (sdp.empty()) return std::string("the session description is empty");
  if (sdp.size() > kMaxSdpBytes) return std::string("the session description is too long");
  if (!sdp.starts_with("v=0")) return std::string("the session description does not start with v=0");
  bool audio = false;
  std::size_t at = 0;
  while (at < sdp.size()) {
    // In "v=0\r\nm=audio 9" the first newline is at 4, so the line is "v=0\r", loses its carriage
    // return, and the next line starts at 5. Without a final newline the end is the text's size,
    // and the step past it ends the loop.
    auto end = sdp.find('\n', at);
    if (end == std::string::npos) end = sdp.size();
    std::string_view line(sdp.data() + at, end - at);
    if (line.ends_with('\r')) line.remove_suffix(1);
    at = end + 1;
    if (line.empty()) continue;
    // The length is tested before line[1] is read, as a line of one character has no second one.
    if (line.size() < 2 || line[1] != '=' || std::islower(static_cast<unsigned char>(line[0])) == 0) {
      return std::string("the session description has a malformed line");
    }
    // Only one trailing carriage return was removed above, so any other one in the line is caught
    // here.
    for (unsigned char c : line) {
      if (c < 0x20 && c != '\t') return std::string("the session description has a control character");
    }
    // The space after the word keeps a longer media name that merely begins with "audio" from
    // counting.
    if (line.starts_with("m=audio ")) audio = true;
  }
  if (!audio) return std::string("the session description has no audio section");
  return std::nullopt;
}

fw::Result<OpenLegArgs> read_open_leg(const fw::Invoke& call) {
  auto call_id = read_id(call, "callId", 64);
  if (!call_id) return fw::Error{call_id.error()};
  auto servers = read_ice_servers(call);
  if (!servers) return fw::Error{servers.error()};
  auto processing = read_optional_processing(call);
  if (!processing) return fw::Error{processing.error()};
  // The processing stays optional, so whoever opens the leg can tell "not given" from a full set
  // of switches.
  return OpenLegArgs{std::move(call_id).value(), std::move(servers).value(), processing.value()};
}

fw::Result<CreateOfferArgs> read_create_offer(const fw::Invoke& call) {
  auto leg = read_leg(call);
  if (!leg) return fw::Error{leg.error()};
  auto mic = fw::arg_optional_bool(call, "mic");
  if (!mic) return fw::Error{mic.error()};
  auto device = read_device_id(call);
  if (!device) return fw::Error{device.error()};
  auto processing = read_optional_processing(call);
  if (!processing) return fw::Error{processing.error()};
  // A call that leaves "mic" out gets an offer with the microphone.
  return CreateOfferArgs{std::move(leg).value(), mic.value().value_or(true), std::move(device).value(), processing.value()};
}

fw::Result<RemoteDescriptionArgs> read_remote_description(const fw::Invoke& call) {
  auto leg = read_leg(call);
  if (!leg) return fw::Error{leg.error()};
  auto sdp = fw::arg_string(call, "sdp");
  if (!sdp) return fw::Error{sdp.error()};
  // Checked before "type" is read, so a bad description is reported even when the type is wrong
  // too.
  if (auto problem = sdp_problem(sdp.value())) return bad(call, "sdp", *problem);
  auto type = fw::arg_optional_string(call, "type");
  if (!type) return fw::Error{type.error()};
  // A missing type counts as "answer", the one value accepted.
  std::string kind = type.value().value_or("answer");
  if (kind != "answer") return bad(call, "type", "the call leg makes the offer and takes only an answer");
  return RemoteDescriptionArgs{std::move(leg).value(), std::move(sdp).value(), std::move(kind)};
}

fw::Result<IceCandidateArgs> read_ice_candidate(const fw::Invoke& call) {
  auto leg = read_leg(call);
  if (!leg) return fw::Error{leg.error()};
  auto text = fw::arg_string(call, "candidate");
  if (!text) return fw::Error{text.error()};
  // The size is tested before parsing, so the parser never sees more than kMaxCandidateBytes.
  if (text.value().size() > kMaxCandidateBytes) return bad(call, "candidate", "the candidate is too long");
  // The candidate's JSON form as text: {candidate, sdpMid, sdpMLineIndex}.
  const fw::Json parsed = fw::Json::parse(text.value(), nullptr, false);
  // The parse above is told not to throw, so malformed text arrives here as a discarded value.
  if (parsed.is_discarded() || !parsed.is_object()) return bad(call, "candidate", "the candidate is not a JSON object");
  const auto line = parsed.find("candidate");
  if (line == parsed.end() || !line->is_string()) return bad(call, "candidate", "the candidate has no candidate line");
  IceCandidateArgs args{std::move(leg).value(), line->get<std::string>(), 0};
  // An empty line skips these checks, because it is how the far end says it has no more
  // candidates.
  if (!args.candidate.empty()) {
    if (!args.candidate.starts_with("candidate:")) return bad(call, "candidate", "the candidate line does not start with candidate:");
    for (unsigned char c : args.candidate) {
      if (c < 0x20) return bad(call, "candidate", "the candidate line has a control character");
    }
  }
  const auto index = parsed.find("sdpMLineIndex");
  if (index != parsed.end() && !index->is_null()) {
    // The type test comes first, so -1, 1.5 and "1" are refused before get() runs. 63 passes and
    // 64 does not, which also means the narrowing to unsigned below loses nothing. A missing or
    // null index leaves 0.
    if (!index->is_number_unsigned() || index->get<std::uint64_t>() > 63) {
      return bad(call, "candidate", "sdpMLineIndex is a small unsigned integer");
    }
    args.mline_index = index->get<unsigned>();
  }
  return args;
}

fw::Result<DeviceArgs> read_device(const fw::Invoke& call) {
  auto leg = read_leg(call);
  if (!leg) return fw::Error{leg.error()};
  auto device = read_device_id(call);
  if (!device) return fw::Error{device.error()};
  return DeviceArgs{std::move(leg).value(), std::move(device).value()};
}

fw::Result<MicArgs> read_mic(const fw::Invoke& call) {
  auto leg = read_leg(call);
  if (!leg) return fw::Error{leg.error()};
  auto device = read_device_id(call);
  if (!device) return fw::Error{device.error()};
  auto processing = read_optional_processing(call);
  if (!processing) return fw::Error{processing.error()};
  return MicArgs{std::move(leg).value(), std::move(device).value(), processing.value()};
}

fw::Result<ProcessingArgs> read_processing(const fw::Invoke& call) {
  auto leg = read_leg(call);
  if (!leg) return fw::Error{leg.error()};
  const fw::Json& args = call.args;
  // Here the switches are the point of the command, so a missing key is an error, unlike in
  // read_optional_processing(). A null gets past this test and is refused by read_switches() as
  // not being a map.
  if (!args.is_object() || !args.contains("processing")) {
    return bad(call, "processing", fw::missing_key_reason(call.command, "processing"));
  }
  auto processing = read_switches(call, args["processing"]);
  if (!processing) return fw::Error{processing.error()};
  return ProcessingArgs{std::move(leg).value(), processing.value()};
}

fw::Result<MutedArgs> read_muted(const fw::Invoke& call) {
  auto leg = read_leg(call);
  if (!leg) return fw::Error{leg.error()};
  // Required, unlike "mic" in read_create_offer(): no default is filled in when it is missing.
  auto muted = fw::arg_bool(call, "muted");
  if (!muted) return fw::Error{muted.error()};
  return MutedArgs{std::move(leg).value(), muted.value()};
}

fw::Result<FarEndArgs> read_far_end(const fw::Invoke& call) {
  auto leg = read_leg(call);
  if (!leg) return fw::Error{leg.error()};
  // Read with the same required form as "muted", so the page has to state whether it holds or
  // releases.
  auto held = fw::arg_bool(call, "held");
  if (!held) return fw::Error{held.error()};
  return FarEndArgs{std::move(leg).value(), held.value()};
}

// For commands that need nothing but the leg; the id gets the same 64-byte check as in the other
// readers.
fw::Result<LegIdArgs> read_leg_id(const fw::Invoke& call) {
  auto leg = read_leg(call);
  if (!leg) return fw::Error{leg.error()};
  return LegIdArgs{std::move(leg).value()};
}

}  // namespace quillmere::calls
