#include "calls/mic_level.h"

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

namespace quillmere::calls {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(MicLevel, FromEachChannelsRmsInDecibels) {
  struct Case {
    const char* name;
    std::vector<double> rms_db;
    double level;
  } cases[] = {
      {"no channels", {}, 0},
      {"digital silence", {-kInf}, 0},
      {"nothing that reads as a number", {kNaN, kNaN}, 0},
      // 0.1 of full scale, times the bar's 2.5.
      {"-20 dB", {-20}, 0.25},
      {"-40 dB", {-40}, 0.025},
      {"a full-scale sine (-3 dB) fills the bar", {-3.0103}, 1},
      {"over full scale is clipped", {6}, 1},
      // Power mean: one silent channel beside one at -20 dB.
      {"stereo, one channel silent", {-20, -kInf}, 0.25 / std::sqrt(2.0)},
      {"a channel that is no number is left out", {-20, kNaN}, 0.25},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(mic_level_from_rms_db(c.rms_db), c.level, 1e-4) << c.name;
  }
}

TEST(MicLevel, OnlyAChangedLevelIsSentAgain) {
  MicLevelReport report;
  struct Step {
    double measured;
    std::optional<double> sent;
  } steps[] = {
      {0.0, 0.0},    // the first measurement is always sent
      {0.001, {}},   // rounds to the same hundredth
      {0.254, 0.25},
      {0.2549, {}},
      {0.256, 0.26},
      {1.7, 1.0},    // out of range: clipped
      {1.0, {}},
      {kNaN, 0.0},   // no number: silence
      {-0.5, {}},
  };
  for (const Step& step : steps) {
    const auto sent = report.next(step.measured);
    ASSERT_EQ(sent.has_value(), step.sent.has_value()) << step.measured;
    if (sent) {
      EXPECT_DOUBLE_EQ(*sent, *step.sent) << step.measured;
    }
  }
  // Another microphone: the bar is told again even at the same level.
  report.reset();
  EXPECT_EQ(report.next(0.0), std::optional<double>(0.0));
}

}  // namespace
}  // namespace quillmere::calls
