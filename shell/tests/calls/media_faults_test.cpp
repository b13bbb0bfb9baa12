// What the page hears of a leg's media failures, and a speaker unplugged
// between calls: the next call plays on the default one.
#include "calls/media_faults.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "calls/fake_media.h"

namespace quillmere::calls {
namespace {

using test::Harness;

struct FaultCase {
  const char* name;
  FaultOrigin origin;
  MicTrouble trouble;
  std::optional<std::string> code;  // nullopt: nothing reaches the page
  std::string detail;
};

TEST(MediaFaults, EachOriginBecomesTheLegErrorThePageActsOn) {
  const std::vector<FaultCase> cases = {
      {"microphone in use elsewhere", FaultOrigin::Microphone, MicTrouble::Busy, "mic_busy", "The microphone could not be used"},
      {"microphone refused", FaultOrigin::Microphone, MicTrouble::Blocked, "mic_blocked", "The microphone could not be used"},
      {"microphone gone", FaultOrigin::Microphone, MicTrouble::Other, "mic_unavailable", "The microphone could not be used"},
      {"speaker failed", FaultOrigin::Speaker, MicTrouble::Other, "media_failed", "The call's audio could not be played"},
      // The microphone's trouble names only a microphone's failure.
      {"speaker busy", FaultOrigin::Speaker, MicTrouble::Busy, "media_failed", "The call's audio could not be played"},
      {"encoder or decoder failed", FaultOrigin::Media, MicTrouble::Other, "media_failed", "The call's media failed"},
      {"WebRTC element failed", FaultOrigin::Media, MicTrouble::Busy, "media_failed", "The call's media failed"},
      {"microphone swapped away", FaultOrigin::Departed, MicTrouble::Busy, std::nullopt, ""},
      {"replaced processing", FaultOrigin::Departed, MicTrouble::Other, std::nullopt, ""},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto report = report_media_fault(c.origin, c.trouble);
    ASSERT_EQ(report.has_value(), c.code.has_value());
    if (!report) continue;
    EXPECT_EQ(report->code, *c.code);
    EXPECT_EQ(report->detail, c.detail);
  }
}

TEST(MediaFaults, AMediaFailureReachesThePageAsTheLegsError) {
  Harness h;
  const std::string leg = h.open();
  const auto report = report_media_fault(FaultOrigin::Media);
  LegEvent failed{LegEventKind::Error, report->detail};
  failed.code = report->code;
  h.fire(0, failed);
  h.drain();
  ASSERT_EQ(h.emitted.size(), 1U);
  EXPECT_EQ(h.emitted[0].first, kLegEvent);
  EXPECT_EQ(h.emitted[0].second["legId"], leg);
  EXPECT_EQ(h.emitted[0].second["event"], "error");
  EXPECT_EQ(h.emitted[0].second["code"], "media_failed");
  EXPECT_EQ(h.emitted[0].second["detail"], "The call's media failed");
}

TEST(MediaFaults, ASpeakerUnpluggedSinceTheLastCallLeavesTheNextOnTheDefault) {
  Harness h;
  h.engine->device_list.push_back({"spk-usb", "USB headset", "audiooutput", false});
  const std::string first = h.open();
  ASSERT_TRUE(h.legs->set_output({first, std::string("spk-usb")}).ok());
  ASSERT_TRUE(h.legs->close({first}).ok());

  // Still there: the next call keeps it.
  const std::string second = h.open();
  ASSERT_TRUE(h.legs->close({second}).ok());

  // Unplugged between calls: the next call plays on the default speaker,
  // and so does the one after it when the speaker comes back unasked.
  h.engine->device_list.pop_back();
  const std::string third = h.open();
  ASSERT_TRUE(h.legs->close({third}).ok());
  h.engine->device_list.push_back({"spk-usb", "USB headset", "audiooutput", false});
  h.open();

  EXPECT_EQ(h.engine->opened_output, (std::vector<std::optional<std::string>>{
                                         std::nullopt, std::string("spk-usb"), std::nullopt, std::nullopt}));
}

}  // namespace
}  // namespace quillmere::calls
