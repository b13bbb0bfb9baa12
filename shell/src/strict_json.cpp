#include "strict_json.h"

#include <exception>
#include <optional>
#include <utility>

#include <nlohmann/json.hpp>

namespace quillmere::strict_json {

namespace {

using nlohmann::json;

// Builds the capture tree from the parser's events. The parser itself keeps
// its nesting on a heap stack, so deep input costs memory, not call depth.
class TreeBuilder {
 public:
  explicit TreeBuilder(int capture_depth) : capture_depth_(capture_depth) {}

  bool null() {
    place(Value{});
    return true;
  }
  bool boolean(bool value) {
    Value v;
    v.kind = Kind::boolean;
    v.boolean = value;
    place(std::move(v));
    return true;
  }
  bool number_integer(json::number_integer_t /*value*/) { return number(); }
  bool number_unsigned(json::number_unsigned_t /*value*/) { return number(); }
  bool number_float(json::number_float_t /*value*/, const json::string_t& /*raw*/) { return number(); }
  bool string(json::string_t& value) {
    if (!captured_here()) return true;
    Value v;
    v.kind = Kind::string;
    v.text = std::move(value);
    place(std::move(v));
    return true;
  }
  bool binary(json::binary_t& /*value*/) { return true; }  // not produced by JSON text

  bool start_object(std::size_t /*elements*/) { return start(Kind::object); }
  bool end_object() { return end(); }
  bool start_array(std::size_t /*elements*/) { return start(Kind::array); }
  bool end_array() { return end(); }

  bool key(json::string_t& key) {
    if (captured_here()) pending_key_ = std::move(key);
    return true;
  }

  bool parse_error(std::size_t position, const std::string& /*last_token*/, const nlohmann::detail::exception& ex) {
    error_ = problem_at(ex.what(), position);
    return false;
  }

  const std::string& error() const { return error_; }
  std::optional<Value>& root() { return root_; }

 private:
  // The library's text reads "[json.exception.parse_error.101] parse error
  // at line 1, column 7: syntax error while parsing value - invalid literal;
  // last read: '<the text read so far>'; expected ...". The text read can be
  // a secret (a token, an SDP's ice-pwd) and errors are logged, so only the
  // kind of problem is kept, followed by the byte offset (counted from 0). Everything before
  // "; last read" is the library's own wording; what follows the snippet
  // cannot be told apart from it and is dropped.
  static std::string problem_at(std::string text, std::size_t position) {
    if (auto id_end = text.find("] "); !text.empty() && text.front() == '[' && id_end != std::string::npos) {
      text.erase(0, id_end + 2);
    }
    if (auto colon = text.find(": "); text.starts_with("parse error") && colon != std::string::npos) {
      text.erase(0, colon + 2);
    }
    if (auto snippet = text.find("; last read"); snippet != std::string::npos) text.erase(snippet);
    // The library counts the bytes read, the one that failed included; the
    // offset is that byte's (the text's length when it ended too early).
    return text + " at byte " + std::to_string(position > 0 ? position - 1 : 0);
  }

  // True when a value arriving now belongs to a container whose contents are
  // kept (or is the outermost value).
  bool captured_here() const { return depth_ <= capture_depth_; }

  bool number() {
    Value v;
    v.kind = Kind::number;
    place(std::move(v));
    return true;
  }

  bool start(Kind kind) {
    if (captured_here()) {
      Value v;
      v.kind = kind;
      v.shallow = depth_ + 1 > capture_depth_;
      Value* placed = place(std::move(v));
      if (!placed->shallow) open_.push_back(placed);
    }
    ++depth_;
    return true;
  }

  bool end() {
    if (depth_ <= capture_depth_) open_.pop_back();
    --depth_;
    return true;
  }

  // Adds `v` to the innermost open container (or makes it the root) and
  // returns where it now lives. The open containers stay valid: while a child
  // is open nothing is appended to its parent.
  Value* place(Value v) {
    if (!captured_here()) return nullptr;
    if (open_.empty()) {
      root_ = std::move(v);
      return &*root_;
    }
    Value& parent = *open_.back();
    if (parent.kind == Kind::object) {
      parent.members.push_back(Member{std::move(pending_key_), std::move(v)});
      pending_key_.clear();
      return &parent.members.back().value;
    }
    parent.items.push_back(std::move(v));
    return &parent.items.back();
  }

