/*
 * Connects the engine's platform services to SDL and the backend. Each override calls its base
 * version first; for links the base's answer decides whether SDL is asked at all, while
 * screenshots and the frame rate go on to the backend.
 */
#include "engine/sdl/SdlPlatform.h"

#include <SDL.h>

#include <cstring>

#include "engine/sdl/SdlBackend.h"

namespace engine {

RuntimePlatform RuntimeFromSdlName(const char* n) {
    // A null name and one that matches nothing below both count as Linux.
    if (!n) return RuntimePlatform::Linux;
    if (!std::strcmp(n, "Windows")) return RuntimePlatform::Windows;
    if (!std::strcmp(n, "Mac OS X")) return RuntimePlatform::MacOS;
    if (!std::strcmp(n, "Android")) return RuntimePlatform::Android;
    if (!std::strcmp(n, "iOS")) return RuntimePlatform::IPhone;
    return RuntimePlatform::Linux;
}

SdlPlatform::SdlPlatform(SdlBackend& backend) : backend_(backend) { runtime = RuntimeFromSdlName(SDL_GetPlatform()); }

bool SdlPlatform::OpenURL(const std::string& url) {
    if (!Platform::OpenURL(url)) return false;  // refuses anything but https
    return SDL_OpenURL(url.c_str()) == 0;
}

bool SdlPlatform::SaveScreenshot(const std::string& fileName) {
    Platform::SaveScreenshot(fileName);
    return backend_.SaveScreenshot(fileName);
}

void SdlPlatform::SetTargetFrameRate(int fps) {
    Platform::SetTargetFrameRate(fps);
    backend_.SetTargetFrameRate(fps);
}

}  // namespace engine
