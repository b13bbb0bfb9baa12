#include "calls/gst_engine.h"

#include <chrono>
#include <thread>

#include <gst/gst.h>

#include "calls/device_monitor.h"
#include "calls/engine_start.h"
#include "calls/media_thread.h"
#include "calls/pipeline.h"
#include "log.h"

namespace quillmere::calls {

namespace {

const char* kLogTarget = "quillmere_lib::calls";

// Runs on the starter thread, once GStreamer is up (or failed to come up).
MediaSupport find_elements(MediaThread& thread) {
  MediaSupport support;
  if (!thread.gst_ready()) {
    support.missing.emplace_back("gstreamer");
    return support;
  }
  for (const char* name : kRequiredElements) {
    GstElementFactory* factory = gst_element_factory_find(name);
    if (!factory) {
      support.missing.emplace_back(name);
      continue;
    }
    gst_object_unref(factory);
  }
  support.available = support.missing.empty();
  return support;
}

// Makes one of each element and lets it go: their plug-ins load and the
// DTLS certificate that every leg shares is made here, not while a caller
// waits for the first call's offer.
void warm_up() {
  for (const char* name : kRequiredElements) {
    if (GstElement* element = gst_element_factory_make(name, nullptr)) gst_object_unref(gst_object_ref_sink(element));
  }
}

// Made and used on the main thread; only the starter thread runs beside it,
// and it touches nothing but the media thread, the monitor and the start
// record, all three made before it.
class GstEngine final : public MediaEngine {
 public:
  GstEngine() {
    if (!start_.begin()) return;
    thread_ = std::make_unique<MediaThread>();
    monitor_ = std::make_unique<DeviceMonitor>(*thread_);
    starter_ = std::thread([this] {
      const auto began = std::chrono::steady_clock::now();
      MediaSupport support = find_elements(*thread_);
      // The first device list is in before anyone hears that calls can start.
      if (support.available) {
        warm_up();
        monitor_->start();
      }
      const auto ms =
          std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began).count();
      if (support.available) {
        logger(kLogTarget)->info("media engine ready in {} ms", ms);
      } else {
        logger(kLogTarget)->warn("calls cannot start here: {} media elements missing", support.missing.size());
      }
      start_.finish(std::move(support));
    });
  }

  MediaSupport support() override {
    if (auto known = start_.known()) return *known;
    const auto began = std::chrono::steady_clock::now();
    MediaSupport support = start_.wait();
    logger(kLogTarget)->info("waited {} ms for the media engine to start",
                             std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began).count());
    return support;
  }

  void when_started(std::function<void()> callback) override { start_.when_finished(std::move(callback)); }

  void open_leg(const ElementIceServers& servers, std::optional<std::string> output_device, const AudioProcessing& processing,
                LegEventSink sink, LegBuilt built) override {
    if (!support().available) return built(nullptr);
    build_pipeline_leg(*thread_, servers, std::move(output_device), processing, std::move(sink), std::move(built));
  }

  std::vector<AudioDevice> devices() override {
    if (!support().available) return {};
    return monitor_->devices();
  }

  // Needs no waiting: the monitor keeps the callback until it has a change
  // to report, which it never has where calls cannot start.
  void on_devices_changed(std::function<void()> callback) override { monitor_->on_change(std::move(callback)); }

  ~GstEngine() override {
    if (starter_.joinable()) starter_.join();
    monitor_.reset();
    thread_.reset();
  }

 private:
  EngineStart start_;
  std::unique_ptr<MediaThread> thread_;
  std::unique_ptr<DeviceMonitor> monitor_;
  std::thread starter_;
};

}  // namespace

std::shared_ptr<MediaEngine> make_gst_engine() { return std::make_shared<GstEngine>(); }

}  // namespace quillmere::calls
