// Capture requests of pages: the main window's own pages get the microphone
// and nothing else; no other window, origin or device kind gets anything.
#include "fw/media_permission.h"

#include <vector>

#include <gtest/gtest.h>

namespace fw {
namespace {

// The app's own origin as the cases pass it; the last case passes an empty one instead.
constexpr std::string_view kPages = "quillmere://localhost";

// One row. The request lists window label, document address, own origin, then the microphone,
// camera and screen flags; flags left out are false, so `kPages, true, true` asks for microphone
// and camera, and a bare `kPages` for nothing.
struct Case {
  const char* name;
  UserMediaRequest request;
  bool granted;
};

TEST(MediaPermission, OnlyTheMainWindowsOwnPagesGetTheMicrophone) {
  const std::vector<Case> cases = {
      {"microphone for the main window's pages", {"main", "quillmere://localhost/settings/numbers", kPages, true}, true},
      {"the origin's letters in another case", {"main", "QUILLMERE://LocalHost/", kPages, true}, true},
      {"microphone and camera", {"main", "quillmere://localhost/", kPages, true, true}, false},
      {"camera alone", {"main", "quillmere://localhost/", kPages, false, true}, false},
      {"screen capture", {"main", "quillmere://localhost/", kPages, false, false, true}, false},
      {"screen capture with its sound", {"main", "quillmere://localhost/", kPages, true, false, true}, false},
      {"nothing asked", {"main", "quillmere://localhost/", kPages}, false},
      {"the incoming-call toast", {"incoming-call", "quillmere://localhost/incoming-call.html", kPages, true}, false},
      {"an outside page in the main window", {"main", "https://pay.example.test/checkout", kPages, true}, false},
      {"another host of the scheme", {"main", "quillmere://elsewhere/", kPages, true}, false},
      {"a look-alike host", {"main", "quillmere://localhost.example.test/", kPages, true}, false},
      {"credentials before a foreign host", {"main", "quillmere://localhost@evil.test/", kPages, true}, false},
      {"no document yet", {"main", "", kPages, true}, false},
      {"pages of no origin", {"main", "", "", true}, false},
  };
  // A failed EXPECT lets the loop go on, so the trace is what tells which row failed.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(grants_user_media(c.request), c.granted);
  }
}

}  // namespace
}  // namespace fw
