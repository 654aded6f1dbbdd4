#pragma once
#include <cstdint>

// How a still screen sleeps: until the next thing the game has timed is due (or an event comes),
// and how much game time it runs on waking. Kept apart from the window so it can be tested alone.

namespace engine {

// Milliseconds to sleep when the next timed thing is due in `due` seconds and the run must end
// within `limit` seconds (either may be infinite); -1: until an event comes. Rounded up, so the
// frame that shows the due thing is never drawn before it is due.
int StillSleepMs(double due, double limit);

// Whole frames to run on waking after `slept` seconds from a sleep planned for `due` seconds: the
// time slept, and when the sleep ran its course at least as many as reach the frame in which the
// due thing happens. Without a due time, at most a second of frames: nothing timed can tell.
int64_t StillFramesOnWaking(double slept, double due, int fps);

}  // namespace engine
