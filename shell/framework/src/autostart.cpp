/*
 * Chooses the store behind the start-at-login setting and wraps a store as a plugin. When the
 * autostart folder or the program's path cannot be resolved, the factory still returns a store,
 * one that answers each operation with the reason. Callers therefore get a non-null pointer and
 * meet the failure when they use it.
 */
#include "fw/autostart.h"

#include <utility>

namespace fw {

namespace {

// Stands in for the store when the entry's place cannot be resolved.
class UnavailableAutostartStore final : public AutostartStore {
 public:
  explicit UnavailableAutostartStore(std::string reason) : reason_(std::move(reason)) {}
  Result<void> enable() override { return err(reason_); }
  Result<void> disable() override { return err(reason_); }
  Result<bool> is_enabled() override { return err(reason_); }

 private:
  std::string reason_;
};

}  // namespace

std::shared_ptr<AutostartStore> make_autostart_store(std::string identifier, std::string name,
                                                     std::vector<std::string> args) {
  auto dir = xdg_autostart_dir();
  if (!dir) return std::make_shared<UnavailableAutostartStore>(dir.error());
  auto exe = current_executable();
  if (!exe) return std::make_shared<UnavailableAutostartStore>(exe.error());
  return std::make_shared<XdgAutostartStore>(XdgAutostartOptions{
      std::move(dir).value(), std::move(exe).value(), std::move(identifier), std::move(name), std::move(args)});
}

AutostartPlugin::AutostartPlugin(std::shared_ptr<AutostartStore> store) : store_(std::move(store)) {}

std::string AutostartPlugin::name() const { return "autostart"; }

// Nothing is registered at start-up; the plugin just holds its store.
Result<void> AutostartPlugin::initialize(AppHandle& /*app*/) { return {}; }

}  // namespace fw
