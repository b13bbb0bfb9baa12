/*
 * Stores the session as a small JSON file, reads it back, and switches the start-at-login entry.
 * session_file_path yields the path that save_session and load_session work on; without a path
 * both do nothing. encode_session and decode_session must agree on the member names, or a stored
 * session is lost at the next start.
 */
#include "session.h"

#include <memory>
#include <string>
#include <utility>


#include "fw/autostart.h"
#include "fw/protected_file.h"
#include "log.h"
#include "strict_json.h"

namespace quillmere {

namespace {

namespace fs = std::filesystem;
namespace sj = strict_json;

constexpr const char* kLogTarget = "quillmere_lib::commands::session";

}  // namespace

std::optional<fs::path> session_file_path(const fs::path& app_data_dir) {
  if (auto made = fw::create_protected_dir(app_data_dir); !made) {
    logger(kLogTarget)->warn("session folder not used ({}); the session is kept in memory only", made.error());
    return std::nullopt;
  }
  return app_data_dir / kSessionFileName;
}

std::string encode_session(const SessionCreds& creds) {
  return R"({"base_url":)" + sj::quote(creds.base_url) + R"(,"token":)" + sj::quote(creds.token) + "}";
}

std::optional<SessionCreds> decode_session(std::string_view text) {
  // Both members sit directly in the outer object, so one captured level is enough.
  auto parsed = sj::read(text, 1);
  if (!parsed || !sj::expect_object(parsed.value())) return std::nullopt;
  auto base_url = sj::required_text(parsed.value(), "base_url");
  auto token = sj::required_text(parsed.value(), "token");
  // Half a session is useless to the listener, so one bad member discards both.
  if (!base_url || !token) return std::nullopt;
  return SessionCreds{std::move(base_url).value(), std::move(token).value()};
}

void save_session(const std::optional<fs::path>& path, const std::optional<SessionCreds>& creds) {
  if (!path) return;
  if (creds) {
    (void)fw::write_protected_file(*path, encode_session(*creds));
  } else {
    // This overload reports through the error code instead of throwing, and a file that is already
    // gone is no error.
    std::error_code ignored;
    fs::remove(*path, ignored);
  }
}

std::optional<SessionCreds> load_session(const std::optional<fs::path>& path) {
  if (!path) return std::nullopt;
  auto content = fw::read_protected_file(*path);
  if (!content) return std::nullopt;
  return decode_session(content.value());
}

void set_autostart(fw::AutostartStore& store, bool enable) {
  auto result = enable ? store.enable() : store.disable();
  if (!result) logger(kLogTarget)->warn("autostart {}: {}", enable ? "enable" : "disable", result.error());
}

}  // namespace quillmere
