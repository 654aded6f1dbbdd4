/*
 * Decides which directory the level content is read from. The one-argument overload gathers the
 * option, the environment variable, the executable's directory and the built-in paths, and the
 * other overload goes through them in order of precedence. Each place considered is recorded in
 * tried, from which Error() builds its message.
 */
#include "automation/ContentLocation.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#ifndef FP_CONTENT_FROM_BIN
#define FP_CONTENT_FROM_BIN "../share/facepuzzle/content"
#endif

namespace automation {

namespace fs = std::filesystem;

std::string ContentLookup::Error() const {
    std::string places;
    for (size_t i = 0; i < tried.size(); ++i) places += (i ? ", " : "") + tried[i];
    return "no level content found (looked in " + places +
           "); give its directory with --content DIR or FACEPUZZLE_CONTENT_DIR";
}

ContentLookup FindContent(const ContentPlaces& p, const std::function<bool(const std::string&)>& holdsContent) {
    ContentLookup out;
    // An explicit choice is returned without asking holdsContent, so a mistyped directory is not
    // silently replaced by a default one.
    for (const std::string* explicitly : {&p.option, &p.env})
        if (!explicitly->empty()) {
            out.dir = *explicitly;
            out.tried = {out.dir};
            return out;
        }
    std::vector<std::string> places;
    // An executable in /usr/bin/ with the default relative path gives
    // /usr/share/facepuzzle/content.
    if (!p.exeDir.empty() && !p.fromExe.empty())
        places.push_back((fs::path(p.exeDir) / p.fromExe).lexically_normal().string());
    if (!p.compiledIn.empty()) places.push_back(p.compiledIn);
    for (const std::string& dir : places) {
        out.tried.push_back(dir);
        if (holdsContent(dir)) {
            out.dir = dir;
            return out;
        }
    }
    return out;
}

ContentLookup FindContent(const std::string& option) {
    ContentPlaces p;
    p.option = option;
    if (const char* env = std::getenv("FACEPUZZLE_CONTENT_DIR"); env && *env) p.env = env;
    p.exeDir = ExecutableDir();
    p.fromExe = FP_CONTENT_FROM_BIN;
    p.compiledIn = FP_CONTENT_DIR;
    // The catalog is the first file the loader reads; a directory without it is no content.
    return FindContent(p, [](const std::string& dir) {
        // With an error code, a path that cannot be examined counts as no content instead of
        // throwing.
        std::error_code ec;
        return fs::is_regular_file(fs::path(dir) / "emoji.json", ec);
    });
}

// Returns an empty string when the /proc link cannot be read, which makes FindContent skip the
// place relative to the executable.
std::string ExecutableDir() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec || !self.has_parent_path()) return "";
    return self.parent_path().string() + "/";
}

}  // namespace automation
