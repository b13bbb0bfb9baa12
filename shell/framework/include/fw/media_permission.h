// Which of a page's requests for the user's capture devices (getUserMedia)
// a web view grants: the microphone alone, for the pages' own top-level
// document in the main window. Cameras, screen capture, any other window
// (the incoming-call toast) and any other origin are refused.
#pragma once

#include <string_view>

namespace fw {

struct UserMediaRequest {
  std::string_view window_label;
  std::string_view document_uri;  // the view's top-level document, as the view reports it
  std::string_view pages_origin;  // the embedded pages' origin
  bool audio = false;
  bool video = false;
  bool display = false;  // screen capture
};

inline constexpr std::string_view kMicrophoneWindow = "main";

bool grants_user_media(const UserMediaRequest& request);

}  // namespace fw
