/*
 * Turns members of a call's JSON arguments into typed values, and turns a missing or mistyped one
 * into error text that names the command and the key. The public readers are thin: each hands a
 * type test and a wording to the shared `read`, which looks the member up, checks it and converts
 * it. The readers of mandatory values then pass that result through `required` to strip the
 * optional.
 */
#include "fw/args.h"

namespace fw {

// Scalars are quoted with their JSON text, so a string keeps its double quotes: the number 5 gives
// "integer `5`". Arrays and objects give just their kind, which keeps a large argument out of the
// error text.
std::string describe_json_type(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return "boolean `" + value.dump() + "`";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
      return "integer `" + value.dump() + "`";
    case Json::value_t::number_float:
      return "floating point `" + value.dump() + "`";
    case Json::value_t::string:
      return "string " + value.dump();
    case Json::value_t::array:
    case Json::value_t::binary:
      return "sequence";
    default:
      return "map";
  }
}

namespace {

const Json* find_member(const Invoke& call, std::string_view key) {
  // Arguments that are not an object count as having no members, so an optional read gives nullopt
  // and a mandatory one reports a missing key.
  if (!call.args.is_object()) return nullptr;
  auto found = call.args.find(key);
  return found == call.args.end() ? nullptr : &*found;
}

Error missing(const Invoke& call, std::string_view key) {
  return Error{invalid_args_text(call.command, key, missing_key_reason(call.command, key))};
}

Error wrong_type(const Invoke& call, std::string_view key, const Json& given, std::string_view wanted) {
  std::string reason = "invalid type: " + describe_json_type(given) + ", expected ";
  reason.append(wanted);
  return Error{invalid_args_text(call.command, key, reason)};
}

// Reads a member of one JSON type; `optional` turns missing and null into
// nullopt.
template <class T>
Result<std::optional<T>> read(const Invoke& call, std::string_view key, bool optional, bool (Json::*is_type)() const,
                              std::string_view wanted) {
  const Json* member = find_member(call, key);
  if (optional && (member == nullptr || member->is_null())) return std::optional<T>{};
  if (member == nullptr) return missing(call, key);
  // The test must come before `get`, which throws on a type it cannot convert.
  if (!(member->*is_type)()) return wrong_type(call, key, *member, wanted);
  return std::optional<T>{member->get<T>()};
}

template <class T>
Result<T> required(Result<std::optional<T>> read_value) {
  // The error has to be rebuilt because the two Result types differ. The dereference below relies
  // on `read` having been called with `optional` false, since only then is a successful value
  // never empty.
  if (!read_value) return Error{read_value.error()};
  return std::move(*read_value.value());
}

}  // namespace

Result<std::string> arg_string(const Invoke& call, std::string_view key) {
  return required(read<std::string>(call, key, false, &Json::is_string, "a string"));
}

Result<bool> arg_bool(const Invoke& call, std::string_view key) {
  return required(read<bool>(call, key, false, &Json::is_boolean, "a boolean"));
}

Result<std::optional<std::string>> arg_optional_string(const Invoke& call, std::string_view key) {
  return read<std::string>(call, key, true, &Json::is_string, "a string");
}

Result<std::optional<bool>> arg_optional_bool(const Invoke& call, std::string_view key) {
  return read<bool>(call, key, true, &Json::is_boolean, "a boolean");
}

}  // namespace fw
