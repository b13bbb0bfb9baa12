#include "toast.h"

#include "fw/app.h"
#include "state.h"

namespace quillmere {

namespace {
constexpr const char* kToastLabel = "incoming-call";
}

void refresh_toast(const fw::AppHandle& app) {
  // Only the hiding half for now: with nothing waiting the toast goes away.
  if (app.state<AppState>().first_waiting_ring()) return;
  if (auto toast = app.get_window(kToastLabel)) {
    (void)toast->hide();
  }
}

}  // namespace quillmere
