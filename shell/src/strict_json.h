// The shell's strict JSON reading: one pass over the text that keeps every
// member of an object (a member given twice stays visible as two members), so
// the readers of frames and of the session file can reject duplicates and
// tell JSON null from an absent member. A plain DOM parse would silently keep
// the last of two equal keys.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "fw/result.h"

namespace quillmere::strict_json {

enum class Kind { null, boolean, number, string, array, object };

struct Member;

// One JSON value. Containers nested deeper than the capture depth given to
// `read` are kept as their kind only (`shallow`), without their contents: the
// shell never looks that deep, and a hostile frame cannot make the tree deep.
struct Value {
  Kind kind = Kind::null;
  bool boolean = false;
  std::string text;              // Kind::string
  std::vector<Member> members;   // Kind::object, in text order, duplicates kept
  std::vector<Value> items;      // Kind::array
  bool shallow = false;
};

struct Member {
  std::string key;
  Value value;
};

// Reads `text` as exactly one JSON value with optional white space around it.
// Anything else (a second value, other trailing text, a byte order mark,
// comments, invalid UTF-8) fails with the kind of the first problem and its
// byte offset ("syntax error while parsing value - invalid literal at byte
// 7"), never with any of the text itself, so the error can be logged.
// Containers at nesting depth up to `capture_depth` (the outermost
// value is depth 1) keep their contents.
fw::Result<Value> read(std::string_view text, int capture_depth);

// "null", "a boolean", "a number", "text", "a list", "an object".
std::string_view kind_name(Kind kind);

// Fails unless `value` is an object: "invalid type: K, expected an object".
fw::Result<void> expect_object(const Value& value);

// The member named `key` of `object`, or nullptr when absent. A member given
// twice fails with "duplicate member `KEY`".
fw::Result<const Value*> member(const Value& object, std::string_view key);

// A member that must be present and be text (JSON null is not text).
fw::Result<std::string> required_text(const Value& object, std::string_view key);
// A member that may be absent (then empty text) but is text when present.
fw::Result<std::string> optional_text(const Value& object, std::string_view key);
// A member that may be absent (then false) but is a boolean when present.
fw::Result<bool> optional_bool(const Value& object, std::string_view key);
// A member that must be present and be an object.
fw::Result<const Value*> required_object(const Value& object, std::string_view key);

// "member `KEY`: invalid type: K, expected WANTED".
fw::Error wrong_type(std::string_view key, const Value& found, std::string_view wanted);

// `text` as a JSON string literal: quotation mark, backslash and control
// characters escaped, every other character written as UTF-8. Bytes that are
// not UTF-8 become U+FFFD, so the result is always valid JSON.
std::string quote(std::string_view text);

}  // namespace quillmere::strict_json
