/*
 * Creates the media engine and the leg registry on demand and links them to the app. Document
 * changes that come before the registry exists are remembered and handed over when it is made.
 */
#include "calls/call_service.h"

#include <algorithm>
#include <utility>

#include "fw/app.h"

namespace quillmere::calls {

CallService::CallService(EngineFactory make_engine) : make_engine_(std::move(make_engine)) {}

void CallService::start_engine() {
  if (!engine_) engine_ = make_engine_();
}

void CallService::main_document_changed(fw::DocumentNumber document) {
  // The number never goes back: after 5, a late 3 leaves 5.
  main_document_ = std::max(main_document_, document);
  if (legs_) legs_->end_documents_before(main_document_);
}

void CallService::end_all_calls() {
  if (legs_) legs_->close_all();
}

CallService::~CallService() {
  // The registry is shared, so dropping this pointer alone need not destroy it.
  if (legs_) legs_->close_all();
}

CallLegs& CallService::legs(const fw::AppHandle& app) {
  if (!legs_) {
    // Held weakly, so the registry's callbacks don't keep the app alive; once it is gone they do
    // nothing.
    std::weak_ptr<fw::AppInner> weak = app.inner();
    auto post = [weak](std::function<void()> task) {
      if (auto inner = weak.lock()) fw::AppHandle(inner).run_on_main(std::move(task));
    };
    // Only the main window's page drives calls; the toast hears nothing of them.
    auto emit = [weak](const std::string& event, const fw::Json& payload) {
      auto inner = weak.lock();
      if (!inner) return;
      if (auto main = fw::AppHandle(inner).get_window("main")) (void)main->emit(event, payload);
    };
    start_engine();
    legs_ = std::make_shared<CallLegs>(engine_, post, emit);
    legs_->end_documents_before(main_document_);
    // Copied once here, so the callback must be set before the first call to legs().
    if (settled_) {
      legs_->on_call_settled([weak, settled = settled_] {
        if (auto inner = weak.lock()) settled(fw::AppHandle(inner));
      });
    }
    legs_->watch_devices();
  }
  return *legs_;
}

}  // namespace quillmere::calls
