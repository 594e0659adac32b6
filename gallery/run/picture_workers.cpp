/*
 * The worker count is a chosen count above 0, otherwise the core count, and at least 1.
 */
#include "gallery/run/picture_workers.h"

#include <algorithm>
#include <thread>

namespace {

int chosen_workers = 0;

}  // namespace

int PictureWorkers() {
  if (chosen_workers > 0) return chosen_workers;
  return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

void SetPictureWorkers(int count) { chosen_workers = std::max(count, 0); }
