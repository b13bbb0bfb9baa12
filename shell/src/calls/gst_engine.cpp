#include "calls/gst_engine.h"

#include <mutex>

#include <gst/gst.h>

#include "calls/device_monitor.h"
#include "calls/media_thread.h"
#include "calls/pipeline.h"
#include "log.h"

namespace quillmere::calls {

namespace {

class GstEngine final : public MediaEngine {
 public:
  MediaSupport support() override {
    std::call_once(checked_, [this] {
      if (!thread().gst_ready()) {
        support_.missing.emplace_back("gstreamer");
        return;
      }
      for (const char* name : kRequiredElements) {
        GstElementFactory* factory = gst_element_factory_find(name);
        if (!factory) {
          support_.missing.emplace_back(name);
          continue;
        }
        gst_object_unref(factory);
      }
      support_.available = support_.missing.empty();
      if (!support_.available) {
        logger("quillmere_lib::calls")->warn("calls cannot start here: {} media elements missing", support_.missing.size());
      }
    });
    return support_;
  }

  std::unique_ptr<LegMedia> open_leg(const ElementIceServers& servers, std::optional<std::string> output_device,
                                     LegEventSink sink) override {
    if (!support().available) return nullptr;
    return make_pipeline_leg(thread(), servers, std::move(output_device), std::move(sink));
  }

  std::vector<AudioDevice> devices() override {
    if (!support().available) return {};
    return monitor().devices();
  }

  void on_devices_changed(std::function<void()> callback) override {
    if (!support().available) return;
    monitor().on_change(std::move(callback));
  }

  ~GstEngine() override {
    monitor_.reset();
    thread_.reset();
  }

 private:
  MediaThread& thread() {
    std::call_once(thread_started_, [this] { thread_ = std::make_unique<MediaThread>(); });
    return *thread_;
  }

  DeviceMonitor& monitor() {
    std::call_once(monitor_started_, [this] {
      monitor_ = std::make_unique<DeviceMonitor>(thread());
      monitor_->start();
    });
    return *monitor_;
  }

  std::once_flag thread_started_, checked_, monitor_started_;
  std::unique_ptr<MediaThread> thread_;
  std::unique_ptr<DeviceMonitor> monitor_;
  MediaSupport support_;
};

}  // namespace

std::shared_ptr<MediaEngine> make_gst_engine() { return std::make_shared<GstEngine>(); }

}  // namespace quillmere::calls
