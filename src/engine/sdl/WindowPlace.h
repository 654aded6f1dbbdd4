#pragma once
// The window's size and place remembered across runs: one line "x y width height" in a small
// file of the data directory. A damaged file, or a place no display shows any more, is ignored.
#include <optional>
#include <string>
#include <vector>

#include "engine/sdl/WindowFit.h"

namespace engine {

struct WindowPlace {
    int x = 0, y = 0, width = 0, height = 0;  // points, top left of the window's inside
};

struct DisplayArea {
    int x = 0, y = 0, width = 0, height = 0;  // a display's usable area, points
};

constexpr const char* kWindowPlaceFile = "window.txt";

std::string FormatWindowPlace(const WindowPlace& p);
// Exactly four whole numbers and a line end; sides from the minimum to 16384, positions within
// +-100000. Anything else is none.
std::optional<WindowPlace> ParseWindowPlace(const std::string& text, WindowSize minimum);
// The place to open at: a remembered one whose top band (where it is grabbed) lies on one of the
// displays, shrunk to that display's area when it has become smaller; none otherwise.
std::optional<WindowPlace> PlaceOnDisplays(const WindowPlace& p, const std::vector<DisplayArea>& displays,
                                           WindowSize minimum);

// The file's text (at most a few hundred bytes; a FIFO or device in its place is not read);
// empty when there is none.
std::string ReadWindowPlaceFile(const std::string& dataDir);
bool WriteWindowPlaceFile(const std::string& dataDir, const WindowPlace& p, std::string& error);

}  // namespace engine
