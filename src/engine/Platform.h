#pragma once
#include <string>

namespace engine {

class GameObject;

enum class RuntimePlatform { Linux, Windows, MacOS, Android, IPhone, Headless };

const char* RuntimePlatformName(RuntimePlatform p);

// Services of the machine the game runs on. The backend supplies one; the default does nothing
// and records what was asked, which is what headless runs and tests need.
class Platform {
public:
    virtual ~Platform() = default;
    // Opens a web address in the browser; only https addresses are opened. Returns whether it was.
    virtual bool OpenURL(const std::string& url);
    // Saves the frame as drawn to a PNG file; returns whether it was written.
    virtual bool SaveScreenshot(const std::string& fileName);
    virtual RuntimePlatform Runtime() const { return runtime; }
    virtual void SetTargetFrameRate(int fps) { targetFrameRate = fps; }
    // Keeps an object alive across scene changes; the game has one scene, so this only records it.
    virtual void KeepAcrossScenes(GameObject*) {}

    RuntimePlatform runtime = RuntimePlatform::Headless;
    int targetFrameRate = -1;
    int screenshotsRequested = 0;
    std::string lastScreenshot;
    std::string lastOpenedUrl;
    int urlsOpened = 0;
};

// Whether an address may be opened: https only, with a host, and no control characters.
bool IsSafeUrl(const std::string& url);

}  // namespace engine
