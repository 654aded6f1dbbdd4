#include "engine/StillWait.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

int StillSleepMs(double due, double limit) {
    const double s = std::min(due, limit);
    if (!std::isfinite(s)) return -1;
    // A day at most: beyond it a timeout has no use, and the count fits an int.
    return static_cast<int>(std::clamp(std::ceil(s * 1000 - 1e-6), 0.0, 86400000.0));
}

int64_t StillFramesOnWaking(double slept, double due, int fps) {
    fps = std::max(fps, 1);
    const double fromSleep = std::max(0.0, std::round(slept * fps));
    if (!std::isfinite(due)) return static_cast<int64_t>(std::clamp(fromSleep, 1.0, static_cast<double>(fps)));
    // Frame k (from 1) starts (k - 1) frames after the next one: the first starting at or after
    // the due time is the one that runs it.
    const double toDue = std::ceil(std::max(0.0, due) * fps - 1e-3) + 1;
    double n = std::max(fromSleep, 1.0);
    if (slept + 1e-3 >= due) n = std::max(n, toDue);
    // A sleep that overran (the process was stopped) runs no more than a second beyond the due frame.
    return static_cast<int64_t>(std::min(n, toDue + fps));
}

}  // namespace engine
