// What a web view gives the embedded pages: the framework's page scripts and
// the bridge's message channel, in top-level documents of the pages' origin
// only.
//
// The channel lives in a script world of its own ("quillmere"), whose one
// script (the relay) is injected into those top-level documents only. A frame
// of the document, of whatever kind (srcdoc, data:, another origin), has no
// channel at all, and neither has a remote page loaded into the view. The
// page scripts in the document's main world talk to the relay through DOM
// events on a private element that only the two of them hold (bridge.js),
// so page code never sees what the bridge sends, the invoke key included.
#pragma once

#include <functional>
#include <string>

#include <webkit2/webkit2.h>

#include "fw/bridge.h"

namespace fw::gtk {

// The name of the channel's script world and of its message handler.
inline constexpr const char* kChannelName = "quillmere";

// One message of the page script (JSON text) in; the reply text goes to
// `reply`, at once or later, on the main thread. Main thread.
using PageMessageHandler =
    std::function<void(const std::string& text, const std::function<void(const std::string&)>& reply)>;

// A new content manager (the caller owns the reference) with the page
// scripts of `host` and, when `on_message` is set, the channel.
WebKitUserContentManager* make_page_content(const PageHost& host, PageMessageHandler on_message);

}  // namespace fw::gtk
