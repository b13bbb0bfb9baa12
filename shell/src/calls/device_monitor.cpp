#include "calls/device_monitor.h"

#include <mutex>

#include <gst/gst.h>

namespace quillmere::calls {

struct DeviceMonitor::Impl {
  explicit Impl(MediaThread& t) : thread(t) {}
  MediaThread& thread;
  GstDeviceMonitor* monitor = nullptr;  // media thread
  GSource* bus_source = nullptr;
  mutable std::mutex lock;
  std::vector<AudioDevice> list;
  std::function<void()> changed;
  bool started = false;

  void refresh() {
    std::vector<AudioDevice> next;
    GList* found = gst_device_monitor_get_devices(monitor);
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
    if (impl->bus_source) {
      g_source_destroy(impl->bus_source);
      g_source_unref(impl->bus_source);
    }
    if (impl->monitor) {
      gst_device_monitor_stop(impl->monitor);
      gst_object_unref(impl->monitor);
    }
    impl->monitor = nullptr;
  });
}

void DeviceMonitor::start() {
  auto impl = impl_;
  impl->thread.run_and_wait([impl] {
    if (impl->started) return;
    impl->started = true;
    impl->monitor = gst_device_monitor_new();
    gst_device_monitor_add_filter(impl->monitor, "Audio/Source", nullptr);
    gst_device_monitor_add_filter(impl->monitor, "Audio/Sink", nullptr);
    GstBus* bus = gst_device_monitor_get_bus(impl->monitor);
    impl->bus_source = gst_bus_create_watch(bus);
    g_source_set_callback(
        impl->bus_source,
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
        impl.get(), nullptr);
    g_source_attach(impl->bus_source, impl->thread.context());
    gst_object_unref(bus);
    gst_device_monitor_start(impl->monitor);
    impl->refresh();
  });
}

std::vector<AudioDevice> DeviceMonitor::devices() const {
  std::lock_guard guard(impl_->lock);
  return impl_->list;
}

void DeviceMonitor::on_change(std::function<void()> callback) {
  std::lock_guard guard(impl_->lock);
  impl_->changed = std::move(callback);
}

}  // namespace quillmere::calls
