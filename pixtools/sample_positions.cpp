/*
 * Picks the source index that each target sample reads.
 */
#include "pixtools/sample_positions.h"

#include <algorithm>

#include "platform/core/convert.h"
#include "platform/core/real48.h"

std::vector<int> SamplePositions(int source_length, int target_length) {
  const long double source = source_length;
  const Real48 step = source / target_length;
  Real48 position = step;
  std::vector<int> samples(static_cast<size_t>(target_length));
  for (int& sample : samples) {
    // A position that rounds to the length is held at the last pixel: 2 pixels to 1 gives step 2,
    // and index 2 becomes 1.
    sample = static_cast<int>(std::min<int64_t>(RoundHalfEven(position), source_length - 1));
    // The step is added only while it keeps the position below the length, so later samples
    // repeat. For 4 to 2, step 2: both samples read index 2, because 4 > 2 + 2 is false.
    if (source > static_cast<long double>(position) + static_cast<long double>(step)) position += step;
  }
  return samples;
}
