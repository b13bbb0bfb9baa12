#include "calls/device_monitor.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include <gst/gst.h>

namespace quillmere::calls {

namespace {

// How often the sound server is looked at.
constexpr guint kServerPollMs = 1000;

std::optional<std::string> server_socket_path() {
  if (const char* server = std::getenv("PULSE_SERVER"); server && *server) {
    std::string text(server);
    if (text.rfind("unix:", 0) == 0) return text.substr(5);
    if (text.front() == '/') return text;
    return std::nullopt;  // a network address: not looked at here
  }
  if (const char* runtime = std::getenv("PULSE_RUNTIME_PATH"); runtime && *runtime) {
    return std::string(runtime) + "/native";
  }
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
    return std::string(runtime) + "/pulse/native";
  }
  return std::nullopt;
}

bool accepts_connection(const std::string& path) {
  sockaddr_un address{};
  if (path.size() >= sizeof(address.sun_path)) return false;
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
  ::close(fd);
  return connected;
}

}  // namespace

std::optional<std::string> DeviceMonitor::sound_server() {
  const auto path = server_socket_path();
  if (!path) {
    if (const char* server = std::getenv("PULSE_SERVER"); server && *server) return std::string(server);
    return std::nullopt;
  }
  struct stat info{};
  if (::stat(path->c_str(), &info) != 0 || !S_ISSOCK(info.st_mode) || !accepts_connection(*path)) return std::nullopt;
  // A socket made anew at the same path may get the inode the last one had
  // (ext4 hands a freed inode out again at once): its change time tells a
  // daemon started anew from the one the monitor reached.
  return *path + "#" + std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino) + "@" +
         std::to_string(info.st_ctim.tv_sec) + "." + std::to_string(info.st_ctim.tv_nsec);
}

struct DeviceMonitor::Impl {
  explicit Impl(MediaThread& t) : thread(t) {}
  MediaThread& thread;
  GstDeviceMonitor* monitor = nullptr;  // media thread
  GSource* bus_source = nullptr;
  GSource* poll_source = nullptr;
  std::optional<std::string> server;  // media thread: the one the monitor was started on
  mutable std::mutex lock;
  std::vector<AudioDevice> list;
  std::function<void()> changed;
  bool started = false;

  // Media thread: the monitor started anew on the server there is now.
  void start_monitor() {
    stop_monitor();
    server = sound_server();
    monitor = gst_device_monitor_new();
    gst_device_monitor_add_filter(monitor, "Audio/Source", nullptr);
    gst_device_monitor_add_filter(monitor, "Audio/Sink", nullptr);
    GstBus* bus = gst_device_monitor_get_bus(monitor);
    bus_source = gst_bus_create_watch(bus);
    g_source_set_callback(
        bus_source,
        G_SOURCE_FUNC(static_cast<GstBusFunc>([](GstBus*, GstMessage* message, gpointer data) -> gboolean {
          auto* self = static_cast<Impl*>(data);
          switch (GST_MESSAGE_TYPE(message)) {
            case GST_MESSAGE_DEVICE_ADDED:
            case GST_MESSAGE_DEVICE_REMOVED:
            case GST_MESSAGE_DEVICE_CHANGED:
              if (self->monitor) self->refresh();
              break;
            default:
              break;
          }
          return G_SOURCE_CONTINUE;
        })),
        this, nullptr);
    g_source_attach(bus_source, thread.context());
    gst_object_unref(bus);
    gst_device_monitor_start(monitor);
    refresh();
  }

  void stop_monitor() {
    if (bus_source) {
      g_source_destroy(bus_source);
      g_source_unref(bus_source);
      bus_source = nullptr;
    }
    if (monitor) {
      gst_device_monitor_stop(monitor);
      gst_object_unref(monitor);
      monitor = nullptr;
    }
  }

  // Media thread: a server that came, went or is another one since the
  // monitor started gets a monitor of its own.
  // A server that answers but gave the monitor no device at all is one the
  // monitor could not reach as it started (a daemon still setting up, or one
  // that went and came back in between): it is tried again too.
  void follow_server() {
    if (!started) return;
    const auto now = sound_server();
    const bool unreached = now && [this] {
      std::lock_guard guard(lock);
      return list.empty();
    }();
    if (now == server && !unreached) return;
    start_monitor();
  }

