// Typed readers of a page call's arguments, for command handlers. Each gives
// the member `key` of the call's arguments object, or the framework's
// invalid-arguments text naming the key and the command:
// - a missing member (or arguments that are not an object): the reason is
//   missing_key_reason(command, key);
// - a member of another type: the reason is "invalid type: " + what was
//   given + ", expected " + what was wanted, for example
//   "invalid type: integer `5`, expected a string". What was given reads
//   "null", "boolean `true`", "integer `5`", "floating point `1.5`",
//   "string \"x\"", "sequence" or "map".
// The optional readers answer nullopt for a missing or null member.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "fw/app.h"
#include "fw/result.h"

namespace fw {

Result<std::string> arg_string(const Invoke& call, std::string_view key);
Result<bool> arg_bool(const Invoke& call, std::string_view key);
Result<std::optional<std::string>> arg_optional_string(const Invoke& call, std::string_view key);
Result<std::optional<bool>> arg_optional_bool(const Invoke& call, std::string_view key);

// "null", "boolean `true`", ...: how a wrong-typed value is named.
std::string describe_json_type(const Json& value);

}  // namespace fw
