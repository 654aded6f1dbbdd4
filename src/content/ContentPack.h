#pragma once
#include <string>
#include <string_view>

#include "content/Content.h"

namespace content {

// Checked content in one compact file, for builds whose content is fixed when they are built
// (the web build): written once from content that LoadContent accepted, and read back at start
// with a small reader instead of parsing and checking every JSON file again.
std::string PackContent(const Content& content);

// The content of a pack. Throws ContentError "<file>: ..." for a pack that is cut short, has
// bytes to spare, or was written by another version of this format; a pack holds content that
// was checked when it was written, so nothing else is checked again.
Content UnpackContent(std::string_view pack, const std::string& file);

}  // namespace content
