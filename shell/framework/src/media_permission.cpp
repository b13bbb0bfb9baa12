/*
 * Grants a media request only for audio alone, from the one window allowed, showing a document of
 * the pages' own origin.
 */
#include "fw/media_permission.h"

#include "fw/bridge.h"

namespace fw {

bool grants_user_media(const UserMediaRequest& request) {
  if (!request.audio || request.video || request.display) return false;
  // origin_of gives an empty text for a URL without an origin, so an empty pages_origin must not
  // reach the comparison.
  if (request.window_label != kMicrophoneWindow || request.pages_origin.empty()) return false;
  return origin_of(request.document_uri) == request.pages_origin;
}

}  // namespace fw
