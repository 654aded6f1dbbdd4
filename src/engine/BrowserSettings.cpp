#include "engine/BrowserSettings.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/Utf8.h"

namespace engine {

namespace {

int ClampToInt(long double v) {
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return static_cast<int>(v);
}

// Reads the stored record as leniently as it can be read: a flat JSON object whose values are
// numbers. Each value of another kind (text, true, null, a list, an object, a fraction) or a key
// that is no proper text is one bad field, dropped so its key falls back to its default; a whole
// number (also written 1E2, or past 32 bits) is brought into 32 bits. Text after the object is
// dropped.
class Reader {
public:
    explicit Reader(const std::string& text) : s_(text) {}

    // A record that is no whole object (cut short, or not one at all) gives no values.
    BrowserSettings::ReadResult Read() {
        BrowserSettings::ReadResult r = ReadObject();
        if (!r.whole) {
            r.values.clear();
            r.mends.clear();
        }
        return r;
    }

private:
    BrowserSettings::ReadResult ReadObject() {
        BrowserSettings::ReadResult r;
        Space();
        if (!Take('{')) return r;
        Space();
        if (Take('}')) {
            r.whole = true;
            r.clean = AtEnd();
            return r;
        }
        for (;;) {
            Space();
            std::string key;
            bool keyOk = true;
            if (!String(key, keyOk)) return r;
            Space();
            if (!Take(':')) return r;
            Space();
            Value v = ReadValue();
            if (v.kind == Value::Broken) return r;
            if (!keyOk) {
                r.mends.push_back({key, "a key that is not proper text", std::nullopt});
            } else if (v.kind == Value::Number && v.whole) {
                r.values[key] = v.number;
                if (!v.exact) r.mends.push_back({key, v.text, v.number});
            } else {
                r.values.erase(key);
                r.mends.push_back({key, v.text, std::nullopt});
            }
            Space();
            if (Take(',')) continue;
            if (Take('}')) break;
            return r;
        }
        r.whole = true;
        r.clean = AtEnd() && r.mends.empty();
        return r;
    }

    struct Value {
        enum Kind { Number, Other, Broken } kind = Broken;
        bool whole = false;  // a number that is a whole number
        bool exact = false;  // written as a plain integer within 32 bits
        int number = 0;
        std::string text;  // how it was written, shortened
    };

