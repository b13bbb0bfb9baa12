// The application context, generated at build time from app.json,
// capabilities/default.json, the permission catalogue and the window icon
// (shell/tools/gen_context.mjs). It only assembles constants; every value
// that needs parsing was checked when the program was built.
#pragma once

#include "fw/context.h"

namespace quillmere {

fw::Context build_app_context();

}  // namespace quillmere
