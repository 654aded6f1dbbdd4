/*
 * Names the platforms and gives the default services, which record a request without carrying it
 * out. OpenURL counts and stores an address only once IsSafeUrl has accepted it.
 */
#include "engine/Platform.h"

namespace engine {

const char* RuntimePlatformName(RuntimePlatform p) {
    switch (p) {
        case RuntimePlatform::Linux: return "Linux";
        case RuntimePlatform::Windows: return "Windows";
        case RuntimePlatform::MacOS: return "MacOS";
        case RuntimePlatform::Android: return "Android";
        case RuntimePlatform::IPhone: return "IPhone";
        case RuntimePlatform::Headless: return "Headless";
    }
    return "?";
}

bool IsSafeUrl(const std::string& url) {
    const std::string scheme = "https://";
    if (url.size() <= scheme.size() || url.compare(0, scheme.size(), scheme) != 0) return false;
    for (unsigned char ch : url)
        if (ch < 0x21 || ch == 0x7f) return false;  // no spaces or control characters
    const char host = url[scheme.size()];
    return host != '/' && host != ':' && host != '@';
}

bool Platform::OpenURL(const std::string& url) {
    if (!IsSafeUrl(url)) return false;
    lastOpenedUrl = url;
    ++urlsOpened;
    return true;
}

bool Platform::SaveScreenshot(const std::string& fileName) {
    ++screenshotsRequested;
    lastScreenshot = fileName;
    // No file is written here, so the request is recorded but reported as not done.
    return false;
}

}  // namespace engine
