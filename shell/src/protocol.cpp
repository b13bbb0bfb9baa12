/*
 * Turns the service's JSON text into typed frames and the ring-status answer, and writes the
 * shell's own frames and the ring object as JSON. Incoming text is parsed once into a tree,
 * checked to be an object, and then handed to a reader chosen by "type", which copies the members
 * it needs out of the tree. The first problem a reader meets ends the decoding, and its
 * description travels up as the error result. Nothing is kept between calls, so the functions can
 * be used in any order.
 */
#include "protocol.h"

#include <utility>

#include "strict_json.h"

namespace quillmere {

namespace {

namespace sj = strict_json;

// Deep enough for the error list of an authenticate reply (frame, list, error
// object) and for the status answer's "data"; everything deeper is skipped.
constexpr int kCaptureDepth = 3;

// Without ring_id or external_url the whole frame is refused, because a watch cannot build its
// status URL from less. The caller fields are for display and may be missing.
fw::Result<IncomingRing> read_ring(const sj::Value& frame) {
  auto ring_id = sj::required_text(frame, "ring_id");
  if (!ring_id) return fw::err(ring_id.error());
  auto caller_name = sj::optional_text(frame, "caller_name");
  if (!caller_name) return fw::err(caller_name.error());
  auto caller_number = sj::optional_text(frame, "caller_number");
  if (!caller_number) return fw::err(caller_number.error());
  auto external_url = sj::required_text(frame, "external_url");
  if (!external_url) return fw::err(external_url.error());
  // The four strings are filled by position, so their order here must match the declaration of
  // IncomingRing; a swapped pair would still compile.
  return IncomingRing{std::move(ring_id).value(), std::move(caller_name).value(), std::move(caller_number).value(),
                      std::move(external_url).value()};
}

fw::Result<ServerError> read_error(const sj::Value& item) {
  // expect_object sees just the item and not the member it came from, so the name is put in front
  // here.
  if (auto is_object = sj::expect_object(item); !is_object) return fw::err("member `errors`: " + is_object.error());
  auto code = sj::optional_text(item, "code");
  if (!code) return fw::err(code.error());
  auto detail = sj::optional_text(item, "detail");
  if (!detail) return fw::err(detail.error());
  return ServerError{std::move(code).value(), std::move(detail).value()};
}

fw::Result<ServerFrame::Authenticate> read_authenticate(const sj::Value& frame) {
  ServerFrame::Authenticate reply;
  auto success = sj::optional_bool(frame, "success");
  if (!success) return fw::err(success.error());
  reply.success = success.value();

  auto errors = sj::member(frame, "errors");
  if (!errors) return fw::err(errors.error());
  // A null pointer skips the loop and leaves `errors` empty, which is not a failure.
  if (const sj::Value* list = errors.value()) {
    if (list->kind != sj::Kind::array) return sj::wrong_type("errors", *list, "a list");
    for (const sj::Value& item : list->items) {
      auto error = read_error(item);
      // One malformed item fails the whole reply; the errors read before it are discarded with it.
      if (!error) return fw::err(error.error());
      reply.errors.push_back(std::move(error).value());
    }
  }
  return reply;
}

fw::Result<ServerFrame::RingCanceled> read_ring_canceled(const sj::Value& frame) {
  auto ring_id = sj::required_text(frame, "ring_id");
  if (!ring_id) return fw::err(ring_id.error());
  return ServerFrame::RingCanceled{std::move(ring_id).value()};
}

// Lifts a reader's result into the frame variant. T has to be one of the alternatives of
// ServerFrame, and the alternative it selects is how callers tell the frames apart.
template <class T>
fw::Result<ServerFrame> as_frame(fw::Result<T> variant) {
  if (!variant) return fw::err(variant.error());
  return ServerFrame{std::move(variant).value()};
}

}  // namespace

fw::Result<ServerFrame> decode_server_frame(std::string_view text) {
  auto parsed = sj::read(text, kCaptureDepth);
  if (!parsed) return fw::err(parsed.error());
  const sj::Value& frame = parsed.value();
  if (auto is_object = sj::expect_object(frame); !is_object) return fw::err(is_object.error());

  auto type = sj::required_text(frame, "type");
  if (!type) return fw::err(type.error());
  // Exact, case-sensitive tags; any other text is a frame the shell ignores.
  if (type.value() == "authenticate") return as_frame(read_authenticate(frame));
  if (type.value() == "incoming_ring") return as_frame(read_ring(frame));
  if (type.value() == "ring_canceled") return as_frame(read_ring_canceled(frame));
  // {"type":"ping"} ends here as Other, while {"kind":"ping"} has already failed above for want of
  // a "type".
  return ServerFrame{ServerFrame::Other{}};
}

std::string encode_client_frame(const ClientFrame& frame) {
  // std::visit needs an overload for each alternative, so a new kind of client frame does not
  // compile until it is encoded here. sj::quote adds the quotation marks, which is why the
  // literals stop at the colon: the token abc gives {"type":"authenticate","token":"abc"}.
  struct Encoder {
    std::string operator()(const ClientFrame::Authenticate& f) const {
      return R"({"type":"authenticate","token":)" + sj::quote(f.token) + "}";
    }
    std::string operator()(const ClientFrame::RejectRing& f) const {
      return R"({"type":"reject_ring","ring_id":)" + sj::quote(f.ring_id) + "}";
    }
  };
  return std::visit(Encoder{}, frame.value);
}

fw::Result<AckBody> read_ack_body(std::string_view bytes) {
  auto parsed = sj::read(bytes, kCaptureDepth);
  if (!parsed) return fw::err(parsed.error());
  const sj::Value& body = parsed.value();
  if (auto is_object = sj::expect_object(body); !is_object) return fw::err(is_object.error());
  auto data = sj::required_object(body, "data");
  if (!data) return fw::err(data.error());
  // The text is passed on unchecked, so an unknown status is still a successful decode; check_ring
  // decides what it means.
  auto ring_status = sj::required_text(*data.value(), "ring_status");
  if (!ring_status) return fw::err(ring_status.error());
  return AckBody{AckData{std::move(ring_status).value()}};
}

// An empty caller field is written as "" and not left out. Member names and order must stay in
// step with to_json below.
std::string encode_incoming_ring(const IncomingRing& ring) {
  return R"({"ring_id":)" + sj::quote(ring.ring_id) + R"(,"caller_name":)" + sj::quote(ring.caller_name) +
         R"(,"caller_number":)" + sj::quote(ring.caller_number) + R"(,"external_url":)" +
         sj::quote(ring.external_url) + "}";
}

fw::Json to_json(const IncomingRing& ring) {
  fw::Json object = fw::Json::object();
  object["ring_id"] = ring.ring_id;
  object["caller_name"] = ring.caller_name;
  object["caller_number"] = ring.caller_number;
  object["external_url"] = ring.external_url;
  return object;
}

// The dereferenced ring picks the overload above, so this does not call itself.
fw::Json to_json(const std::optional<IncomingRing>& ring) { return ring ? to_json(*ring) : fw::Json(nullptr); }

}  // namespace quillmere
