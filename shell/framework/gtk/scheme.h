// The pages' origin: a custom scheme on the web context, secure and
// CORS-enabled, answered from a PageSource.
#pragma once

#include <string>
#include <string_view>

#include <webkit2/webkit2.h>

#include "fw/bridge.h"
#include "page_source.h"

namespace fw::gtk {

// The scheme and origin of fw::kLocalOrigin.
inline constexpr const char* kPageScheme = "quillmere";
inline constexpr std::string_view kPageOrigin = kLocalOrigin;
static_assert(kLocalOrigin == "quillmere://localhost");

// Registers the scheme on `context` (once per process) and makes `source`
// the one that answers from now on. Main thread only.
void register_page_scheme(WebKitWebContext* context, PageSource source);

// kPageOrigin + "/" + page; the host page "index.html" is the root, kPageOrigin + "/".
std::string page_url(const std::string& page);

}  // namespace fw::gtk
