#include "automation/Script.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "automation/ScreenSpace.h"
#include "engine/headless/HeadlessInput.h"

namespace automation {

namespace {

// Frame times are sums of float steps; a command due at 0.5 s must run in the frame that reads 0.5 s.
constexpr double kTimeEpsilon = 1e-4;

std::vector<std::string> Tokens(std::string_view line) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        if (i >= line.size() || line[i] == '#') break;  // the rest is a comment
        size_t j = i;
        while (j < line.size() && !std::isspace(static_cast<unsigned char>(line[j]))) ++j;
        out.emplace_back(line.substr(i, j - i));
        i = j;
    }
    return out;
}

bool Number(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end == s.c_str() + s.size() && std::isfinite(out);
}

std::string Quoted(const std::string& s) {
    std::string shown = s.size() > 40 ? s.substr(0, 40) + "..." : s;
    for (char& c : shown)
        if (!std::isprint(static_cast<unsigned char>(c))) c = '?';
    return "\"" + shown + "\"";
}

std::string FormatNumber(double v) {
    std::ostringstream o;
    o << v;
    return o.str();
}

struct Syntax {
    ScriptCommand::Kind kind;
    const char* name;
    const char* args;  // as shown in messages
    int count;         // number of values after the command name
};
constexpr Syntax kSyntax[] = {
    {ScriptCommand::Kind::Down, "down", "X Y", 2},  {ScriptCommand::Kind::Move, "move", "X Y", 2},
    {ScriptCommand::Kind::Up, "up", "X Y", 2},      {ScriptCommand::Kind::Tap, "tap", "X Y", 2},
    {ScriptCommand::Kind::Drag, "drag", "X1 Y1 X2 Y2 S", 5},
    {ScriptCommand::Kind::Key, "key", "NAME", 1},   {ScriptCommand::Kind::Ads, "ads", "MODE", 1},
    {ScriptCommand::Kind::Dump, "dump", "FILE", 1}, {ScriptCommand::Kind::Quit, "quit", "nothing", 0},
};

// Parses one non-empty line; returns "" or what is wrong.
std::string ParseLine(const std::vector<std::string>& tok, ScriptCommand& cmd, int width, int height) {
    if (!Number(tok[0], cmd.time)) return "time " + Quoted(tok[0]) + " is not a number of seconds";
    if (cmd.time < 0) return "time " + tok[0] + " is negative";
    if (tok.size() < 2) return "a command must follow the time (down, move, up, tap, drag, key, ads, dump or quit)";
    const Syntax* syntax = nullptr;
    for (const Syntax& s : kSyntax)
        if (tok[1] == s.name) syntax = &s;
    if (!syntax)
        return "unknown command " + Quoted(tok[1]) + " (expected down, move, up, tap, drag, key, ads, dump or quit)";
    cmd.kind = syntax->kind;
    const int given = static_cast<int>(tok.size()) - 2;
    if (given != syntax->count) {
        if (syntax->count == 0) return std::string(syntax->name) + " takes nothing after it";
        return std::string(syntax->name) + " needs " + syntax->args + ", got " + std::to_string(given) +
               (given == 1 ? " value" : " values");
    }
    auto coordinate = [&](int index, const char* axis, float& out) -> std::string {
        const std::string& t = tok[static_cast<size_t>(index)];
        double v = 0;
        if (!Number(t, v)) return std::string(axis) + " " + Quoted(t) + " is not a number";
        const int limit = axis[0] == 'X' ? width : height;
        if (v < 0 || v > limit)
            return std::string(axis) + " " + t + " is off the screen (0 to " + std::to_string(limit) + ")";
        out = static_cast<float>(v);
        return "";
    };
    switch (cmd.kind) {
        case ScriptCommand::Kind::Down:
        case ScriptCommand::Kind::Move:
        case ScriptCommand::Kind::Up:
        case ScriptCommand::Kind::Tap: {
            if (auto e = coordinate(2, "X", cmd.from.x); !e.empty()) return e;
            if (auto e = coordinate(3, "Y", cmd.from.y); !e.empty()) return e;
            cmd.to = cmd.from;
            return "";
        }
        case ScriptCommand::Kind::Drag: {
            if (auto e = coordinate(2, "X1", cmd.from.x); !e.empty()) return e;
            if (auto e = coordinate(3, "Y1", cmd.from.y); !e.empty()) return e;
            if (auto e = coordinate(4, "X2", cmd.to.x); !e.empty()) return e;
            if (auto e = coordinate(5, "Y2", cmd.to.y); !e.empty()) return e;
            if (!Number(tok[6], cmd.seconds)) return "drag seconds " + Quoted(tok[6]) + " is not a number";
            if (cmd.seconds < 0 || cmd.seconds > 3600)
                return "drag seconds " + tok[6] + " must be from 0 to 3600";
            return "";
        }
        case ScriptCommand::Kind::Key: {
            std::string name = tok[2];
            for (char& c : name) {
                if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
                    return "key name " + Quoted(tok[2]) + " may hold only letters, digits and _";
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            }
            cmd.text = name;
            return "";
        }
        case ScriptCommand::Kind::Ads:
            if (!ParseAdsMode(tok[2], cmd.ads))
                return "unknown ads mode " + Quoted(tok[2]) + " (expected available, never, later, fail or no-reward)";
            return "";
        case ScriptCommand::Kind::Dump:
            cmd.text = tok[2];
            return "";
        case ScriptCommand::Kind::Quit:
            return "";
    }
    return "";
}

}  // namespace