    bool AtEnd() {
        Space();
        return i_ == s_.size();
    }
    void Space() {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\n' || s_[i_] == '\r')) ++i_;
    }
    bool Take(char c) {
        if (i_ < s_.size() && s_[i_] == c) {
            ++i_;
            return true;
        }
        return false;
    }
    static int Hex(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }
    bool Hex4(unsigned& out) {
        if (i_ + 4 > s_.size()) return false;
        out = 0;
        for (int k = 0; k < 4; ++k) {
            const int h = Hex(s_[i_++]);
            if (h < 0) return false;
            out = out * 16 + static_cast<unsigned>(h);
        }
        return true;
    }
    static void Utf8(std::string& out, unsigned cp) { engine::AppendUtf8(out, cp); }
    // A JSON string; ok turns false for a lone surrogate or bytes that are not UTF-8 (the text is
    // kept with U+FFFD in their place). False when the string never ends.
    bool String(std::string& out, bool& ok) {
        if (!Take('"')) return false;
        while (i_ < s_.size()) {
            const unsigned char c = static_cast<unsigned char>(s_[i_++]);
            if (c == '"') return true;
            if (c < 0x20) {
                ok = false;
                continue;
            }
            if (c != '\\') {
                out += static_cast<char>(c);
                if (c >= 0x80) {
                    // The bytes of one character: checked, not decoded.
                    const int more = c >= 0xF0 && c < 0xF5 ? 3 : c >= 0xE0 ? 2 : c >= 0xC2 && c < 0xE0 ? 1 : -1;
                    if (more < 0) ok = false;
                    for (int k = 0; k < more; ++k) {
                        if (i_ >= s_.size() || (static_cast<unsigned char>(s_[i_]) & 0xC0) != 0x80) {
                            ok = false;
                            break;
                        }
                        out += s_[i_++];
                    }
                }
                continue;
            }
            if (i_ >= s_.size()) return false;
            const char e = s_[i_++];
            switch (e) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case '/': out += '/'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u': {
                    unsigned cp = 0;
                    if (!Hex4(cp)) return false;
                    if (cp >= 0xD800 && cp < 0xDC00) {
                        unsigned low = 0;
                        const size_t back = i_;
                        if (i_ + 6 <= s_.size() && s_[i_] == '\\' && s_[i_ + 1] == 'u' && (i_ += 2, Hex4(low)) &&
                            low >= 0xDC00 && low < 0xE000) {
                            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                        } else {
                            i_ = back;
                            ok = false;
                            cp = 0xFFFD;
                        }
                    } else if (cp >= 0xDC00 && cp < 0xE000) {
                        ok = false;
                        cp = 0xFFFD;
                    }
                    Utf8(out, cp);
                    break;
                }
                default: ok = false; break;
            }
        }
        return false;
    }
    // Skips a list or an object, strings inside included.
    bool SkipNested() {
        int depth = 0;
        while (i_ < s_.size()) {
            const char c = s_[i_];
            if (c == '"') {
                std::string ignored;
                bool unused = true;
                if (!String(ignored, unused)) return false;
                continue;
            }
            ++i_;
            if (c == '[' || c == '{') ++depth;
            if (c == ']' || c == '}') {
                if (--depth == 0) return true;
            }
        }
        return false;
    }
    Value ReadValue() {
        Value v;
        const size_t start = i_;
        auto shown = [&] {
            std::string t = s_.substr(start, std::min<size_t>(i_ - start, 24));
            return i_ - start > 24 ? t + "..." : t;
        };
        if (i_ >= s_.size()) return v;
        const char c = s_[i_];
        if (c == '"') {
            std::string text;
            bool ok = true;
            if (!String(text, ok)) return v;
            v.kind = Value::Other;
            v.text = "the text " + shown();
            return v;
        }
        if (c == '[' || c == '{') {
            if (!SkipNested()) return v;
            v.kind = Value::Other;
            v.text = c == '[' ? "a list" : "an object";
            return v;
        }
        for (const char* word : {"true", "false", "null"}) {
            const std::string w = word;
            if (s_.compare(i_, w.size(), w) == 0) {
                i_ += w.size();
                v.kind = Value::Other;
                v.text = w;
                return v;
            }
        }
        // A number as JSON writes one.
        size_t j = i_;
        if (j < s_.size() && s_[j] == '-') ++j;
        const size_t digits = j;
        while (j < s_.size() && s_[j] >= '0' && s_[j] <= '9') ++j;
        if (j == digits || (s_[digits] == '0' && j - digits > 1)) return v;
        bool plain = true;
        if (j < s_.size() && s_[j] == '.') {
            plain = false;
            const size_t f = ++j;
            while (j < s_.size() && s_[j] >= '0' && s_[j] <= '9') ++j;
            if (j == f) return v;
        }
        if (j < s_.size() && (s_[j] == 'e' || s_[j] == 'E')) {
            plain = false;
            ++j;
            if (j < s_.size() && (s_[j] == '+' || s_[j] == '-')) ++j;
            const size_t e = j;
            while (j < s_.size() && s_[j] >= '0' && s_[j] <= '9') ++j;
            if (j == e) return v;
        }
        const std::string literal = s_.substr(i_, j - i_);
        i_ = j;
        v.kind = Value::Number;
        v.text = shown();
        // strtold: exact for every integer of 64 bits; past the range of a double it is infinite,
        // which is still a whole number, the nearest end.
        errno = 0;
        const long double d = std::strtold(literal.c_str(), nullptr);
        v.whole = !std::isnan(d) && d == std::trunc(d);
        if (v.whole) v.number = ClampToInt(d);
        v.exact = plain && v.whole && static_cast<long double>(v.number) == d;
        return v;
    }

    const std::string& s_;
    size_t i_ = 0;
};

}  // namespace

BrowserSettings::ReadResult BrowserSettings::ReadRecord(const std::string& text) { return Reader(text).Read(); }

