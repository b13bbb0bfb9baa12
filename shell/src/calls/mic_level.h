// The microphone's live level as the pages' level bar shows it (0…1: the
// root mean square of the samples times 2.5, at most 1), from what the
// media framework's level element measures, and the few values of it worth
// telling the page: a bar that does not move needs no event.
#pragma once

#include <optional>
#include <vector>

namespace quillmere::calls {

// One measurement's level from each channel's RMS in decibels (full scale
// 0 dB; silence is minus infinity). No channels, or none that reads as a
// number, is silence.
double mic_level_from_rms_db(const std::vector<double>& rms_db);

// Decides which measurements reach the page: a level rounded to hundredths,
// sent only when it differs from the last one sent.
class MicLevelReport {
 public:
  // The value to send for this measurement, or nullopt when the page already
  // shows it.
  std::optional<double> next(double level);
  // The microphone went away: the next measurement is sent whatever it is.
  void reset() { last_.reset(); }

 private:
  std::optional<int> last_;  // hundredths
};

}  // namespace quillmere::calls
