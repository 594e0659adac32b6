#pragma once

// How many worker threads prepare the pictures of a build run: one per core
// unless set otherwise (tests and benchmarks compare against one worker).
int PictureWorkers();
// 0 goes back to one per core.
void SetPictureWorkers(int count);
