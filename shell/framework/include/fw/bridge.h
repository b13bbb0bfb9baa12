// The command bridge between pages and native code. Pages call commands
// through the page script's `core.invoke`; each call carries the process's
// invoke key, and the bridge checks, in this order: the key, the calling
// document's origin (only the embedded pages' origin is answered), then the
// name: "plugin:GROUP|COMMAND" goes to the framework's built-in groups as far
// as the capability set grants it to the calling window, any other name to
// the application's dispatcher. Events travel the other way: a script
// evaluated in the page hands the payload to every listener the page
// registered for the event's name.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "fw/assets.h"
#include "fw/context.h"
#include "fw/json.h"
#include "fw/result.h"

namespace fw {

// The origin of every page served from the embedded assets: the custom
// scheme "quillmere" with the host "localhost". The pages' local storage and
// IndexedDB (the stored sign-in token among them) live under this origin, so
// it never changes from one version to the next.
inline constexpr std::string_view kLocalOrigin = "quillmere://localhost";

// Letters, digits, '-', '/', ':' and '_'; at least one character.
bool is_valid_event_name(std::string_view name);
std::string invalid_event_name_text(std::string_view name);

// "scheme://host[:port]" of an absolute URL (scheme and host in lower case),
// or "" when the URL has none.
std::string origin_of(std::string_view url);

// "command NAME not allowed"
std::string not_allowed_text(std::string_view command);
inline constexpr std::string_view kInvalidInvokeKeyText = "invalid invoke key";

enum class InvokeRoute { Refused, BuiltIn, Application };

struct InvokeDecision {
  InvokeRoute route = InvokeRoute::Refused;
  std::string refusal;  // for Refused
};

// Who calls what: the calling window's label, its document's origin, the
// command's name and the invoke key the call carries.
struct InvokeCaller {
  std::string_view label;
  std::string_view origin;
  std::string_view command;
  std::string_view invoke_key;
};

// The bridge's decision, before any handler runs.
InvokeDecision decide_invoke(const std::vector<Capability>& capabilities, std::string_view expected_key,
                             const InvokeCaller& caller);

// The script that hands an event to the listeners of the page in a web
// view; it does nothing in a document of another origin.
std::string event_dispatch_script(const std::string& event, const Json& payload);

// What a backend needs from the framework to host the pages.
struct PageHost {
  std::string origin = std::string(kLocalOrigin);
  // Injected at document start, in order, into top-level documents of
  // `origin` only.
  std::vector<std::string> scripts;
  // The asset protocol; empty when the context carries no assets (the
  // backend then keeps its own page source).
  std::function<Result<AssetResponse>(std::string_view request_path)> serve;
  // One message of the page script (JSON text) from the window `label`
  // whose document has `origin`; `reply` gets the reply text once, at once
  // or later (a command that answers later), always on the main thread.
  // Main thread.
  using Reply = std::function<void(std::string text)>;
  using Message = std::function<void(const std::string& label, const std::string& origin, const std::string& message,
                                     Reply reply)>;
  Message message;
  // The key the scripts carry (for the backends' tests).
  std::string invoke_key;
};

}  // namespace fw
