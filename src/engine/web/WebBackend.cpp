#include "engine/web/WebBackend.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/Platform.h"
#include "engine/World.h"

// The page's side of each call is in web/host.js (the global FacePuzzleHost).
EM_JS(int, fp_host_width, (), { return FacePuzzleHost.pixelWidth(); });
EM_JS(int, fp_host_height, (), { return FacePuzzleHost.pixelHeight(); });
EM_JS(int, fp_host_art_ready, (), { return FacePuzzleHost.artReady ? 1 : 0; });
EM_JS(int, fp_host_second_tab, (), { return FacePuzzleHost.secondTab ? 1 : 0; });
EM_JS(void, fp_host_draw, (const float* ops, int count, const char* const* strings, int stringCount), {
    FacePuzzleHost.draw(HEAPF32.subarray(ops >> 2, (ops >> 2) + count), strings, stringCount);
});
EM_JS(void, fp_host_frame_time, (double ms), { FacePuzzleHost.frameTime(ms); });
EM_JS(void, fp_host_mark, (const char* name), { performance.mark(UTF8ToString(name)); });
EM_JS(void, fp_host_console, (const char* line), { console.warn("facepuzzle: " + UTF8ToString(line)); });
EM_JS(void, fp_host_failed, (const char* why), { FacePuzzleHost.failed(UTF8ToString(why)); });
EM_JS(int, fp_host_open_url, (const char* url), { return FacePuzzleHost.openUrl(UTF8ToString(url)) ? 1 : 0; });
EM_JS(char*, fp_host_storage_read, (const char* key), {
    var v = null;
    try { v = window.localStorage.getItem(UTF8ToString(key)); } catch (e) { v = null; }
    if (v === null) return 0;
    var n = lengthBytesUTF8(v) + 1;
    var p = _malloc(n);
    stringToUTF8(v, p, n);
    return p;
});
EM_JS(int, fp_host_storage_write, (const char* key, const char* value), {
    try { window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value)); return 1; } catch (e) { return 0; }
});

