#include "engine/BrowserSettings.h"

#include <limits>

#include <nlohmann/json.hpp>

namespace engine {

BrowserSettings::BrowserSettings(TextStorage& storage, bool readOnly, Report report)
    : storage_(storage), readOnly_(readOnly), report_(std::move(report)) {
    const std::optional<std::string> text = storage_.Read(kKey);
    if (!text) return;
    std::map<std::string, int> stored;
    if (Parse(*text, stored)) {
        values_ = SettingsBuffer(std::move(stored));
        return;
    }
    std::string aside = std::string(kKey) + ".damaged";
    for (int n = 2; storage_.Read(aside) && n < 1000; ++n) aside = std::string(kKey) + ".damaged." + std::to_string(n);
    // A second tab only reads: the tab that owns the saves deals with the damage.
    const bool kept = !readOnly_ && storage_.Write(aside, *text);
    // The fresh start replaces the damage, so the next visit does not find it again.
    if (kept && storage_.Write(kKey, Format({}))) ++writes_;
    if (report_)
        report_(kept ? "stored settings were damaged; kept them aside as \"" + aside + "\" and started fresh"
                     : "stored settings were damaged; started fresh");
}

bool BrowserSettings::Has(const std::string& key) const { return values_.Has(key); }
int BrowserSettings::Get(const std::string& key) const { return values_.Get(key); }
void BrowserSettings::Set(const std::string& key, int value) { values_.Set(key, value); }
void BrowserSettings::Delete(const std::string& key) { values_.Delete(key); }
std::map<std::string, int> BrowserSettings::All() const { return values_.All(); }

void BrowserSettings::Commit() {
    if (!values_.Changed()) return;
    if (!readOnly_) {
        if (!storage_.Write(kKey, Format(values_.All()))) {
            // Kept pending: the next frame with a change tries again with all of it.
            if (!failureReported_ && report_) report_("cannot save the settings in browser storage; progress is kept until the page closes");
            failureReported_ = true;
            return;
        }
        ++writes_;
        failureReported_ = false;
    }
    values_.Written();
}

std::string BrowserSettings::Format(const std::map<std::string, int>& values) {
    nlohmann::json j = nlohmann::json::object();
    for (const auto& [k, v] : values) j[k] = v;
    return j.dump();
}

bool BrowserSettings::Parse(const std::string& text, std::map<std::string, int>& values) {
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return false;
    std::map<std::string, int> out;
    for (const auto& [k, v] : j.items()) {
        if (!v.is_number_integer()) return false;
        const auto n = v.get<int64_t>();
        if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) return false;
        out[k] = static_cast<int>(n);
    }
    values = std::move(out);
    return true;
}

}  // namespace engine
