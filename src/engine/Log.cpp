/*
 * Keeps debug lines in memory and searches them by whole-line equality; DebugLog drops the line
 * when no world is current.
 */
#include "engine/Log.h"

#include <algorithm>
#include <cstdio>

#include "engine/World.h"

namespace engine {

void Log::Write(const std::string& line) {
    if (echo) std::fprintf(stderr, "%s\n", line.c_str());
    // Dropping a quarter at once keeps the shifting rare: at 20000 lines, 5000 go and 15000 stay.
    if (lines_.size() >= capacity) lines_.erase(lines_.begin(), lines_.begin() + static_cast<long>(capacity / 4));
    lines_.push_back(line);
}

bool Log::Contains(const std::string& line) const {
    return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}

int Log::Count(const std::string& line) const {
    return static_cast<int>(std::count(lines_.begin(), lines_.end(), line));
}

void DebugLog(const std::string& line) {
    if (World* w = World::Current()) w->log.Write(line);
}

}  // namespace engine
