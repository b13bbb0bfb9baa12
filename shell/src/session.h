// The session the pages hand over (service base URL and bearer token), kept
// in "ring-listener-session.json" in the application-data folder so the ring
// listener can run with no page loaded, also right after a start at login;
// and the start-at-login entry that follows it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "fw/app.h"

namespace fw {
class AutostartStore;
}

namespace quillmere {

struct SessionCreds {
  std::string base_url, token;
  bool operator==(const SessionCreds&) const = default;
};

inline constexpr std::string_view kSessionFileName = "ring-listener-session.json";

// Creates `app_data_dir` with any missing parents (new folders are private to
// the user, mode 0700) and returns it joined with the session file name.
// An existing folder that is a link, another user's or writable by others is
// refused: none, with a warning that the session stays in memory only; the
// same when the folder cannot be created.
std::optional<std::filesystem::path> session_file_path(const std::filesystem::path& app_data_dir);

// The same for the application's data folder; none when it cannot be resolved.
inline std::optional<std::filesystem::path> session_file_path(const fw::AppHandle& app) {
  auto dir = app.app_data_dir();
  if (!dir) return std::nullopt;
  return session_file_path(dir.value());
}

// The file's content: {"base_url":...,"token":...}, compact, in this order.
std::string encode_session(const SessionCreds& creds);

// Reads the file's content: one JSON object with white space around it at
// most, both members present as text and neither given twice, any order,
// further members ignored. Anything else is no session.
std::optional<SessionCreds> decode_session(std::string_view text);

// A session: replaces the file's content as a whole (a new file of mode 0600,
// flushed to disk, then renamed over the old one, so a crash never leaves a
// half-written session). No session: deletes the file. No path: nothing.
// Failures are ignored and nothing is logged: the in-memory session already
// holds, and the next start restores whatever the file then holds.
void save_session(const std::optional<std::filesystem::path>& path, const std::optional<SessionCreds>& creds);

// The stored session, or none when there is no path, no readable file or the
// content does not decode. Never logs.
std::optional<SessionCreds> load_session(const std::optional<std::filesystem::path>& path);

// The session stored for this application, for the setup hook to put in the
// shell state at start-up.
inline std::optional<SessionCreds> restore_session(const fw::AppHandle& app) {
  return load_session(session_file_path(app));
}

// Turns the start-at-login entry on or off. A failure is logged as a warning
// ("autostart enable: ..." or "autostart disable: ...") and otherwise ignored:
// the session change it follows stands.
void set_autostart(fw::AutostartStore& store, bool enable);

}  // namespace quillmere