BrowserSettings::BrowserSettings(TextStorage& storage, bool readOnly, Report report)
    : storage_(storage), readOnly_(readOnly), report_(std::move(report)) {
    const std::optional<std::string> text = storage_.Read(kKey);
    if (!text) return;
    ReadResult r = ReadRecord(*text);
    values_ = SettingsBuffer(r.values);
    if (r.clean) return;
    // A second tab only reads: the tab that owns the saves deals with the damage.
    if (readOnly_) {
        if (report_) report_(Describe(r) + "; this tab does not save, so the record is left as it is");
        return;
    }
    damaged_ = *text;
    describe_ = Describe(r);
    whole_ = r.whole;
    KeepDamaged();
}

std::string BrowserSettings::Describe(const ReadResult& r) {
    std::string line = "stored settings ";
    if (!r.whole) return line + "were damaged; the game starts fresh";
    if (r.mends.empty()) {
        line += "had text after their end, which is dropped";
    } else {
        line += "held " + std::string(r.mends.size() == 1 ? "a value" : std::to_string(r.mends.size()) + " values") +
                " the game cannot use: ";
        for (size_t i = 0; i < r.mends.size(); ++i) {
            const Mend& m = r.mends[i];
            line += (i ? "; \"" : "\"") + m.key + "\" held " + m.was + " and now " +
                    (m.now ? "reads " + std::to_string(*m.now) : "is absent (its default)");
        }
    }
    return line;
}

// The damaged record goes to the first free "<key>.damaged[.n]" before anything is written over
// it; while that cannot be done (a full quota), nothing is written over it.
bool BrowserSettings::KeepDamaged() {
    if (damaged_.empty()) return true;
    std::string aside = std::string(kKey) + ".damaged";
    for (int n = 2; storage_.Read(aside); ++n) {
        if (n > 100000) return false;
        aside = std::string(kKey) + ".damaged." + std::to_string(n);
    }
    if (!storage_.Write(aside, damaged_)) {
        if (!damagedReported_ && report_)
            report_(describe_ + "; the record cannot be kept aside (the browser's storage is full?), so nothing is "
                                "saved over it until it can be");
        damagedReported_ = true;
        trouble_ = Trouble::DiskFull;
        return false;
    }
    if (report_)
        report_(whole_ ? describe_ + "; kept them aside as \"" + aside + "\"; every other value is kept"
                       : "stored settings were damaged; kept them aside as \"" + aside + "\" and started fresh");
    damaged_.clear();
    trouble_ = Trouble::None;
    // The mended record replaces the damage, so the next visit does not find it again.
    if (storage_.Write(kKey, Format(values_.All()))) ++writes_;
    else rewrite_ = true;
    return true;
}

bool BrowserSettings::Has(const std::string& key) const { return values_.Has(key); }
int BrowserSettings::Get(const std::string& key) const { return values_.Get(key); }
void BrowserSettings::Set(const std::string& key, int value) { values_.Set(key, value); }
void BrowserSettings::Delete(const std::string& key) { values_.Delete(key); }
std::map<std::string, int> BrowserSettings::All() const { return values_.All(); }

void BrowserSettings::Commit() {
    if (!values_.Changed() && !rewrite_) return;
    if (readOnly_) {
        values_.Written();
        return;
    }
    if (!KeepDamaged()) return;
    if (!values_.Changed() && !rewrite_) return;
    if (!storage_.Write(kKey, Format(values_.All()))) {
        // Kept pending: the next frame tries again with all of it.
        if (!failureReported_ && report_) report_("cannot save the settings in browser storage; progress is kept until the page closes");
        failureReported_ = true;
        trouble_ = Trouble::DiskFull;
        return;
    }
    ++writes_;
    failureReported_ = false;
    rewrite_ = false;
    trouble_ = Trouble::None;
    values_.Written();
}

std::string BrowserSettings::Format(const std::map<std::string, int>& values) {
    nlohmann::json j = nlohmann::json::object();
    for (const auto& [k, v] : values) j[k] = v;
    return j.dump();
}

bool BrowserSettings::Parse(const std::string& text, std::map<std::string, int>& values) {
    ReadResult r = ReadRecord(text);
    if (!r.clean) return false;
    values = std::move(r.values);
    return true;
}

}  // namespace engine
