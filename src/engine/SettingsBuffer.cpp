/*
 * Lays a frame's changes over the stored values: reads look in changes_ first, where an empty
 * optional marks a deletion, then in stored_. Set and Delete keep only entries that differ from
 * stored_.
 */
#include "engine/SettingsBuffer.h"

namespace engine {

bool SettingsBuffer::Has(const std::string& key) const {
    if (auto it = changes_.find(key); it != changes_.end()) return it->second.has_value();
    return stored_.count(key) != 0;
}

int SettingsBuffer::Get(const std::string& key) const {
    if (auto it = changes_.find(key); it != changes_.end()) return it->second.value_or(0);
    auto it = stored_.find(key);
    return it == stored_.end() ? 0 : it->second;
}

// With 3 stored, setting 5 records a change and setting 3 again removes it.
void SettingsBuffer::Set(const std::string& key, int value) {
    auto it = stored_.find(key);
    if (it != stored_.end() && it->second == value)
        changes_.erase(key);
    else
        changes_[key] = value;
}

void SettingsBuffer::Delete(const std::string& key) {
    // A key that was never stored needs no deletion, just its pending value forgotten.
    if (stored_.count(key) == 0)
        changes_.erase(key);
    else
        changes_[key] = std::nullopt;
}

std::map<std::string, int> SettingsBuffer::All() const {
    std::map<std::string, int> all = stored_;
    for (const auto& [key, value] : changes_) {
        if (value)
            all[key] = *value;
        else
            all.erase(key);
    }
    return all;
}

void SettingsBuffer::Written() {
    stored_ = All();
    changes_.clear();
}

}  // namespace engine
