#pragma once
#include "engine/Platform.h"

namespace engine {

class SdlBackend;

// The platform services of the desktop window: screenshots written as PNG files of the frame as
// drawn, https links opened in the browser, the frame-rate cap, and the running system.
class SdlPlatform : public Platform {
public:
    explicit SdlPlatform(SdlBackend& backend);
    bool OpenURL(const std::string& url) override;
    bool SaveScreenshot(const std::string& fileName) override;
    void SetTargetFrameRate(int fps) override;

private:
    SdlBackend& backend_;
};

// The engine's name for SDL_GetPlatform()'s answer.
RuntimePlatform RuntimeFromSdlName(const char* name);

}  // namespace engine
