// WebSocket servers of the test's own on 127.0.0.1, plain or over TLS: each
// accepts one connection and plays a script on it on its own thread with
// blocking calls.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include <openssl/ssl.h>

#include <boost/asio/buffer.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/address.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include "test_certificates.h"

namespace quillmere::test {

using ServerSocket = boost::beast::websocket::stream<boost::asio::ip::tcp::socket>;
using TlsServerSocket =
    boost::beast::websocket::stream<boost::asio::ssl::stream<boost::asio::ip::tcp::socket>>;

template <class Ws>
std::string read_text(Ws& ws) {
  boost::beast::flat_buffer buffer;
  ws.read(buffer);
  return boost::beast::buffers_to_string(buffer.data());
}

template <class Ws>
void send(Ws& ws, const std::string& text) {
  ws.text(true);
  ws.write(boost::asio::buffer(text));
}

inline std::string ring_frame(const std::string& id) {
  return R"({"type":"incoming_ring","ring_id":")" + id +
         R"(","caller_name":"Ann","caller_number":"+15550100","external_url":"https://node.example","queue":null})";
}

inline const std::string kAccepted =
    R"({"type":"authenticate","success":true,"data":{"session_id":"s","user_id":"u","last_inbound_seq":0}})";

// The listening socket and the thread that serves its one connection.
class LoopbackServer {
 public:
  ~LoopbackServer() { join(); }
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  void join() {
    if (thread_.joinable()) thread_.join();
  }
  unsigned short port() const { return port_; }

 protected:
  LoopbackServer() : acceptor_(io_, {boost::asio::ip::make_address("127.0.0.1"), 0}) {
    port_ = acceptor_.local_endpoint().port();
  }

  // Accepts one connection and hands it to `serve` on the server's thread;
  // whatever `serve` throws (the client went away or refused the
  // handshake) ends it.
  void start(std::function<void(boost::asio::ip::tcp::socket)> serve) {
    thread_ = std::thread([this, serve = std::move(serve)] {
      try {
        boost::asio::ip::tcp::socket socket(io_);
        acceptor_.accept(socket);
        serve(std::move(socket));
      } catch (const std::exception&) {
      }
    });
  }

 private:
  boost::asio::io_context io_;
  boost::asio::ip::tcp::acceptor acceptor_;
  unsigned short port_ = 0;
  std::thread thread_;
};

// Plain WebSocket: the service at "http://127.0.0.1:PORT/".
class ScriptedServer : public LoopbackServer {
 public:
  using Script = std::function<void(ServerSocket&)>;
  explicit ScriptedServer(Script script) {
    start([script = std::move(script)](boost::asio::ip::tcp::socket socket) {
      ServerSocket ws(std::move(socket));
      ws.accept();
      script(ws);
    });
  }
  std::string base_url() const { return "http://127.0.0.1:" + std::to_string(port()) + "/"; }
};

// WebSocket over TLS with the certificate given, for "https://HOST:PORT/".
class TlsScriptedServer : public LoopbackServer {
 public:
  using Script = std::function<void(TlsServerSocket&)>;
  TlsScriptedServer(const IssuedCert& cert, Script script) : tls_(boost::asio::ssl::context::tls_server) {
    tls_.use_certificate(boost::asio::buffer(cert.cert_pem), boost::asio::ssl::context::pem);
    tls_.use_private_key(boost::asio::buffer(cert.key_pem), boost::asio::ssl::context::pem);
    start([this, script = std::move(script)](boost::asio::ip::tcp::socket socket) {
      TlsServerSocket ws(std::move(socket), tls_);
      ws.next_layer().handshake(boost::asio::ssl::stream_base::server);
      if (const char* name = SSL_get_servername(ws.next_layer().native_handle(), TLSEXT_NAMETYPE_host_name)) {
        server_name_ = name;
      }
      handshake_done_ = true;
      ws.accept();
      script(ws);
    });
  }
  // The server's thread uses the TLS context to its end.
  ~TlsScriptedServer() { join(); }

  std::string base_url(const std::string& host) const {
    return "https://" + host + ":" + std::to_string(port()) + "/";
  }
  // After join(): whether the TLS handshake succeeded, and the server name
  // the client sent in it, if any.
  bool handshake_done() const { return handshake_done_; }
  const std::optional<std::string>& server_name() const { return server_name_; }

 private:
  boost::asio::ssl::context tls_;
  bool handshake_done_ = false;
  std::optional<std::string> server_name_;
};

}  // namespace quillmere::test
