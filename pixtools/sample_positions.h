#pragma once

#include <vector>

// The source index that each of `target_length` samples reads when a line of
// `source_length` pixels is resized: the first sample lies one whole step in,
// the position advances by the step (held as a 6-byte real, so sums round the
// way stored positions always did) while it stays inside the source, and
// rounds to the nearest index with ties to even. An index that would fall one
// past the last pixel reads the last pixel.
std::vector<int> SamplePositions(int source_length, int target_length);
