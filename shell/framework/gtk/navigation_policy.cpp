#include "navigation_policy.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "fw/bridge.h"
#include "../src/target_log.h"

namespace fw::gtk {

namespace {

// The scheme of `uri` in lower case, without its ':'; "" when there is none.
std::string scheme_of(std::string_view uri) {
  const auto colon = uri.find(':');
  if (colon == std::string_view::npos || colon == 0) return "";
  std::string scheme(uri.substr(0, colon));
  const bool valid = std::isalpha(static_cast<unsigned char>(scheme.front())) != 0 &&
                     std::all_of(scheme.begin(), scheme.end(), [](unsigned char c) {
                       return std::isalnum(c) != 0 || c == '+' || c == '-' || c == '.';
                     });
  if (!valid) return "";
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return scheme;
}

// The part after "about:", without a query or fragment.
std::string_view about_page(std::string_view uri) {
  std::string_view rest = uri.substr(uri.find(':') + 1);
  return rest.substr(0, rest.find_first_of("?#"));
}

// Whether an http address names this computer: "localhost" itself, 127.0.0.0/8
// or [::1], with no user part (which would make the host something else).
bool is_loopback_http(std::string_view uri) {
  std::string_view rest = uri.substr(uri.find(':') + 1);
  if (rest.substr(0, 2) != "//") return false;
  rest.remove_prefix(2);
  std::string_view authority = rest.substr(0, rest.find_first_of("/?#\\"));
  if (authority.find('@') != std::string_view::npos) return false;
  std::string host;
  if (!authority.empty() && authority.front() == '[') {
    const auto close = authority.find(']');
    if (close == std::string_view::npos) return false;
    host = std::string(authority.substr(0, close + 1));
  } else {
    host = std::string(authority.substr(0, authority.find(':')));
  }
  std::transform(host.begin(), host.end(), host.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (host == "localhost" || host == "[::1]") return true;
  // 127.a.b.c, each part one to three digits.
  int parts = 0;
  std::size_t start = 0;
  while (start <= host.size()) {
    const auto dot = host.find('.', start);
    const std::string part = host.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    if (part.empty() || part.size() > 3 || !std::all_of(part.begin(), part.end(), [](unsigned char c) { return std::isdigit(c) != 0; })) return false;
    if (parts == 0 && part != "127") return false;
    if (std::stoi(part) > 255) return false;
    ++parts;
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  return parts == 4;
}

// Outside pages go to the system browser: https anywhere, plain http only on
// this computer (a local service's own pages, such as the stand-in's payment
// pages), and mail and phone links.
bool goes_outside(const std::string& scheme, std::string_view uri) {
  return scheme == "https" || scheme == "mailto" || scheme == "tel" || (scheme == "http" && is_loopback_http(uri));
}

}  // namespace

NavigationChoice navigation_choice(std::string_view uri, std::string_view origin) {
  const std::string scheme = scheme_of(uri);
  if (scheme.empty()) return NavigationChoice::Drop;
  if (origin_of(uri) == origin) return NavigationChoice::Load;
  // Documents the pages make themselves: empty and inline frames, and their
  // own objects (downloads of files they built). None of them is given the
  // bridge (page_content.cpp); a data: address is never shown as a whole
  // page by the engine.
  if (scheme == "about") {
    const std::string_view page = about_page(uri);
    return page == "blank" || page == "srcdoc" ? NavigationChoice::Load : NavigationChoice::Drop;
  }
  if (scheme == "data") return NavigationChoice::Load;
  if (scheme == "blob") {
    return origin_of(uri.substr(uri.find(':') + 1)) == origin ? NavigationChoice::Load : NavigationChoice::Drop;
  }
  return goes_outside(scheme, uri) ? NavigationChoice::Browser : NavigationChoice::Drop;
}

NavigationChoice new_window_choice(std::string_view uri, std::string_view /*origin*/) {
  return goes_outside(scheme_of(uri), uri) ? NavigationChoice::Browser : NavigationChoice::Drop;
}

bool open_in_system_browser(const std::string& uri) {
  // The address is one argument of its own, never part of a command line.
  gchar* argv[] = {const_cast<gchar*>("xdg-open"), const_cast<gchar*>(uri.c_str()), nullptr};
  GError* error = nullptr;
  const gboolean started = g_spawn_async(nullptr, argv, nullptr,
                                         GSpawnFlags(G_SPAWN_SEARCH_PATH | G_SPAWN_STDOUT_TO_DEV_NULL), nullptr,
                                         nullptr, nullptr, &error);
  if (!started) {
    target_logger(kNavigationTarget)->warn("cannot start the system browser: {}", error->message);
    g_error_free(error);
    return false;
  }
  return true;
}

namespace {

struct Policy {
  std::string origin;
};

// Only the scheme is logged: an address may carry a token or a code.
void follow(NavigationChoice choice, const std::string& uri) {
  switch (choice) {
    case NavigationChoice::Load:
      return;
    case NavigationChoice::Browser:
      if (open_in_system_browser(uri)) {
        target_logger(kNavigationTarget)->info("handed a `{}:` address to the system browser", scheme_of(uri));
      }
      return;
    case NavigationChoice::Drop:
      target_logger(kNavigationTarget)->info("dropped a navigation to a `{}:` address", scheme_of(uri));
      return;
  }
}

std::string request_uri(WebKitNavigationAction* action) {
  WebKitURIRequest* request = action != nullptr ? webkit_navigation_action_get_request(action) : nullptr;
  const gchar* uri = request != nullptr ? webkit_uri_request_get_uri(request) : nullptr;
  return uri != nullptr ? uri : "";
}

gboolean decide_policy_cb(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                          gpointer data) {
  const auto& policy = *static_cast<Policy*>(data);
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;  // the engine's own handling
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const std::string uri = request_uri(action);
  const NavigationChoice choice = type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION
                                      ? new_window_choice(uri, policy.origin)
                                      : navigation_choice(uri, policy.origin);
  if (choice == NavigationChoice::Load) {
    webkit_policy_decision_use(decision);
  } else {
    webkit_policy_decision_ignore(decision);
    follow(choice, uri);
  }
  return TRUE;
}

// window.open and links with a target that passed the new-window decision
// (or bypassed it): no window is made, the address follows the same rule.
GtkWidget* create_cb(WebKitWebView*, WebKitNavigationAction* action, gpointer data) {
  const auto& policy = *static_cast<Policy*>(data);
  const std::string uri = request_uri(action);
  follow(new_window_choice(uri, policy.origin), uri);
  return nullptr;
}

}  // namespace

void install_navigation_policy(WebKitWebView* view, std::string origin) {
  auto* policy = new Policy{std::move(origin)};
  g_signal_connect_data(view, "decide-policy", G_CALLBACK(decide_policy_cb), policy, nullptr, GConnectFlags(0));
  g_signal_connect_data(
      view, "create", G_CALLBACK(create_cb), policy, [](gpointer data, GClosure*) { delete static_cast<Policy*>(data); },
      GConnectFlags(0));
}

}  // namespace fw::gtk
