#include "calls/mic_level.h"

#include <algorithm>
#include <cmath>

namespace quillmere::calls {

namespace {
// The level bar's gain over the plain RMS, as the pages' own meter has it.
constexpr double kLevelGain = 2.5;
}  // namespace

double mic_level_from_rms_db(const std::vector<double>& rms_db) {
  double power = 0;
  int channels = 0;
  for (double db : rms_db) {
    if (std::isnan(db)) continue;
    ++channels;
    // Minus infinity (digital silence) gives 0; a value over full scale is clipped below.
    const double linear = std::isinf(db) && db < 0 ? 0.0 : std::pow(10.0, db / 20.0);
    power += linear * linear;
  }
  if (channels == 0) return 0;
  return std::clamp(std::sqrt(power / channels) * kLevelGain, 0.0, 1.0);
}

std::optional<double> MicLevelReport::next(double level) {
  const int hundredths = static_cast<int>(std::lround(std::clamp(std::isnan(level) ? 0.0 : level, 0.0, 1.0) * 100));
  if (last_ && *last_ == hundredths) return std::nullopt;
  last_ = hundredths;
  return hundredths / 100.0;
}

}  // namespace quillmere::calls
