// libFuzzer target: any bytes as a script. The parser must never crash, and whatever it accepts
// must keep the rules a script is held to.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "automation/Script.h"

namespace {

// Aborting makes libFuzzer report the input as a crash; unlike assert, the check also stays in
// builds with NDEBUG.
void Require(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "accepted script breaks a rule: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using automation::ScriptCommand;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<ScriptCommand> out;
    std::string error;
    if (!automation::ParseScript(text, out, error)) {
        Require(out.empty(), "a refused script yields commands");
        // Searching backwards from position 0 can match only at the very start, so this tests for
        // a prefix.
        Require(error.rfind("script line ", 0) == 0, "an error without its line");
        Require(error.find('\n') == std::string::npos, "an error of more than one line");
        return 0;
    }
    Require(out.size() <= automation::kMaxScriptCommands, "too many commands");
    // Starting from zero also rules out a negative first time; equal times are allowed.
    double last = 0;
    int lastLine = 0;
    bool held = false;
    for (const ScriptCommand& c : out) {
        Require(c.time >= last && c.time <= automation::kMaxScriptSeconds, "a time out of order or bounds");
        // Strictly greater, so one line yields at most one command and the first line number is at
        // least 1.
        Require(c.line > lastLine, "line numbers out of order");
        last = c.time;
        lastLine = c.line;
        if (c.IsPointer()) {
            // Both edges count as on the screen, and a NaN coordinate fails because its
            // comparisons are false.
            Require(c.from.x >= 0 && c.from.x <= 1080 && c.from.y >= 0 && c.from.y <= 1920, "a point off the screen");
            Require(c.to.x >= 0 && c.to.x <= 1080 && c.to.y >= 0 && c.to.y <= 1920, "a point off the screen");
        }
        const bool press = c.kind == ScriptCommand::Kind::Down || c.kind == ScriptCommand::Kind::Tap ||
                           c.kind == ScriptCommand::Kind::Drag;
        // Tap and Drag need a free pointer but do not hold it afterwards: Down, Up, Tap passes,
        // while Down, Tap aborts. An Up without a Down is not rejected here.
        Require(!(press && held), "a press while the pointer is held");
        if (c.kind == ScriptCommand::Kind::Down) held = true;
        if (c.kind == ScriptCommand::Kind::Up) held = false;
        Require(c.seconds >= 0 && c.seconds <= 3600, "a drag of unbounded length");
    }
    return 0;
}
