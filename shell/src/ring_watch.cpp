/*
 * Polls the call node of one ring until the ring is over, then takes it out of the shell state.
 * ring_watch builds the URL and the client once and then loops: sleep, see whether AppState still
 * holds the ring, ask the node through check_ring, remove the ring if it ended or the limit has
 * passed. AppState links the watch to the rest of the shell: removing a ring there is what stops
 * its watch.
 */
#include "ring_watch.h"

#include <chrono>
#include <utility>

#include "fw/runtime.h"
#include "module_logger.h"
#include "state.h"
#include "toast.h"
#include "token_transport.h"

namespace quillmere {

namespace {

using namespace std::chrono_literals;

constexpr const char* kLogTarget = "quillmere_lib::ring_watch";
// The pause starts after the previous check has finished, so a check that takes 5 s puts about 7 s
// between two requests.
constexpr Clock::duration kPollPause = 2s;
constexpr Clock::duration kRingLimit = 120s;

// Unsettled stands for a failed request, a status outside 200 to 299, an unreadable body or an
// unknown status text. The loop treats it like Active, so a passing fault does not take a ring
// down.
enum class RingCheck { Active, Ended, Unsettled };

asio::awaitable<RingCheck> check_ring(StatusClient& client, const IncomingRing& ring, const std::string& url,
                                      const std::string& token) {
  auto log = module_logger(kLogTarget);
  auto answer = co_await client.post(url, token);
  if (!answer) {
    log->warn("ring check for {} failed: {}", ring.ring_id, answer.error());
    co_return RingCheck::Unsettled;
  }
  const StatusAnswer& a = answer.value();
  if (a.status < 200 || a.status > 299) {
    log->warn("ring check for {} answered {} {}", ring.ring_id, a.status, a.reason);
    co_return RingCheck::Unsettled;
  }
  auto body = read_ack_body(a.body);
  if (!body) {
    log->warn("ring check for {} unreadable: {}", ring.ring_id, body.error());
    co_return RingCheck::Unsettled;
  }
  const std::string& status = body.value().data.ring_status;
  if (status == "ended") co_return RingCheck::Ended;
  if (status == "active") co_return RingCheck::Active;
  co_return RingCheck::Unsettled;
}

}  // namespace

// "a/b" becomes "a%2Fb" and ".." becomes "%2E%2E", while "a.b" stays as it is. Empty text gives an
// empty segment.
std::string path_segment(std::string_view text) {
  // Written as they are, "." and ".." would step to this or the parent
  // folder; encoded they are an ordinary name.
  const bool only_dots = !text.empty() && text.find_first_not_of('.') == std::string_view::npos;
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : text) {
    // Where char is signed, a byte from 0x80 up would be negative and index outside kHex. As
    // unsigned, 0xC3 gives 12 and 3, so "%C3".
    const auto byte = static_cast<unsigned char>(c);
    const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (alnum || c == '-' || c == '_' || c == '~' || (c == '.' && !only_dots)) {
      out += c;
    } else {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0x0F];
    }
  }
  return out;
}

std::string ring_status_url(std::string_view external_url, std::string_view ring_id) {
  while (external_url.ends_with('/')) external_url.remove_suffix(1);
  std::string url(external_url);
  url += "/call-logs/";
  url += path_segment(ring_id);
  url += "/ack";
  return url;
}

// The parameters are taken by value so that the coroutine frame owns them: start_ring_watch
// returns while the task is still running.
asio::awaitable<void> ring_watch(fw::AppHandle app, IncomingRing ring, RingWatchEnv env) {
  AppState& state = app.state<AppState>();
  auto log = module_logger(kLogTarget);
  const std::string url = ring_status_url(ring.external_url, ring.ring_id);
  // The service names the node, but the token never travels in clear text
  // to another computer; the ring stays up until the service withdraws it.
  if (auto refused = clear_text_refusal(url)) {
    log->warn("ring watch for {} not started: {}", ring.ring_id, *refused);
    co_return;
  }
  auto client = env.make_client ? env.make_client(app) : make_curl_status_client(std::chrono::seconds(5));
  if (!client) {
    log->error("ring watch for {} not started: {}", ring.ring_id, client.error());
    co_return;
  }
  Clock& clock = *env.clock;
  const Clock::time_point start = clock.now();

  for (;;) {
    co_await clock.sleep(kPollPause);
    // Looked up after the sleep, so a ring that went away during the pause causes no further
    // request.
    if (!state.is_ring_live(ring.ring_id)) co_return;

    // Tested once per turn, so the limit can be overrun: a check begun at 119 s that takes 5 s
    // moves the next test to about 126 s. Past the limit the node is not asked again.
    bool over = clock.now() - start >= kRingLimit;
    if (!over) {
      // Fetched anew each turn, so a token replaced during the ring is used from the next check
      // on.
      auto creds = state.listener_credentials();
      if (!creds) continue;  // no one to ask for; the limit still runs
      over = co_await check_ring(*client.value(), ring, url, creds->token) == RingCheck::Ended;
    }
    if (over && state.remove_ring(ring.ring_id)) {
      log->info("ring {} is over; taking it down", ring.ring_id);
      refresh_toast(app);
      co_return;
    }
    // Someone else took the ring away meanwhile: the next turn ends the watch.
  }
}

void start_ring_watch(const fw::AppHandle& app, IncomingRing ring, RingWatchEnv env) {
  app.runtime().spawn(ring_watch(app, std::move(ring), std::move(env)));
}

}  // namespace quillmere
