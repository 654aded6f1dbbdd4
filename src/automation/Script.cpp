/*
 * Turns script text into a list of timed commands and plays that list into the headless input as
 * frames go by. Bytes from a string or a file descriptor pass through a splitter that cuts them
 * into lines, then a parser that checks each line against the ones before it. The first bad line
 * stops the work, empties the command list and leaves one message with its line number. Playback
 * has its own state: a queue in script order and the one gesture in progress, which may span
 * several frames. Positions stay in top-left pixels until the moment they reach the input.
 */
#include "automation/Script.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cerrno>
#include <cstring>
#include <cstdio>

#include "automation/ScreenSpace.h"
#include "engine/headless/HeadlessInput.h"

namespace automation {

namespace {

// Frame times are sums of float steps; a command due at 0.5 s must run in the frame that reads 0.5 s.
constexpr double kTimeEpsilon = 1e-4;

// A '#' starts a comment only where a token would begin, so "dump a#b" keeps the name a#b while
// "quit # done" gives one token. A blank or comment line gives an empty list.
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

// Decimal only: strtod would also take "0x10" (16) or "0x1p3".
bool Number(const std::string& s, double& out) {
    // The character list also shuts out "inf", "nan" and leading spaces, all of which strtod
    // accepts.
    if (s.empty() || s.find_first_not_of("0123456789.eE+-") != std::string::npos) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    // The end pointer must reach the last character, which refuses "1-2" and "1e". A value too
    // large for a double, such as 1e999, comes back infinite and is refused too.
    return end == s.c_str() + s.size() && std::isfinite(out);
}

// Makes script text fit for a one-line message: at most 40 bytes of it, with unprintable bytes
// shown as '?'.
std::string Quoted(const std::string& s) {
    std::string shown = s.size() > 40 ? s.substr(0, 40) + "..." : s;
    for (char& c : shown)
        if (!std::isprint(static_cast<unsigned char>(c))) c = '?';
    return "\"" + shown + "\"";
}

std::string FormatNumber(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// One row per command. ParseLine checks the count before it reads any value, so the count must
// cover the highest token index its case uses: drag has 5, which allows tok[2] to tok[6].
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
    // The caller must pass at least one token; tok[0] is read unchecked.
    if (!Number(tok[0], cmd.time)) return "time " + Quoted(tok[0]) + " is not a number of seconds";
    if (cmd.time < 0) return "time " + tok[0] + " is negative";
    if (tok.size() < 2) return "a command must follow the time (down, move, up, tap, drag, key, ads, dump or quit)";
    const Syntax* syntax = nullptr;
    for (const Syntax& s : kSyntax)
        if (tok[1] == s.name) syntax = &s;
    if (!syntax)
        return "unknown command " + Quoted(tok[1]) + " (expected down, move, up, tap, drag, key, ads, dump or quit)";
    cmd.kind = syntax->kind;
    // The time and the command name are not values: "1.5 drag 1 2 3 4 0.5" has 7 tokens and so 5
    // values.
    const int given = static_cast<int>(tok.size()) - 2;
    if (given != syntax->count) {
        if (syntax->count == 0) return std::string(syntax->name) + " takes nothing after it";
        return std::string(syntax->name) + " needs " + syntax->args + ", got " + std::to_string(given) +
               (given == 1 ? " value" : " values");
    }
    // Reads one coordinate and returns "" or the complaint. The axis label's first letter picks
    // the limit, so "X1" and "X2" are held to the width. Both ends are allowed: with a width of
    // 1080, 1080 passes and 1080.5 does not.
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
            // Zero is allowed: StepGesture then goes to the end point in a single move.
            if (cmd.seconds < 0 || cmd.seconds > 3600)
                return "drag seconds " + tok[6] + " must be from 0 to 3600";
            return "";
        }
        case ScriptCommand::Kind::Key: {
            std::string name = tok[2];
            // Names are stored in lower case, so "Escape" and "ESCAPE" give the same key text.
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

namespace {

// Checks lines one at a time, so a script is never held whole in memory.
class Parser {
public:
    // Keeps a reference to the caller's vector, which must outlive the parser and is filled as
    // lines are accepted.
    Parser(std::vector<ScriptCommand>& out, int width, int height) : out_(out), width_(width), height_(height) {}

    // One line without its ending; false with error set on a bad line.
    bool Line(std::string_view line, std::string& error) {
        // Counted before any check, so blank and comment lines count as well and messages match
        // the numbers an editor shows.
        ++lineNo_;
        // Left in place, the mark would become part of the first token and the time would not read
        // as a number.
        if (lineNo_ == 1 && line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);  // a byte-order mark
        if (line.find('\0') != std::string_view::npos) return Fail("holds a NUL byte; a script is text", error);
        const std::vector<std::string> tok = Tokens(line);
        if (tok.empty()) return true;
        if (out_.size() >= kMaxScriptCommands)
            return Fail("more than " + std::to_string(kMaxScriptCommands) + " commands; split the run", error);
        ScriptCommand cmd;
        cmd.line = lineNo_;
        std::string what = ParseLine(tok, cmd, width_, height_);
        if (what.empty() && cmd.time > kMaxScriptSeconds)
            what = "time " + tok[0] + " is beyond " + FormatNumber(kMaxScriptSeconds) + " s (one day of game time)";
        if (what.empty() && lastTimeLine_ > 0 && cmd.time < lastTime_)
            what = "time " + tok[0] + " is earlier than " + FormatNumber(lastTime_) + " on line " +
                   std::to_string(lastTimeLine_) + "; times must not decrease";
        if (what.empty()) what = Pointer(cmd);
        if (!what.empty()) return Fail(what, error);
        lastTime_ = cmd.time;
        lastTimeLine_ = lineNo_;
        out_.push_back(std::move(cmd));
        return true;
    }
    // Stands in for Line when a line is over the limit, so it has to count that line itself.
    bool TooLong(std::string& error) {
        ++lineNo_;
        return Fail("longer than " + std::to_string(kMaxScriptLineBytes) + " bytes", error);
    }

private:
    // A press while the pointer is held would wait for a release that never comes, and take all
    // later input with it: such a script is refused here.
    std::string Pointer(const ScriptCommand& cmd) {
        using Kind = ScriptCommand::Kind;
        // Tap and drag release the pointer themselves, so they need it free but leave heldSince_
        // alone. Only a down sets it and only an up clears it; a move or an up with nothing held
        // is accepted.
        const bool presses = cmd.kind == Kind::Down || cmd.kind == Kind::Tap || cmd.kind == Kind::Drag;
        if (presses && heldSince_ > 0)
            return std::string(cmd.kind == Kind::Down ? "down" : cmd.kind == Kind::Tap ? "tap" : "drag") +
                   " while the pointer is still held from the down on line " + std::to_string(heldSince_) +
                   "; release it with up first";
        if (cmd.kind == Kind::Down) heldSince_ = lineNo_;
        if (cmd.kind == Kind::Up) heldSince_ = 0;
        return "";
    }
    bool Fail(const std::string& what, std::string& error) {
        error = "script line " + std::to_string(lineNo_) + ": " + what;
        // Commands accepted from earlier lines go too, so a caller never gets half a script.
        out_.clear();
        return false;
    }

    std::vector<ScriptCommand>& out_;
    int width_, height_;
    int lineNo_ = 0;
    double lastTime_ = 0;
    int lastTimeLine_ = 0;
    int heldSince_ = 0;  // line of the down not yet released
};

// Splits text into lines at "\n", "\r\n" or a lone "\r", across pieces fed one after another.
class LineSplitter {
public:
    explicit LineSplitter(Parser& parser) : parser_(parser) {}
    bool Feed(std::string_view piece, std::string& error) {
        for (char c : piece) {
            // The "\r" has already ended this line, so its "\n" is dropped rather than counted as
            // an empty line. The flag is a member because the pair may be split between two
            // pieces.
            if (afterCR_ && c == '\n') {
                afterCR_ = false;
                continue;
            }
            afterCR_ = c == '\r';
            if (c == '\r' || c == '\n') {
                if (!End(error)) return false;
                continue;
            }
            // Refused at once, not at the line's end: a device or a pipe may never send one.
            if (line_.size() >= kMaxScriptLineBytes) {
                // Reached by the first byte past the limit; a line of exactly kMaxScriptLineBytes
                // still passes if its ending comes next.
                tooLong_ = true;
                return End(error);
            }
            line_ += c;
            // Hands the line over at once, since Parser::Line refuses a NUL wherever it stands.
            // Endless zero bytes from a device thus stop at the first one.
            if (c == '\0') return End(error);
        }
        return true;
    }
    // Parses a last line that has no ending. Text that ends in a newline leaves line_ empty, and
    // no extra line is counted.
    bool Finish(std::string& error) { return line_.empty() && !tooLong_ ? true : End(error); }

private:
    bool End(std::string& error) {
        const bool ok = tooLong_ ? parser_.TooLong(error) : parser_.Line(line_, error);
        line_.clear();
        tooLong_ = false;
        return ok;
    }
    Parser& parser_;
    std::string line_;
    bool afterCR_ = false;
    bool tooLong_ = false;
};

}  // namespace

// On failure out is empty and error holds the message; on success error is empty. Text with no
// commands in it succeeds with an empty list.
bool ParseScript(std::string_view text, std::vector<ScriptCommand>& out, std::string& error, int width,
                 int height) {
    out.clear();
    error.clear();
    Parser parser(out, width, height);
    LineSplitter lines(parser);
    return lines.Feed(text, error) && lines.Finish(error);
}

bool LoadScript(const std::string& file, std::vector<ScriptCommand>& out, std::string& error, int width,
                int height) {
    out.clear();
    error.clear();
    const bool stdinput = file == "-";
    const std::string name = stdinput ? "script (standard input)" : "script " + file;
    // Clears out because a read can fail after earlier pieces have already added commands.
    auto fileError = [&](const std::string& why) {
        out.clear();
        error = name + ": " + why;
        return false;
    };
    // O_NOCTTY keeps a terminal device named as the script from becoming the process's controlling
    // terminal.
    const int fd = stdinput ? 0 : ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return fileError(std::string("cannot read it (") + std::strerror(errno) + ")");
    struct Closer {
        int fd;
        bool own;
        // Runs on every return below. Standard input was not opened here, so it stays open.
        ~Closer() {
            if (own) ::close(fd);
        }
    } closer{fd, !stdinput};
    struct stat st {};
    // Opening a directory for reading succeeds and only the read fails, so it is caught here with
    // a plainer message.
    if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) return fileError("is a directory, not a file");

    Parser parser(out, width, height);
    LineSplitter lines(parser);
    // Lines may cross the 64 KiB pieces; the splitter keeps the unfinished part between calls.
    std::vector<char> buffer(1 << 16);
    for (;;) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        // A signal interrupted the read before any data came; that is not an error, so try again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fileError(std::string("cannot read it (") + std::strerror(errno) + ")");
        if (n == 0) break;
        if (!lines.Feed(std::string_view(buffer.data(), static_cast<size_t>(n)), error)) return false;
    }
    return lines.Finish(error);
}

// Appends without sorting. Feed looks only at the front of the queue, so a command added with an
// earlier time still waits for those ahead of it.
void ScriptPlayer::Add(const std::vector<ScriptCommand>& commands) {
    queue_.insert(queue_.end(), commands.begin(), commands.end());
}

void ScriptPlayer::Add(const ScriptCommand& command) { queue_.push_back(command); }

// Sends the gesture's next pointer event and returns true while it needs another frame. Down, move
// and up finish in one call, a tap takes two, and a drag takes at least three: press, one or more
// moves, release.
bool ScriptPlayer::StepGesture(double now, engine::HeadlessInput& input, int screenHeight) {
    Gesture& g = gesture_;
    const ScriptCommand& c = g.cmd;
    // Remembers the position, still in top-left pixels, so that Clear can release the pointer
    // where it last was.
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
                // Timed from the frame that presses, not from the command's own time, so a drag
                // that had to wait still lasts its full length.
                g.start = now;
                input.Down(at(c.from));
                return true;
            }
            // The release comes one frame after the move that reached the end point, so the two
            // never share a frame.
            if (g.moved) {
                input.Up(at(c.to));
                return false;
            }
            // Share of the way covered: a 0.5 s drag pressed at 2.0 is about halfway at 2.25. The
            // small addition lets a frame that rounding leaves just short of the end count as 1,
            // and the zero test avoids a division by zero.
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
    // A running gesture goes first and uses up this frame's pointer event, even if it ends here.
    // Two taps due together therefore take four frames: down, up, down, up.
    if (gesture_.active) {
        gesture_.active = StepGesture(now, input, screenHeight);
        pointerUsed = true;
    }
    while (!queue_.empty() && queue_.front().time <= now + kTimeEpsilon) {
        ScriptCommand& c = queue_.front();
        if (c.IsPointer()) {
            // Commands behind the waiting one are held back as well, even a key that is due. A key
            // at the front of the queue, however, runs while a drag is still under way.
            if (pointerUsed) break;  // one pointer event a frame; the rest waits in order
            // Copies the command before pop_front, which destroys the element c refers to.
            gesture_ = Gesture{true, c, now, 0, false};
            queue_.pop_front();
            gesture_.active = StepGesture(now, input, screenHeight);
            pointerUsed = true;
            continue;
        }
        switch (c.kind) {
            case ScriptCommand::Kind::Key: input.Key(c.text); break;
            case ScriptCommand::Kind::Ads:
                // If several ads commands fall due in one frame, the last one wins.
                a.adsChanged = true;
                a.ads = c.ads;
                break;
            case ScriptCommand::Kind::Dump: a.dumps.push_back(c.text); break;
            case ScriptCommand::Kind::Quit: a.quit = true; break;
            default: break;
        }
        queue_.pop_front();
        // Whatever follows a quit stays in the queue and is not run in this call.
        if (a.quit) break;
    }
    return a;
}

void ScriptPlayer::Clear(engine::HeadlessInput& input, int screenHeight) {
    queue_.clear();
    // A tap or drag cut short would leave the pointer down, so it is released at its last
    // position.
    if (gesture_.active && input.Held()) input.Up(ToEngineScreen(lastPointer_, screenHeight));
    gesture_ = Gesture{};
}

}  // namespace automation
