#pragma once
#include <string>
#include <vector>

namespace engine {

// The debug log: plain lines, kept for tests and dumps, optionally echoed to standard error.
class Log {
public:
    void Write(const std::string& line);
    const std::vector<std::string>& Lines() const { return lines_; }
    bool Contains(const std::string& line) const;
    int Count(const std::string& line) const;
    void Clear() { lines_.clear(); }
    bool echo = false;
    // Older lines are dropped beyond this, so a long run keeps bounded memory.
    size_t capacity = 20000;

private:
    std::vector<std::string> lines_;
};

// Writes to the debug log of the current world.
void DebugLog(const std::string& line);

}  // namespace engine
