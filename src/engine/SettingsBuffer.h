#pragma once
#include <map>
#include <optional>
#include <string>

namespace engine {

// What a settings store holds and the changes of the frame not yet written. Reads see the
// changes; a change back to the stored value cancels out, so a frame that changes nothing has
// nothing to write. The changes become the stored values only when the store says they were
// written: after a failed write they stay, and the next try writes them with what came since.
class SettingsBuffer {
public:
    SettingsBuffer() = default;
    explicit SettingsBuffer(std::map<std::string, int> stored) : stored_(std::move(stored)) {}

    bool Has(const std::string& key) const;
    int Get(const std::string& key) const;
    void Set(const std::string& key, int value);
    void Delete(const std::string& key);
    // The stored values with the changes made.
    std::map<std::string, int> All() const;

    bool Changed() const { return !changes_.empty(); }
    // Each changed key with its new value; none: deleted.
    const std::map<std::string, std::optional<int>>& Changes() const { return changes_; }
    // The changes were written: they are what is stored now.
    void Written();

private:
    std::map<std::string, int> stored_;
    std::map<std::string, std::optional<int>> changes_;
};

}  // namespace engine
