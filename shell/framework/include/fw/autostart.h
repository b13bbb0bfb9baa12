// Start at login: a per-user login entry that starts the program with the
// launch arguments given at registration. The store is an interface so each
// platform keeps its own (an XDG autostart entry here, a Run-key value on
// Windows).
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "fw/app.h"
#include "fw/result.h"

namespace fw {

class AutostartStore {
 public:
  virtual ~AutostartStore() = default;
  // Creates or rewrites the entry; enabling twice leaves one entry.
  virtual Result<void> enable() = 0;
  // Removes the entry; an entry that is not there is already disabled.
  virtual Result<void> disable() = 0;
  virtual Result<bool> is_enabled() = 0;
};

// Linux: the desktop entry "<autostart_dir>/<identifier>.desktop" whose Exec
// line is the executable followed by the launch arguments.
struct XdgAutostartOptions {
  std::filesystem::path autostart_dir;  // usually $XDG_CONFIG_HOME/autostart
  std::filesystem::path executable;     // absolute path of the program
  std::string identifier;               // the entry's file name without ".desktop"
  std::string name;                     // the entry's Name= (shown by session managers)
  std::vector<std::string> args;        // launch arguments, e.g. {"--autostart"}
};

class XdgAutostartStore final : public AutostartStore {
 public:
  explicit XdgAutostartStore(XdgAutostartOptions options);

  Result<void> enable() override;
  Result<void> disable() override;
  Result<bool> is_enabled() override;

  std::filesystem::path entry_path() const;
  // The whole desktop entry as written by enable().
  std::string entry_text() const;

 private:
  XdgAutostartOptions options_;
};

// The Exec value for `program` and `args`: each argument that holds a reserved
// character is put in double quotes with " ` $ and \ escaped, "%" is doubled,
// and the line is then escaped as a desktop-entry string value.
std::string desktop_exec_line(const std::filesystem::path& program, const std::vector<std::string>& args);

// $XDG_CONFIG_HOME/autostart when that is an absolute path, else
// $HOME/.config/autostart (the home folder from the password database when
// HOME is unset).
Result<std::filesystem::path> xdg_autostart_dir();

// The running program's absolute path (/proc/self/exe).
Result<std::filesystem::path> current_executable();

// This platform's store for the running program. When the entry's place or
// the program's path cannot be found, every call of the store fails with the
// reason, so the caller logs it like any other start-at-login failure.
std::shared_ptr<AutostartStore> make_autostart_store(std::string identifier, std::string name,
                                                     std::vector<std::string> args);

// The start-at-login plugin: holds the store the application registered it
// with; the shell reaches the store through it.
class AutostartPlugin final : public Plugin {
 public:
  explicit AutostartPlugin(std::shared_ptr<AutostartStore> store);

  std::string name() const override;
  Result<void> initialize(AppHandle& app) override;
  AutostartStore& store() const { return *store_; }

 private:
  std::shared_ptr<AutostartStore> store_;
};

}  // namespace fw
