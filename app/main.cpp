// The game's executable: reads the command line and runs the game headless through the
// automation interface, or loads the window module (WindowModule.cpp) for a window.
#include <cstdio>
#include <string>

#include "WindowEntry.h"
#include "automation/GameSession.h"
#include "automation/Options.h"
#ifdef FP_WINDOW_MODULE_NAME
#include <dlfcn.h>
#include <unistd.h>
#endif

namespace {

#ifdef FP_WINDOW_MODULE_NAME
#ifndef FP_MODULE_FROM_BIN
#define FP_MODULE_FROM_BIN "../lib/facepuzzle/"
#endif
// The module lives next to the executable, or in lib/facepuzzle of an installed tree.
int LoadAndRunWindow(const automation::Options& o) {
    std::string dir;
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n > 0) {
        dir.assign(self, static_cast<size_t>(n));
        dir.erase(dir.find_last_of('/') + 1);
    }
    std::string tried;
    for (const std::string& path : {dir + FP_WINDOW_MODULE_NAME, dir + FP_MODULE_FROM_BIN FP_WINDOW_MODULE_NAME}) {
        void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            const char* why = dlerror();
            tried += std::string(tried.empty() ? "" : "; ") + (why ? why : path);
            continue;
        }
        auto entry = reinterpret_cast<RunWindowEntry>(dlsym(module, FP_RUN_WINDOW_ENTRY));
        if (!entry) {
            std::fprintf(stderr, "facepuzzle: %s has no window entry point\n", path.c_str());
            return 1;
        }
        // Never unloaded: the window's libraries may keep threads and exit handlers until exit.
        return entry(o);
    }
    std::fprintf(stderr, "facepuzzle: cannot load the window (%s); run with --headless to play without a window\n",
                 tried.c_str());
    return 3;
}
#endif

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    const automation::Options o = automation::ParseOptions(argc, argv, error);
    if (!error.empty()) {
        std::fprintf(stderr, "facepuzzle: %s\n", error.c_str());
        return 2;
    }
    if (o.help || o.version || o.headless) return automation::RunHeadless(o);
#ifdef FP_WINDOW_MODULE_NAME
    return LoadAndRunWindow(o);
#else
    std::fprintf(stderr, "facepuzzle: built without a window; run with --headless\n");
    return 3;
#endif
}
