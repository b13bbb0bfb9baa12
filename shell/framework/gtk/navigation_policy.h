// Where a web view of the application may go. The views show the embedded
// pages only: a navigation stays within the pages' origin; outside pages
// (https, or plain http on this computer) and mail and phone links go to the
// system browser, never into the privileged view; every other address is
// dropped. New windows are never
// opened: their address goes to the system browser by the same rule.
#pragma once

#include <string>
#include <string_view>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace fw::gtk {

enum class NavigationChoice {
  Load,     // stays in the view
  Browser,  // handed to the system browser; the view stays where it is
  Drop,     // goes nowhere
};

// The choice for a navigation of a view (or of a frame in it) to `uri`, for
// pages of `origin` ("quillmere://localhost").
NavigationChoice navigation_choice(std::string_view uri, std::string_view origin);
// The choice for a request to open `uri` in a new window: never Load.
NavigationChoice new_window_choice(std::string_view uri, std::string_view origin);

// The system's browser (or mail or phone program) for `uri`: `xdg-open`
// found on PATH, given the address as its one argument. False when it could
// not be started.
bool open_in_system_browser(const std::string& uri);

// Installs the rules on `view`, whose pages have `origin`: its navigation
// decisions and its requests for new windows.
void install_navigation_policy(WebKitWebView* view, std::string origin);

}  // namespace fw::gtk