  void refresh() {
    std::vector<AudioDevice> next;
    // No server, no devices: whatever the provider still holds is gone.
    GList* found = server ? gst_device_monitor_get_devices(monitor) : nullptr;
    for (GList* item = found; item; item = item->next) {
      GstDevice* device = GST_DEVICE(item->data);
      AudioDevice entry;
      if (gst_device_has_classes(device, "Audio/Source")) {
        entry.kind = "audioinput";
      } else if (gst_device_has_classes(device, "Audio/Sink")) {
        entry.kind = "audiooutput";
      } else {
        continue;
      }
      GstStructure* props = gst_device_get_properties(device);
      // A speaker's monitor is no microphone.
      const gchar* device_class = props ? gst_structure_get_string(props, "device.class") : nullptr;
      const bool monitor_source = device_class && g_strcmp0(device_class, "monitor") == 0;
      if (props) gst_structure_free(props);
      if (monitor_source) continue;
      GObjectClass* klass = G_OBJECT_GET_CLASS(device);
      if (g_object_class_find_property(klass, "internal-name")) {
        gchar* name = nullptr;
        g_object_get(device, "internal-name", &name, nullptr);
        entry.id = name ? name : "";
        g_free(name);
      }
      if (g_object_class_find_property(klass, "is-default")) {
        gboolean is_default = FALSE;
        g_object_get(device, "is-default", &is_default, nullptr);
        entry.is_default = is_default != FALSE;
      }
      gchar* label = gst_device_get_display_name(device);
      entry.label = label ? label : "";
      g_free(label);
      if (entry.id.empty()) entry.id = entry.label;
      if (!entry.id.empty()) next.push_back(std::move(entry));
    }
    g_list_free_full(found, gst_object_unref);
    std::function<void()> callback;
    {
      std::lock_guard guard(lock);
      const bool same = next.size() == list.size() &&
                        std::equal(next.begin(), next.end(), list.begin(), [](const AudioDevice& a, const AudioDevice& b) {
                          return a.id == b.id && a.kind == b.kind && a.label == b.label && a.is_default == b.is_default;
                        });
      if (same) return;
      list = std::move(next);
      callback = changed;
    }
    if (callback) callback();
  }
};

DeviceMonitor::DeviceMonitor(MediaThread& thread) : impl_(std::make_shared<Impl>(thread)) {}

DeviceMonitor::~DeviceMonitor() {
  auto impl = impl_;
  impl->thread.run_and_wait([impl] {
    if (impl->poll_source) {
      g_source_destroy(impl->poll_source);
      g_source_unref(impl->poll_source);
      impl->poll_source = nullptr;
    }
    impl->stop_monitor();
  });
}

void DeviceMonitor::start() {
  auto impl = impl_;
  impl->thread.run_and_wait([impl] {
    if (impl->started) return;
    impl->started = true;
    impl->start_monitor();
    impl->poll_source = g_timeout_source_new(kServerPollMs);
    g_source_set_callback(
        impl->poll_source,
        [](gpointer data) -> gboolean {
          static_cast<Impl*>(data)->follow_server();
          return G_SOURCE_CONTINUE;
        },
        impl.get(), nullptr);
    g_source_attach(impl->poll_source, impl->thread.context());
  });
}

std::vector<AudioDevice> DeviceMonitor::devices() const {
  const auto has_microphone = [this] {
    std::lock_guard guard(impl_->lock);
    return std::any_of(impl_->list.begin(), impl_->list.end(), [](const AudioDevice& d) { return d.kind == "audioinput"; });
  };
  if (!has_microphone()) {
    auto impl = impl_;
    impl->thread.run_and_wait([impl] { impl->follow_server(); });
  }
  std::lock_guard guard(impl_->lock);
  return impl_->list;
}

void DeviceMonitor::on_change(std::function<void()> callback) {
  std::lock_guard guard(impl_->lock);
  impl_->changed = std::move(callback);
}

}  // namespace quillmere::calls
