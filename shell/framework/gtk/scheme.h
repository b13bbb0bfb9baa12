// The pages' origin: a custom scheme on the web context, secure and
// CORS-enabled, answered from a PageSource.
#pragma once

#include <string>

#include <webkit2/webkit2.h>

#include "page_source.h"

namespace fw::gtk {

inline constexpr const char* kPageScheme = "quillmere";
inline constexpr const char* kPageOrigin = "quillmere://localhost";

// Registers the scheme on `context` (once per process) and makes `source`
// the one that answers from now on. Main thread only.
void register_page_scheme(WebKitWebContext* context, PageSource source);

// kPageOrigin + "/" + page.
std::string page_url(const std::string& page);

}  // namespace fw::gtk
