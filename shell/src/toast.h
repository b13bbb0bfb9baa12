// The incoming-call toast window.
#pragma once

namespace fw {
class AppHandle;
}

namespace quillmere {

// Brings the toast in line with the waiting rings.
void refresh_toast(const fw::AppHandle& app);

}  // namespace quillmere
