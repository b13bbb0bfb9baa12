#pragma once

#include <nlohmann/json.hpp>

namespace fw {
// Objects keep their members in the order they were added (or read), so
// what the shell hands to its pages reads in the order it was written.
using Json = nlohmann::ordered_json;
}
