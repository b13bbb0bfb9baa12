#pragma once

#include <nlohmann/json.hpp>

namespace fw {
using Json = nlohmann::json;
}