  int capture_depth_;
  int depth_ = 0;
  std::vector<Value*> open_;
  std::optional<Value> root_;
  std::string pending_key_;
  std::string error_;
};

}  // namespace

fw::Result<Value> read(std::string_view text, int capture_depth) {
  // The library skips a leading byte order mark; the text must be JSON and
  // white space only.
  if (text.starts_with("\xEF\xBB\xBF")) return fw::err("unexpected byte order mark before the JSON value");
  // The library also stops at a NUL byte as if the text ended there, which
  // would let anything after it through. A raw NUL is never valid JSON.
  if (auto nul = text.find('\0'); nul != std::string_view::npos) {
    return fw::err("unexpected NUL byte at offset " + std::to_string(nul));
  }
  TreeBuilder builder(capture_depth);
  bool ok = false;
  try {
    ok = json::sax_parse(text.begin(), text.end(), &builder, json::input_format_t::json, /*strict=*/true,
                         /*ignore_comments=*/false);
  } catch (const std::exception&) {
    // Not expected from a text reader; its message could quote the text.
    return fw::err("unreadable JSON text");
  }
  if (!ok || !builder.root()) {
    return fw::err(builder.error().empty() ? std::string("unreadable JSON text") : builder.error());
  }
  return std::move(*builder.root());
}

std::string_view kind_name(Kind kind) {
  switch (kind) {
    case Kind::null: return "null";
    case Kind::boolean: return "a boolean";
    case Kind::number: return "a number";
    case Kind::string: return "text";
    case Kind::array: return "a list";
    case Kind::object: return "an object";
  }
  return "an unknown value";
}

fw::Result<void> expect_object(const Value& value) {
  if (value.kind == Kind::object) return {};
  return fw::err("invalid type: " + std::string(kind_name(value.kind)) + ", expected an object");
}

fw::Result<const Value*> member(const Value& object, std::string_view key) {
  const Value* found = nullptr;
  for (const Member& m : object.members) {
    if (m.key != key) continue;
    if (found) return fw::err("duplicate member `" + std::string(key) + "`");
    found = &m.value;
  }
  return found;
}

fw::Error wrong_type(std::string_view key, const Value& found, std::string_view wanted) {
  return fw::err("member `" + std::string(key) + "`: invalid type: " + std::string(kind_name(found.kind)) +
                 ", expected " + std::string(wanted));
}

namespace {

fw::Result<std::string> text_member(const Value& object, std::string_view key, bool required) {
  auto found = member(object, key);
  if (!found) return fw::err(found.error());
  const Value* v = found.value();
  if (!v) {
    if (required) return fw::err("missing member `" + std::string(key) + "`");
    return std::string();
  }
  if (v->kind != Kind::string) return wrong_type(key, *v, "text");
  return v->text;
}

}  // namespace

fw::Result<std::string> required_text(const Value& object, std::string_view key) {
  return text_member(object, key, true);
}

fw::Result<std::string> optional_text(const Value& object, std::string_view key) {
  return text_member(object, key, false);
}

fw::Result<bool> optional_bool(const Value& object, std::string_view key) {
  auto found = member(object, key);
  if (!found) return fw::err(found.error());
  const Value* v = found.value();
  if (!v) return false;
  if (v->kind != Kind::boolean) return wrong_type(key, *v, "a boolean");
  return v->boolean;
}

fw::Result<const Value*> required_object(const Value& object, std::string_view key) {
  auto found = member(object, key);
  if (!found) return fw::err(found.error());
  const Value* v = found.value();
  if (!v) return fw::err("missing member `" + std::string(key) + "`");
  if (v->kind != Kind::object) return wrong_type(key, *v, "an object");
  return v;
}

std::string quote(std::string_view text) {
  return json(std::string(text)).dump(-1, ' ', /*ensure_ascii=*/false, json::error_handler_t::replace);
}

}  // namespace quillmere::strict_json