bool ParseScript(std::string_view text, std::vector<ScriptCommand>& out, std::string& error, int width,
                 int height) {
    out.clear();
    error.clear();
    int lineNo = 0;
    double lastTime = 0;
    int lastTimeLine = 0;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        if (line.find('\0') != std::string_view::npos) {
            error = "script line " + std::to_string(lineNo) + ": holds a NUL byte; a script is text";
            out.clear();
            return false;
        }
        const std::vector<std::string> tok = Tokens(line);
        if (tok.empty()) {
            if (end == text.size()) break;
            continue;
        }
        ScriptCommand cmd;
        cmd.line = lineNo;
        std::string what = ParseLine(tok, cmd, width, height);
        if (what.empty() && lastTimeLine > 0 && cmd.time < lastTime)
            what = "time " + tok[0] + " is earlier than " + FormatNumber(lastTime) + " on line " +
                   std::to_string(lastTimeLine) + "; times must not decrease";
        if (!what.empty()) {
            error = "script line " + std::to_string(lineNo) + ": " + what;
            out.clear();
            return false;
        }
        lastTime = cmd.time;
        lastTimeLine = lineNo;
        out.push_back(std::move(cmd));
        if (end == text.size()) break;
    }
    return true;
}

bool LoadScript(const std::string& file, std::vector<ScriptCommand>& out, std::string& error, int width,
                int height) {
    std::string text;
    if (file == "-") {
        text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    } else {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            error = "script " + file + ": cannot read it";
            return false;
        }
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (in.bad()) {
            error = "script " + file + ": cannot read it";
            return false;
        }
    }
    return ParseScript(text, out, error, width, height);
}

void ScriptPlayer::Add(const std::vector<ScriptCommand>& commands) {
    queue_.insert(queue_.end(), commands.begin(), commands.end());
}

void ScriptPlayer::Add(const ScriptCommand& command) { queue_.push_back(command); }

bool ScriptPlayer::StepGesture(double now, engine::HeadlessInput& input, int screenHeight) {
    Gesture& g = gesture_;
    const ScriptCommand& c = g.cmd;
    auto at = [&](engine::Vector2 p) {
        lastPointer_ = p;
        return ToEngineScreen(p, screenHeight);
    };
    const int step = g.step++;
    switch (c.kind) {
        case ScriptCommand::Kind::Down: input.Down(at(c.from)); return false;
        case ScriptCommand::Kind::Move: input.Move(at(c.from)); return false;
        case ScriptCommand::Kind::Up: input.Up(at(c.from)); return false;
        case ScriptCommand::Kind::Tap:
            if (step == 0) {
                input.Down(at(c.from));
                return true;
            }
            input.Up(at(c.from));
            return false;
        case ScriptCommand::Kind::Drag: {
            if (step == 0) {
                g.start = now;
                input.Down(at(c.from));
                return true;
            }
            if (g.moved) {
                input.Up(at(c.to));
                return false;
            }
            const double f = c.seconds <= 0 ? 1.0 : std::min(1.0, (now - g.start) / c.seconds + 1e-6);
            input.Move(at(c.from + (c.to - c.from) * static_cast<float>(f)));
            if (f >= 1.0) g.moved = true;
            return true;
        }
        default: return false;
    }
}

ScriptPlayer::Actions ScriptPlayer::Feed(double now, engine::HeadlessInput& input, int screenHeight) {
    Actions a;
    bool pointerUsed = false;
    if (gesture_.active) {
        gesture_.active = StepGesture(now, input, screenHeight);
        pointerUsed = true;
    }
    while (!queue_.empty() && queue_.front().time <= now + kTimeEpsilon) {
        ScriptCommand& c = queue_.front();
        if (c.IsPointer()) {
            if (pointerUsed) break;  // one pointer event a frame; the rest waits in order
            gesture_ = Gesture{true, c, now, 0, false};
            queue_.pop_front();
            gesture_.active = StepGesture(now, input, screenHeight);
            pointerUsed = true;
            continue;
        }
        switch (c.kind) {
            case ScriptCommand::Kind::Key: input.Key(c.text); break;
            case ScriptCommand::Kind::Ads:
                a.adsChanged = true;
                a.ads = c.ads;
                break;
            case ScriptCommand::Kind::Dump: a.dumps.push_back(c.text); break;
            case ScriptCommand::Kind::Quit: a.quit = true; break;
            default: break;
        }
        queue_.pop_front();
        if (a.quit) break;
    }
    return a;
}

void ScriptPlayer::Clear(engine::HeadlessInput& input, int screenHeight) {
    queue_.clear();
    if (gesture_.active && input.Held()) input.Up(ToEngineScreen(lastPointer_, screenHeight));
    gesture_ = Gesture{};
}

}  // namespace automation
