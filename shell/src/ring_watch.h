// The ring watch: for every new ring, a small detached task that asks the
// ring's call node every 2 s whether the ring still rings, and takes the
// ring down when the node says it ended or after 120 s. It ends as soon as
// the ring is no longer waiting or accepted in the shell.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <boost/asio/awaitable.hpp>

#include "clock.h"
#include "fw/app.h"
#include "fw/result.h"
#include "protocol.h"
#include "ring_status_client.h"

namespace quillmere {

namespace asio = boost::asio;

// Builds the HTTP client of one watch.
using StatusClientFactory = std::function<fw::Result<std::unique_ptr<StatusClient>>(const fw::AppHandle& app)>;

// The seams of a watch. Defaults: the steady clock, and a libcurl client
// with a 5 s total time-out driven by the watch's own task.
struct RingWatchEnv {
  std::shared_ptr<Clock> clock = steady_clock();
  StatusClientFactory make_client;
};

// `text` as one path segment: every byte other than letters, digits and
// "-._~" percent-encoded, and the dots too when the text is only dots, so
// no ring id can step into another path.
std::string path_segment(std::string_view text);

// `external_url` without its trailing "/" characters, then
// "/call-logs/" + the ring id as one path segment + "/ack".
std::string ring_status_url(std::string_view external_url, std::string_view ring_id);

// The watch itself. A node named over plain http that is not this
// computer ends the watch at once with a warning: nothing is sent.
asio::awaitable<void> ring_watch(fw::AppHandle app, IncomingRing ring, RingWatchEnv env = {});

// Starts the watch as a detached task on the app's runtime.
void start_ring_watch(const fw::AppHandle& app, IncomingRing ring, RingWatchEnv env = {});

}  // namespace quillmere
