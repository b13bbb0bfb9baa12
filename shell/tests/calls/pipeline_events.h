// What the real-pipeline cases share: the leg's events as they come from the
// media thread, whether this build runs under ThreadSanitizer, whether an element exists,
// a leg's elements by factory, and a generous wait for a state of the media.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gst/gst.h>

#include "calls/leg_media.h"

namespace quillmere::calls::test {

struct LegEvents {
  std::mutex lock;
  std::condition_variable changed;
  std::vector<LegEvent> seen;
  // Called on the media thread for each event, before it is kept.
  std::function<void(const LegEvent&)> also;

  LegEventSink sink() {
    return [this](LegEvent event) {
      if (also) also(event);
      std::lock_guard guard(lock);
      seen.push_back(std::move(event));
      changed.notify_all();
    };
  }
  bool wait_until(const std::function<bool(const LegEvent&)>& match, std::chrono::seconds limit = std::chrono::seconds(20)) {
    std::unique_lock guard(lock);
    return changed.wait_for(guard, limit, [&] {
      for (const LegEvent& e : seen) {
        if (match(e)) return true;
      }
      return false;
    });
  }
  bool wait_for(LegEventKind kind) {
    return wait_until([kind](const LegEvent& e) { return e.kind == kind; });
  }
  std::string text_of(LegEventKind kind) {
    std::lock_guard guard(lock);
    for (const LegEvent& e : seen) {
      if (e.kind == kind) return e.text;
    }
    return "";
  }
  std::vector<std::string> errors() {
    std::lock_guard guard(lock);
    std::vector<std::string> out;
    for (const LegEvent& e : seen) {
      if (e.kind == LegEventKind::Error || e.kind == LegEventKind::OfferFailed) out.push_back(e.code + " " + e.text);
    }
    return out;
  }
};

// GStreamer is not built with ThreadSanitizer, whose reports on the
// pipeline's threads then say nothing of the leg's own code: the
// real-pipeline cases run in the plain and the AddressSanitizer builds.
#if defined(__SANITIZE_THREAD__)
inline constexpr bool kThreadSanitized = true;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
inline constexpr bool kThreadSanitized = true;
#else
inline constexpr bool kThreadSanitized = false;
#endif
#else
inline constexpr bool kThreadSanitized = false;
#endif

inline bool have_element(const char* factory) {
  GstElementFactory* found = gst_element_factory_find(factory);
  if (found) gst_object_unref(found);
  return found != nullptr;
}

// The elements of `bin` (not inside its child bins) made by `factory`, referenced.
inline std::vector<GstElement*> elements_of(GstElement* bin, const char* factory) {
  std::vector<GstElement*> out;
  GstIterator* it = gst_bin_iterate_elements(GST_BIN(bin));
  GValue item = G_VALUE_INIT;
  while (gst_iterator_next(it, &item) == GST_ITERATOR_OK) {
    auto* element = GST_ELEMENT(g_value_get_object(&item));
    GstElementFactory* made_by = gst_element_get_factory(element);
    if (made_by && std::string(GST_OBJECT_NAME(made_by)) == factory) out.push_back(GST_ELEMENT(gst_object_ref(element)));
    g_value_reset(&item);
  }
  g_value_unset(&item);
  gst_iterator_free(it);
  return out;
}

// Waits for `done` with a generous limit: real media on a loaded machine.
template <class Done>
bool eventually(Done done, std::chrono::seconds limit = std::chrono::seconds(30)) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < until) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return done();
}

}  // namespace quillmere::calls::test
