// The ring frames the shell's listener reads from and writes to the service's
// real-time socket, the ring object handed to pages, and the answer of the
// per-ring status call, with the exact rules by which they are decoded and
// encoded.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "fw/json.h"
#include "fw/result.h"

namespace quillmere {

// One ring offered to this desktop. `ring_id` and `external_url` are always
// set on a decoded ring; the caller fields are empty when the service left
// them out. `external_url` is the base URL of the call node owning the ring.
struct IncomingRing {
  std::string ring_id, caller_name, caller_number, external_url;
  bool operator==(const IncomingRing&) const = default;
};

// One reason of a refused authentication; each field empty when absent.
struct ServerError {
  std::string code, detail;
  bool operator==(const ServerError&) const = default;
};

// A frame from the service, told apart by its "type".
struct ServerFrame {
  // "authenticate": the reply to our first frame. `success` false and no
  // errors when the service sent neither.
  struct Authenticate {
    bool success = false;
    std::vector<ServerError> errors;
    bool operator==(const Authenticate&) const = default;
  };
  // "ring_canceled": the ring is withdrawn.
  struct RingCanceled {
    std::string ring_id;
    bool operator==(const RingCanceled&) const = default;
  };
  // Any other "type": accepted, carries nothing.
  struct Other {
    bool operator==(const Other&) const = default;
  };

  std::variant<Authenticate, IncomingRing, RingCanceled, Other> value;
  bool operator==(const ServerFrame&) const = default;
};

// A frame the shell sends.
struct ClientFrame {
  // The first frame of a listener session.
  struct Authenticate {
    std::string token;
  };
  // The user declined the ring.
  struct RejectRing {
    std::string ring_id;
  };

  std::variant<Authenticate, RejectRing> value;
};

// The answer of the ring-status call: {"data": {"ring_status": ...}}.
// "active": the ring still rings; "ended": it is over; other text: neither.
struct AckData {
  std::string ring_status;
  bool operator==(const AckData&) const = default;
};
struct AckBody {
  AckData data;
  bool operator==(const AckBody&) const = default;
};

// Decodes one received text frame, or describes the first problem found.
fw::Result<ServerFrame> decode_server_frame(std::string_view text);

// The exact text to send: compact JSON, "type" first, then the payload member.
std::string encode_client_frame(const ClientFrame& frame);

// Decodes the body of the ring-status answer, or describes the first problem.
fw::Result<AckBody> read_ack_body(std::string_view bytes);

// The ring as compact JSON text, always with the four members in the order
// ring_id, caller_name, caller_number, external_url.
std::string encode_incoming_ring(const IncomingRing& ring);

// The ring as the JSON object pages receive (command replies, event payloads):
// the same four members in the same order, which the bridge keeps when it
// writes the object (compact, texts as UTF-8), so the page reads exactly
// the text encode_incoming_ring writes. JSON null where there is no ring.
fw::Json to_json(const IncomingRing& ring);
fw::Json to_json(const std::optional<IncomingRing>& ring);

}  // namespace quillmere
