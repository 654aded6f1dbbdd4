/*
 * Turns a window rectangle into one line of text and back, and fits a rectangle to the displays
 * present now. The file functions only move the text; ReadWindowPlaceFile does not judge it, so
 * its result has to go through ParseWindowPlace. PlaceOnDisplays then adjusts the parsed place or
 * answers none.
 */
#include "engine/sdl/WindowPlace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>

#include "engine/Files.h"

namespace engine {

std::string FormatWindowPlace(const WindowPlace& p) {
    return std::to_string(p.x) + " " + std::to_string(p.y) + " " + std::to_string(p.width) + " " +
           std::to_string(p.height) + "\n";
}

std::optional<WindowPlace> ParseWindowPlace(const std::string& text, WindowSize minimum) {
    int v[4];
    const char* p = text.data();
    const char* end = text.data() + text.size();
    for (int i = 0; i < 4; ++i) {
        if (i > 0) {
            if (p == end || *p != ' ') return std::nullopt;
            ++p;
        }
        // from_chars skips no blanks and takes no plus sign, so a doubled space fails here; a
        // number too large for int sets ec.
        auto [next, ec] = std::from_chars(p, end, v[i]);
        if (ec != std::errc() || next == p) return std::nullopt;
        p = next;
    }
    if (p == end || *p != '\n' || p + 1 != end) return std::nullopt;
    const WindowPlace w{v[0], v[1], v[2], v[3]};
    constexpr int kFar = 100000, kMaxSide = 16384;
    // These limits also keep the sums and the width * 3 in PlaceOnDisplays far inside the range of
    // int.
    if (w.width < minimum.width || w.height < minimum.height || w.width > kMaxSide || w.height > kMaxSide ||
        std::abs(w.x) > kFar || std::abs(w.y) > kFar)
        return std::nullopt;
    return w;
}

std::optional<WindowPlace> PlaceOnDisplays(const WindowPlace& p, const std::vector<DisplayArea>& displays,
                                           WindowSize minimum) {
    // The top 40 points across the middle half of the window: where a title bar is grabbed.
    const int bandLeft = p.x + p.width / 4, bandRight = p.x + p.width * 3 / 4, bandTop = p.y, bandBottom = p.y + 40;
    for (const DisplayArea& d : displays) {
        if (d.width <= 0 || d.height <= 0) continue;
        const int l = std::max(bandLeft, d.x), r = std::min(bandRight, d.x + d.width);
        const int t = std::max(bandTop, d.y), b = std::min(bandBottom, d.y + d.height);
        // A window 400 wide at x -250 has its band from -150 to 50, so 50 points show on a display
        // starting at 0: enough, and x is then clamped to 0.
        if (r - l < 40 || b - t < 20) continue;
        WindowPlace out = p;
        // The minimum is capped by the display too, so the result never exceeds the display and
        // the clamps below get valid bounds.
        out.width = std::max(std::min(p.width, d.width), std::min(minimum.width, d.width));
        out.height = std::max(std::min(p.height, d.height), std::min(minimum.height, d.height));
        // Kept inside the display it is on.
        out.x = std::clamp(out.x, d.x, d.x + d.width - out.width);
        out.y = std::clamp(out.y, d.y, d.y + d.height - out.height);
        return out;
    }
    return std::nullopt;
}

std::string ReadWindowPlaceFile(const std::string& dataDir) {
    const std::string path = dataDir + "/" + kWindowPlaceFile;
    // O_NONBLOCK keeps the open from waiting for a writer when the path is a FIFO; the type is
    // checked afterwards on the open descriptor.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return "";
    std::string text;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size < 256) {
        char buf[256];
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n > 0) text.assign(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return text;
}

bool WriteWindowPlaceFile(const std::string& dataDir, const WindowPlace& p, std::string& error) {
    return WriteWholeFile(dataDir + "/" + kWindowPlaceFile, FormatWindowPlace(p), error);
}

}  // namespace engine
