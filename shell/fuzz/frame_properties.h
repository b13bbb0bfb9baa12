// What must hold for any input to the frame readers, checked by the fuzzers
// and by the corpus replay in the unit tests. Each check returns a
// description of the first broken property, or nothing.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json.hpp>

#include "protocol.h"

namespace quillmere::fuzz {

// A string member of a DOM-parsed object, or nullopt.
inline std::optional<std::string> dom_text(const nlohmann::json& object, const char* key) {
  auto it = object.find(key);
  if (it == object.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

// The object's text as the bridge writes it for pages, or nullopt when it
// cannot be written.
inline std::optional<std::string> page_text(const fw::Json& value) {
  try {
    return value.dump(-1, ' ', /*ensure_ascii=*/false);
  } catch (const fw::Json::exception&) {
    return std::nullopt;
  }
}

inline std::optional<std::string> check_decode_server_frame(std::string_view input) {
  auto decoded = decode_server_frame(input);
  if (!decoded) {
    if (decoded.error().empty()) return "a failure without a description";
    return std::nullopt;
  }
  // Whatever the strict reader accepts is JSON to the ordinary parser too,
  // and it agrees on the members read (no duplicates were allowed through).
  auto dom = nlohmann::json::parse(input.begin(), input.end(), nullptr, /*allow_exceptions=*/false);
  if (dom.is_discarded() || !dom.is_object()) return "accepted text that is not one JSON object";

  const ServerFrame& frame = decoded.value();
  if (const auto* ring = std::get_if<IncomingRing>(&frame.value)) {
    if (dom_text(dom, "type") != "incoming_ring") return "a ring from a frame of another type";
    if (dom_text(dom, "ring_id") != ring->ring_id || dom_text(dom, "external_url") != ring->external_url ||
        dom_text(dom, "caller_name").value_or("") != ring->caller_name ||
        dom_text(dom, "caller_number").value_or("") != ring->caller_number) {
      return "ring members differ from the parsed object";
    }
    // The ring written for pages reads back as the same ring.
    std::string written = encode_incoming_ring(*ring);
    auto again = decode_server_frame(R"({"type":"incoming_ring",)" + written.substr(1));
    if (!again || !(again.value() == frame)) return "the written ring does not read back";
    if (page_text(to_json(*ring)) != written) return "the pages get another text than the written ring";
  } else if (const auto* canceled = std::get_if<ServerFrame::RingCanceled>(&frame.value)) {
    if (dom_text(dom, "type") != "ring_canceled" || dom_text(dom, "ring_id") != canceled->ring_id) {
      return "ring_canceled differs from the parsed object";
    }
    // Declining this id writes a frame the service can read.
    auto reject = nlohmann::json::parse(encode_client_frame({ClientFrame::RejectRing{canceled->ring_id}}), nullptr,
                                        false);
    if (reject.is_discarded() || dom_text(reject, "ring_id") != canceled->ring_id ||
        dom_text(reject, "type") != "reject_ring" || reject.size() != 2) {
      return "reject_ring frame does not carry the id";
    }
  } else if (const auto* auth = std::get_if<ServerFrame::Authenticate>(&frame.value)) {
    if (dom_text(dom, "type") != "authenticate") return "authenticate from a frame of another type";
    auto errors = dom.find("errors");
    std::size_t expected = errors == dom.end() ? 0 : errors->size();
    if (auth->errors.size() != expected) return "error count differs from the parsed list";
  } else {
    auto type = dom_text(dom, "type");
    if (!type || *type == "authenticate" || *type == "incoming_ring" || *type == "ring_canceled") {
      return "Other for a known or missing type";
    }
  }
  return std::nullopt;
}

inline std::optional<std::string> check_read_ack_body(std::string_view input) {
  auto body = read_ack_body(input);
  if (!body) {
    if (body.error().empty()) return "a failure without a description";
    return std::nullopt;
  }
  auto dom = nlohmann::json::parse(input.begin(), input.end(), nullptr, false);
  if (dom.is_discarded() || !dom.is_object() || !dom.contains("data") || !dom["data"].is_object()) {
    return "accepted a body without a data object";
  }
  if (dom_text(dom["data"], "ring_status") != body.value().data.ring_status) return "ring_status differs";
  return std::nullopt;
}

}  // namespace quillmere::fuzz