namespace engine {

namespace {

class PagePlatform : public Platform {
public:
    PagePlatform() { runtime = RuntimePlatform::Linux; }
    bool OpenURL(const std::string& url) override {
        if (!Platform::OpenURL(url)) return false;  // refuses anything but https
        return fp_host_open_url(url.c_str()) != 0;
    }
};

EM_BOOL AnimationFrame(double time, void*) { return WebBackend::Instance().Frame(time) ? EM_TRUE : EM_FALSE; }

}  // namespace

std::optional<std::string> PageStorage::Read(const std::string& key) const {
    char* p = fp_host_storage_read(key.c_str());
    if (!p) return std::nullopt;
    std::string v(p);
    std::free(p);
    return v;
}

bool PageStorage::Write(const std::string& key, const std::string& value) {
    return fp_host_storage_write(key.c_str(), value.c_str()) != 0;
}

WebBackend& WebBackend::Instance() {
    static WebBackend backend;
    return backend;
}

void WebBackend::ScreenSize(int& width, int& height) const {
    width = std::max(1, fp_host_width());
    height = std::max(1, fp_host_height());
}

bool WebBackend::SecondTab() const { return fp_host_second_tab() != 0; }

std::unique_ptr<Platform> WebBackend::MakePlatform() { return std::make_unique<PagePlatform>(); }

void WebBackend::Report(const std::string& line) { fp_host_console(line.c_str()); }

void WebBackend::ShowFailure(const std::string& why) { fp_host_failed(why.c_str()); }

void WebBackend::Run(World& world, std::function<void(World&, float)> step, Automation automation) {
    fp_host_mark("facepuzzle-scene-built");
    world_ = &world;
    step_ = std::move(step);
    automation_ = std::move(automation);
    // The first frame comes with the next animation frame, a task of its own: building the scene
    // is one long task already, and a phone's page must answer a touch between long tasks.
    StartLoop();
}

void WebBackend::Stop() {
    world_ = nullptr;
    input_.CancelAll();
}

void WebBackend::StartLoop() {
    if (looping_ || hidden_ || !world_) return;
    looping_ = true;
    lastMs_ = -1;
    emscripten_request_animation_frame_loop(AnimationFrame, nullptr);
}

bool WebBackend::Frame(double nowMs) {
    if (hidden_ || !world_) {
        looping_ = false;
        return false;  // ends the loop; it starts again when the page shows
    }
    // The scene is built while the first pictures and the text face load; the game starts
    // once they are there, so its first frame shows them.
    if (!fp_host_art_ready()) return true;
    World& w = *world_;
    const double began = emscripten_get_now();
    const float dt = lastMs_ < 0 ? 1.f / 60 : static_cast<float>(std::clamp((nowMs - lastMs_) / 1000.0, 0.0, 0.1));
    lastMs_ = nowMs;
    int width = 0, height = 0;
    ScreenSize(width, height);
    w.screenWidth = width;
    w.screenHeight = height;
    input_.Fill(w.input, height);
    step_(w, dt);
    ++frames_;
    RecordFrame(w, record_);
    std::vector<const char*> strings;
    strings.reserve(record_.strings.size());
    for (const std::string& s : record_.strings) strings.push_back(s.c_str());
    fp_host_draw(record_.ops.data(), static_cast<int>(record_.ops.size()), strings.data(), static_cast<int>(strings.size()));
    fp_host_frame_time(emscripten_get_now() - began);
    return true;
}

void WebBackend::OnPointer(int32_t id, bool touch, int phase, float x, float y) {
    input_.Pointer(id, touch, static_cast<PointerInput::Phase>(std::clamp(phase, 0, 4)), x, y);
}

void WebBackend::OnKey(const std::string& name) { input_.Key(name); }

void WebBackend::OnVisibility(bool hidden) {
    // The page may be closing and no frame may follow: a save that failed is tried once more.
    if (hidden && world_) world_->settings().Flush();
    if (hidden == hidden_) return;
    hidden_ = hidden;
    if (hidden) input_.CancelAll();
    if (world_) world_->NotifyPause(hidden);
    if (!hidden) StartLoop();
}

void WebBackend::OnTakeSaves() {
    // Held until the call is done: the call replaces what it is stored in.
    const std::function<void()> take = automation_.takeSaves;
    if (take) take();
}

std::string WebBackend::Dump() const { return automation_.dump ? automation_.dump() : "{}"; }

std::string WebBackend::PlayScript(const std::string& text) const {
    return automation_.script ? automation_.script(text) : "no game is running";
}

}  // namespace engine

// What the page calls.
extern "C" {

EMSCRIPTEN_KEEPALIVE void fp_pointer(int id, int touch, int phase, float x, float y) {
    engine::WebBackend::Instance().OnPointer(id, touch != 0, phase, x, y);
}

EMSCRIPTEN_KEEPALIVE void fp_key(const char* name) { engine::WebBackend::Instance().OnKey(name ? name : ""); }

EMSCRIPTEN_KEEPALIVE void fp_visibility(int hidden) { engine::WebBackend::Instance().OnVisibility(hidden != 0); }

EMSCRIPTEN_KEEPALIVE void fp_take_saves() { engine::WebBackend::Instance().OnTakeSaves(); }

EMSCRIPTEN_KEEPALIVE double fp_frames() { return static_cast<double>(engine::WebBackend::Instance().FramesRun()); }

// The returned text stays valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* fp_dump() {
    static std::string text;
    text = engine::WebBackend::Instance().Dump();
    return text.c_str();
}

// The script's bytes as they are (a zero byte among them is the script's, not its end).
EMSCRIPTEN_KEEPALIVE const char* fp_script(const char* script, int size) {
    static std::string error;
    error = engine::WebBackend::Instance().PlayScript(script && size > 0 ? std::string(script, static_cast<size_t>(size)) : "");
    return error.c_str();
}
}
