// One listener session: connect, authenticate, then serve rings until
// something ends the session.
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/experimental/awaitable_operators.hpp>
#include <boost/asio/ip/address.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include "cloexec_socket.h"
#include "fw/queue.h"
#include "module_logger.h"
#include "state.h"
#include "toast.h"
#include "token_transport.h"
#include "ws_listener.h"

namespace quillmere {

namespace {

namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;
using namespace asio::experimental::awaitable_operators;

constexpr const char* kLogTarget = "quillmere_lib::ws_listener";

constexpr auto kNoThrow = asio::as_tuple(asio::use_awaitable);

// What a socket URL names.
struct Endpoint {
  bool tls = false;
  std::string host;         // without brackets
  std::string port;
  std::string host_header;  // the authority as written
  std::string target;       // path and query, at least "/"
};

fw::Result<Endpoint> parse_socket_url(std::string_view url) {
  Endpoint ep;
  if (url.starts_with("ws://")) {
    url.remove_prefix(5);
  } else if (url.starts_with("wss://")) {
    ep.tls = true;
    url.remove_prefix(6);
  } else {
    return fw::err("unsupported URL scheme");
  }
  if (auto hash = url.find('#'); hash != std::string_view::npos) url = url.substr(0, hash);
  const std::size_t end = url.find_first_of("/?");
  std::string_view authority = url.substr(0, end);
  std::string_view rest = end == std::string_view::npos ? std::string_view{} : url.substr(end);
  if (auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  ep.host_header = std::string(authority);
  ep.target = rest.starts_with('/') ? std::string(rest) : "/" + std::string(rest);

  std::string_view host = authority;
  std::string_view port;
  if (authority.starts_with('[')) {
    const std::size_t close = authority.find(']');
    if (close == std::string_view::npos) return fw::err("malformed host in URL");
    host = authority.substr(1, close - 1);
    std::string_view after = authority.substr(close + 1);
    if (!after.empty()) {
      if (!after.starts_with(':')) return fw::err("malformed host in URL");
      port = after.substr(1);
    }
  } else if (auto colon = authority.rfind(':'); colon != std::string_view::npos) {
    host = authority.substr(0, colon);
    port = authority.substr(colon + 1);
  }
  if (host.empty()) return fw::err("no host in URL");
  if (port.empty()) port = ep.tls ? "443" : "80";
  if (port.find_first_not_of("0123456789") != std::string_view::npos) return fw::err("malformed port in URL");
  ep.host = std::string(host);
  ep.port = std::string(port);
  return ep;
}

// One message as the socket delivered it, or the end of the socket.
struct Message {
  bool text = false;
  std::string data;
};
struct ReadEnd {
  std::string reason;
};
using RawRead = std::variant<Message, ReadEnd>;

// What one read gives the session.
struct NothingUsable {};
using NextFrame = std::variant<ServerFrame, NothingUsable, ReadEnd>;

bool is_end_of_stream(const boost::system::error_code& ec) {
  return ec == websocket::error::closed || ec == asio::error::eof || ec == beast::http::error::end_of_stream ||
         ec == ssl::error::stream_truncated;
}

// Waits for the next message; there is no read time-out. Pings are
// answered by the WebSocket client while it reads.
template <class Ws>
asio::awaitable<RawRead> read_message(Ws& ws) {
  beast::flat_buffer buffer;
  auto [ec, n] = co_await ws.async_read(buffer, kNoThrow);
  (void)n;
  if (ec) {
    if (is_end_of_stream(ec)) co_return ReadEnd{"socket closed"};
    co_return ReadEnd{"read: " + ec.message()};
  }
  co_return Message{ws.got_text(), beast::buffers_to_string(buffer.data())};
}

NextFrame interpret(RawRead read) {
  if (auto* end = std::get_if<ReadEnd>(&read)) return std::move(*end);
  Message& message = std::get<Message>(read);
  if (!message.text) return NothingUsable{};
  auto frame = decode_server_frame(message.data);
  if (!frame) {
    module_logger(kLogTarget)->warn("ignoring unparsable frame: {}", frame.error());
    return NothingUsable{};
  }
  return std::move(frame).value();
}

// The reading half of the socket: one decoded frame, nothing usable, or
// the end with its reason.
template <class Ws>
asio::awaitable<NextFrame> next_server_frame(Ws& ws) {
  co_return interpret(co_await read_message(ws));
}

std::string refusal_reason(const std::vector<ServerError>& errors) {
  if (errors.empty()) return "no reason given";
  std::string reason;
  for (const ServerError& e : errors) {
    if (!reason.empty()) reason += ", ";
    reason += e.code + ": " + e.detail;
  }
  return reason;
}

SessionEnd disconnected(std::string reason, bool authenticated) {
  return SessionEnd{SessionEnd::Disconnected{std::move(reason), authenticated}};
}

// Everything a serving session uses besides the socket.
struct Serving {
  const fw::AppHandle& app;
  fw::watch::NotifyReceiver& session_rx;
  const RingWatchStarter& start_watch;
};

void handle_frame(const Serving& s, const ServerFrame& frame) {
  AppState& state = s.app.state<AppState>();
  if (const auto* ring = std::get_if<IncomingRing>(&frame.value)) {
    module_logger(kLogTarget)->info("incoming ring {}", ring->ring_id);
    if (!state.push_ring(*ring)) return;
    refresh_toast(s.app);
    if (s.start_watch) s.start_watch(s.app, *ring);
  } else if (const auto* canceled = std::get_if<ServerFrame::RingCanceled>(&frame.value)) {
    if (!state.remove_ring(canceled->ring_id)) return;
    module_logger(kLogTarget)->info("ring {} canceled", canceled->ring_id);
    refresh_toast(s.app);
  }
  // A second authenticate reply and other frames are not ours.
}

// Reads messages ahead for the serving loop, so that waiting for the next
// one can race the other sources without ever cancelling a socket read.
// Ends after delivering the end of the socket.
template <class Ws>
asio::awaitable<void> read_ahead(Ws& ws, fw::queue::Sender<RawRead> out) {
  for (;;) {
    RawRead read = co_await read_message(ws);
    const bool end = std::holds_alternative<ReadEnd>(read);
    out.send(std::move(read));
    if (end) co_return;
  }
}

// Serves until something ends the session. Each turn takes the first ready
// source in a fixed order: session change, outbound queue, next message.
template <class Ws>
asio::awaitable<SessionEnd> serve(Ws& ws, const Serving& s, fw::queue::Receiver<std::string>& outbound,
                                  fw::queue::Receiver<RawRead>& messages) {
  // The session ends with the socket dropped, without a closing handshake;
  // that also ends the read-ahead, on every way out, a fault included.
  struct DropSocket {
    Ws& ws;
    ~DropSocket() {
      boost::system::error_code ignored;
      beast::get_lowest_layer(ws).socket().close(ignored);
    }
  } drop{ws};

  bool outbound_open = true;
  std::optional<std::string> pending_text;
  std::optional<RawRead> pending_message;
  for (;;) {
    if (s.session_rx.has_changed()) {
      s.session_rx.mark_seen();
      co_return SessionEnd{SessionEnd::SessionChanged{}};
    }
    if (!pending_text && outbound_open) pending_text = outbound.try_recv();
    if (pending_text) {
      std::string text = std::move(*pending_text);
      pending_text.reset();
      auto [ec, n] = co_await ws.async_write(asio::buffer(text), kNoThrow);
      (void)n;
      if (ec) co_return disconnected("send: " + ec.message(), true);
      continue;
    }
    if (!pending_message) pending_message = messages.try_recv();
    if (pending_message) {
      NextFrame next = interpret(std::move(*pending_message));
      pending_message.reset();
      if (auto* end = std::get_if<ReadEnd>(&next)) co_return disconnected(std::move(end->reason), true);
      if (auto* frame = std::get_if<ServerFrame>(&next)) handle_frame(s, *frame);
      continue;
    }

    // Nothing is ready: wait for the first source; the next turn applies
    // the order again to whatever has become ready meanwhile.
    if (outbound_open) {
      auto ready = co_await (s.session_rx.changed() || outbound.recv() || messages.recv());
      switch (ready.index()) {
        case 0:
          co_return SessionEnd{SessionEnd::SessionChanged{}};
        case 1:
          pending_text = std::move(std::get<1>(ready));
          // The queue's last sender is gone: serve on without it.
          if (!pending_text) outbound_open = false;
          break;
        default:
          pending_message = std::move(std::get<2>(ready));
          break;
      }
    } else {
      auto ready = co_await (s.session_rx.changed() || messages.recv());
      if (ready.index() == 0) co_return SessionEnd{SessionEnd::SessionChanged{}};
      pending_message = std::move(std::get<1>(ready));
    }
  }
}

// Authenticates on an open socket, then serves.
template <class Ws>
asio::awaitable<SessionEnd> authenticate_and_serve(Ws& ws, const SessionCreds& creds, const Serving& s) {
  ws.text(true);
  const std::string hello = encode_client_frame(ClientFrame{ClientFrame::Authenticate{creds.token}});
  {
    auto [ec, n] = co_await ws.async_write(asio::buffer(hello), kNoThrow);
    (void)n;
    if (ec) co_return disconnected("send auth: " + ec.message(), false);
  }

  // Until the reply only the reply counts: rings, cancellations and the
  // session notification are not watched.
  for (;;) {
    NextFrame next = co_await next_server_frame(ws);
    if (auto* end = std::get_if<ReadEnd>(&next)) co_return disconnected(end->reason + " during auth", false);
    auto* frame = std::get_if<ServerFrame>(&next);
    if (!frame) continue;
    auto* reply = std::get_if<ServerFrame::Authenticate>(&frame->value);
    if (!reply) continue;
    if (!reply->success) co_return SessionEnd{SessionEnd::Rejected{refusal_reason(reply->errors)}};
    break;
  }
  module_logger(kLogTarget)->info("ring listener authenticated");

  auto [outbound_tx, outbound_rx] = fw::queue::channel<std::string>();
  s.app.state<AppState>().set_outbound(std::move(outbound_tx));

  auto [messages_tx, messages_rx] = fw::queue::channel<RawRead>();
  co_return co_await (serve(ws, s, outbound_rx, messages_rx) && read_ahead(ws, std::move(messages_tx)));
}

asio::awaitable<std::optional<std::string>> open_tcp(beast::tcp_stream& stream, const Endpoint& ep) {
  tcp::resolver resolver(co_await asio::this_coro::executor);
  auto [resolve_ec, endpoints] = co_await resolver.async_resolve(ep.host, ep.port, kNoThrow);
  if (resolve_ec) co_return resolve_ec.message();
  co_return co_await connect_cloexec(stream, endpoints);
}

asio::awaitable<SessionEnd> plain_session(const Endpoint& ep, const SessionCreds& creds, const Serving& s) {
  websocket::stream<beast::tcp_stream> ws(co_await asio::this_coro::executor);
  if (auto failed = co_await open_tcp(ws.next_layer(), ep)) co_return disconnected("connect: " + *failed, false);
  auto [ec] = co_await ws.async_handshake(ep.host_header, ep.target, kNoThrow);
  if (ec) co_return disconnected("connect: " + ec.message(), false);
  co_return co_await authenticate_and_serve(ws, creds, s);
}

asio::awaitable<SessionEnd> tls_session(const Endpoint& ep, const SessionCreds& creds, const Serving& s) {
  // The system's certificate store, the peer verified against the host name.
  ssl::context tls(ssl::context::tls_client);
  boost::system::error_code ec;
  tls.set_default_verify_paths(ec);
  if (ec) co_return disconnected("connect: " + ec.message(), false);
  tls.set_verify_mode(ssl::verify_peer);

  websocket::stream<ssl::stream<beast::tcp_stream>> ws(co_await asio::this_coro::executor, tls);
  auto& tls_stream = ws.next_layer();
  boost::system::error_code not_an_address;
  (void)asio::ip::make_address(ep.host, not_an_address);
  if (not_an_address && !SSL_set_tlsext_host_name(tls_stream.native_handle(), ep.host.c_str())) {
    co_return disconnected("connect: cannot set the TLS server name", false);
  }
  tls_stream.set_verify_callback(ssl::host_name_verification(ep.host));

  if (auto failed = co_await open_tcp(beast::get_lowest_layer(ws), ep)) {
    co_return disconnected("connect: " + *failed, false);
  }
  if (auto [hs_ec] = co_await tls_stream.async_handshake(ssl::stream_base::client, kNoThrow); hs_ec) {
    co_return disconnected("connect: " + hs_ec.message(), false);
  }
  if (auto [ws_ec] = co_await ws.async_handshake(ep.host_header, ep.target, kNoThrow); ws_ec) {
    co_return disconnected("connect: " + ws_ec.message(), false);
  }
  co_return co_await authenticate_and_serve(ws, creds, s);
}

}  // namespace

std::string websocket_url(std::string_view base_url) {
  while (base_url.ends_with('/')) base_url.remove_suffix(1);
  std::string url(base_url);
  auto replace_all = [&url](std::string_view from, std::string_view to) {
    for (std::size_t at = url.find(from); at != std::string::npos; at = url.find(from, at + to.size())) {
      url.replace(at, from.size(), to);
    }
  };
  replace_all("http://", "ws://");
  replace_all("https://", "wss://");
  return url + "/ws";
}

asio::awaitable<SessionEnd> listener_session(SessionCreds creds, fw::AppHandle app,
                                             fw::watch::NotifyReceiver& session_rx, RingWatchStarter start_watch) {
  const Serving serving{app, session_rx, start_watch};
  auto endpoint = parse_socket_url(websocket_url(creds.base_url));
  if (!endpoint) co_return disconnected("connect: " + endpoint.error(), false);
  // The token goes in clear text only to this computer (the local stand-in).
  if (!endpoint.value().tls && !is_loopback_host(endpoint.value().host)) {
    co_return disconnected("connect: refusing to send the token over ws:// to " + endpoint.value().host, false);
  }
  if (endpoint.value().tls) co_return co_await tls_session(endpoint.value(), creds, serving);
  co_return co_await plain_session(endpoint.value(), creds, serving);
}

}  // namespace quillmere
