#include "engine/sdl/SdlBackend.h"

#include "engine/Files.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <unistd.h>
#include <vector>

#include "engine/StillWait.h"
#include "engine/World.h"
#include "engine/sdl/SdlBackendImpl.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/sdl/WindowIcon.h"

namespace engine {

namespace {

constexpr const char* kEmojiFont = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
constexpr const char* kEmojiPackage = "fonts-noto-color-emoji";
// Rounded and bold suits a casual game; DejaVu is there on almost every Debian system.
constexpr const char* kTextFont = "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf";
constexpr const char* kTextFontRegular = "/usr/share/fonts/truetype/quicksand/Quicksand-Medium.ttf";
constexpr const char* kTextPackage = "fonts-quicksand";
constexpr const char* kFallbackFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// The colour emoji font's bitmaps come in one size; it opens only at this point size.
constexpr int kEmojiPointSize = 109;

bool Exists(const std::string& p) {
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec);
}

// A font chosen on the command line is the user's own file: say what is wrong with it. Only
// the game's own default fonts come from a package worth naming.
std::string MissingFont(const std::string& file, const char* package, bool given) {
    if (given) {
        std::error_code ec;
        const auto type = std::filesystem::status(file, ec).type();
        if (type == std::filesystem::file_type::directory) return "the font " + file + " is a directory, not a font file";
        if (type == std::filesystem::file_type::not_found) return "the font " + file + " does not exist";
        return "the font " + file + " is not a regular file";
    }
    return "missing font file " + file + " (install the Debian package " + package + ")";
}

// The PNG bytes of a surface, made in memory.
bool EncodePng(SDL_Surface* s, std::string& out) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return false;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &out;
    rw->size = [](SDL_RWops*) -> Sint64 { return -1; };
    rw->seek = [](SDL_RWops* c, Sint64 offset, int whence) -> Sint64 {
        const auto* bytes = static_cast<std::string*>(c->hidden.unknown.data1);
        if (offset == 0 && (whence == RW_SEEK_CUR || whence == RW_SEEK_END)) return static_cast<Sint64>(bytes->size());
        return -1;
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* c, const void* p, size_t size, size_t n) -> size_t {
        static_cast<std::string*>(c->hidden.unknown.data1)->append(static_cast<const char*>(p), size * n);
        return n;
    };
    rw->close = [](SDL_RWops* c) -> int {
        SDL_FreeRW(c);
        return 0;
    };
    return IMG_SavePNG_RW(s, rw, 1) == 0 && !out.empty();
}

}  // namespace

SdlCore::~SdlCore() {
    if (emojiFont) TTF_CloseFont(emojiFont);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    if (ttfUp) TTF_Quit();
    if (sdlUp && !keepSdl) SDL_Quit();
}

SdlBackend::SdlBackend() : impl_(std::make_unique<Impl>()) {}

void RaiseWatch::Start(const std::string& file, Uint32 eventType) {
    event = eventType;
    ::unlink(file.c_str());  // a request older than this window
    thread = std::thread([this, file] {
        std::unique_lock<std::mutex> lock(mutex);
        // A look four times a second costs nothing and answers before the asker's message closes.
        while (!wake.wait_for(lock, std::chrono::milliseconds(250), [this] { return stop; })) {
            if (::unlink(file.c_str()) != 0) continue;
            SDL_Event e{};
            e.type = event;
            SDL_PushEvent(&e);
        }
    });
}

RaiseWatch::~RaiseWatch() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        stop = true;
    }
    wake.notify_all();
    if (thread.joinable()) thread.join();
}

void SdlBackend::RaiseWhenAsked(const std::string& requestFile) {
    Impl& m = *impl_;
    if (!m.sdl.window || m.raise.event != 0) return;
    const Uint32 type = SDL_RegisterEvents(1);
    if (type == static_cast<Uint32>(-1)) return;
    m.raise.Start(requestFile, type);
}

void SdlBackend::KeepSdlAtExit() { impl_->sdl.keepSdl = true; }
SdlBackend::~SdlBackend() = default;

SdlBackend::InitResult SdlBackend::Init(const SdlOptions& o, std::string& error) {
    Impl& m = *impl_;
    m.targetFps = o.targetFrameRate > 0 ? o.targetFrameRate : 60;
    m.useStillLayer = o.stillLayer;
    // Touches come as finger events only; the mouse never makes up touches either.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    const bool driverChosen = SDL_getenv("SDL_VIDEODRIVER") != nullptr;
#if defined(__linux__)
    // Without these SDL would try the console or a window nobody sees.
    if (!driverChosen && !SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY")) {
        error = "no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        return InitResult::NoDisplay;
    }
#endif
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("no display to open a window on (") + SDL_GetError() + ")";
        return InitResult::NoDisplay;
    }
    m.sdl.sdlUp = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driverChosen && driver && (!SDL_strcmp(driver, "offscreen") || !SDL_strcmp(driver, "dummy"))) {
        error = std::string("no display to open a window on (SDL found only its ") + driver + " driver)";
        return InitResult::NoDisplay;
    }

    const std::string emojiPath = o.emojiFont.empty() ? kEmojiFont : o.emojiFont;
    std::string textPath = o.textFont, regularPath;
    if (textPath.empty()) {
        textPath = Exists(kTextFont) ? kTextFont : Exists(kFallbackFont) ? kFallbackFont : kTextFont;
        if (textPath == kTextFont && Exists(kTextFontRegular)) regularPath = kTextFontRegular;
    }
    if (!Exists(emojiPath)) {
        error = MissingFont(emojiPath, kEmojiPackage, !o.emojiFont.empty());
        return InitResult::Failed;
    }
    if (!Exists(textPath)) {
        error = MissingFont(textPath, textPath == kFallbackFont ? "fonts-dejavu-core" : kTextPackage, !o.textFont.empty());
        return InitResult::Failed;
    }
    if (TTF_Init() != 0) {
        error = std::string("cannot start SDL_ttf: ") + TTF_GetError();
        return InitResult::Failed;
    }
    m.sdl.ttfUp = true;

    // High-DPI: the drawable has the display's pixels, the window's size and the mouse are in points.
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    m.minimum = {std::max(1, o.minWidth), std::max(1, o.minHeight)};
    WindowSize size{o.width, o.height};
    int x = static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(0)), y = x;
    if (size.width <= 0 || size.height <= 0) {
        std::vector<DisplayArea> displays;
        for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
            SDL_Rect r{0, 0, 0, 0};
            if (SDL_GetDisplayUsableBounds(i, &r) == 0) displays.push_back({r.x, r.y, r.w, r.h});
        }
        const std::optional<WindowPlace> place =
            o.remembered ? PlaceOnDisplays(*o.remembered, displays, m.minimum) : std::nullopt;
        if (place) {
            size = {place->width, place->height};
            x = place->x;
            y = place->y;
        } else {
            size = FirstWindowSize(displays.empty() ? 0 : displays[0].width, displays.empty() ? 0 : displays[0].height,
                                   m.minimum, AtLeast(540, 960, m.minimum));
        }
    }
    m.sdl.window = SDL_CreateWindow(o.title.c_str(), x, y, size.width, size.height, flags);
    if (!m.sdl.window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return InitResult::NoDisplay;
    }
    SDL_SetWindowMinimumSize(m.sdl.window, m.minimum.width, m.minimum.height);
    if (SDL_Surface* icon = MakeWindowIcon(64)) {
        SDL_SetWindowIcon(m.sdl.window, icon);
        SDL_FreeSurface(icon);
    }
    m.sdl.renderer = CreateWindowRenderer(m.sdl.window, o.vsync);
    if (!m.sdl.renderer) {
        error = std::string("cannot create a renderer: ") + SDL_GetError();
        return InitResult::Failed;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(m.sdl.renderer, &info) == 0) m.stats.renderer = info.name;
    m.softwareRenderer = m.stats.renderer == "software";
    m.shortcuts = o.softwareShortcuts && m.softwareRenderer;
    if (m.shortcuts) m.copies.Init(m.sdl.renderer);

    m.sdl.emojiFont = TTF_OpenFont(emojiPath.c_str(), kEmojiPointSize);
    if (!m.sdl.emojiFont) {
        error = "the emoji font " + emojiPath + " cannot be read as a font (" + TTF_GetError() + ")";
        return InitResult::Failed;
    }
    if (!m.text.Init(m.sdl.renderer, textPath, regularPath, error)) return InitResult::Failed;
    // The other scripts' faces (fonts-noto-core, fonts-noto-cjk); a given text font stands alone.
    if (o.textFont.empty()) {
        const std::string noto = "/usr/share/fonts/truetype/noto/", cjk = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";
        m.text.SetFaces({{"cyrillic", {noto + "NotoSans-Bold.ttf", 0, false, ""}},
                         {"ar", {noto + "NotoSansArabic-Bold.ttf", 0, true, "Arab"}},
                         {"hi", {noto + "NotoSansDevanagari-Bold.ttf", 0, false, "Deva"}},
                         {"ja", {cjk, 0, false, ""}},
                         {"ko", {cjk, 1, false, ""}},
                         {"zh", {cjk, 2, false, ""}}});
    }
    if (!m.art.Init(m.sdl.renderer, m.sdl.emojiFont, error)) return InitResult::Failed;
    return InitResult::Ok;
}

std::unique_ptr<Platform> SdlBackend::MakePlatform() { return std::make_unique<SdlPlatform>(*this); }

bool SdlBackend::Minimized() const { return impl_->minimized; }

void SdlBackend::ToggleFullscreen() {
    SDL_Window* win = impl_->sdl.window;
    if (!win) return;
    Impl& m = *impl_;
    const bool full = (SDL_GetWindowFlags(win) & SDL_WINDOW_FULLSCREEN) != 0;
    if (!full) {
        SDL_GetWindowPosition(win, &m.windowed.x, &m.windowed.y);
        SDL_GetWindowSize(win, &m.windowed.w, &m.windowed.h);
    }
    SDL_SetWindowFullscreen(win, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    // Back at the size and place it had; a window manager does that itself, but not every one.
    if (full && m.windowed.w > 0) {
        SDL_SetWindowSize(win, m.windowed.w, m.windowed.h);
        SDL_SetWindowPosition(win, m.windowed.x, m.windowed.y);
    }
    m.forceRedraw = true;
}

std::optional<WindowPlace> SdlBackend::WindowedPlace() const {
    const Impl& m = *impl_;
    SDL_Window* win = m.sdl.window;
    if (!win) return std::nullopt;
    if (SDL_GetWindowFlags(win) & SDL_WINDOW_FULLSCREEN) {
        if (m.windowed.w <= 0) return std::nullopt;
        return WindowPlace{m.windowed.x, m.windowed.y, m.windowed.w, m.windowed.h};
    }
    WindowPlace p;
    SDL_GetWindowPosition(win, &p.x, &p.y);
    SDL_GetWindowSize(win, &p.width, &p.height);
    return p;
}

namespace {

bool IsFullscreenKey(const SDL_KeyboardEvent& k) {
    if (k.keysym.sym == SDLK_F11) return true;
    const bool alt = (k.keysym.mod & KMOD_ALT) != 0;
    return alt && (k.keysym.sym == SDLK_RETURN || k.keysym.sym == SDLK_KP_ENTER);
}

}  // namespace

void SdlBackend::SetTargetFrameRate(int fps) { impl_->targetFps = fps > 0 ? fps : 60; }

bool SdlBackend::SaveScreenshot(const std::string& fileName) {
    if (!impl_->sdl.renderer || fileName.empty()) return false;
    impl_->screenshots.push_back(fileName);
    return true;
}

SdlBackend::Stats SdlBackend::GetStats() const { return impl_->stats; }

void SdlBackend::UpdateScreenSize(World& w) {
    Impl& m = *impl_;
    if (!m.sdl.renderer) return;
    SDL_GetRendererOutputSize(m.sdl.renderer, &m.space.pixelWidth, &m.space.pixelHeight);
    SDL_GetWindowSize(m.sdl.window, &m.space.pointWidth, &m.space.pointHeight);
    SDL_GetWindowPosition(m.sdl.window, &m.space.windowX, &m.space.windowY);
    w.screenWidth = std::max(1, m.space.pixelWidth);
    w.screenHeight = std::max(1, m.space.pixelHeight);
}

bool SdlBackend::PumpInput(World& w) {
    Impl& m = *impl_;
    if (!m.sdl.renderer) return false;
    UpdateScreenSize(w);
    bool running = true;
    auto pause = [&](bool paused) {
        if (m.minimized == paused) return;
        m.minimized = paused;
        if (!paused) m.forceRedraw = true;
        w.NotifyPause(paused);
    };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_KEYDOWN && IsFullscreenKey(e.key)) {
            if (!e.key.repeat) ToggleFullscreen();
            continue;  // the window's own key, never the game's
        }
        if (m.raise.event != 0 && e.type == m.raise.event) {
            if (SDL_GetWindowFlags(m.sdl.window) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(m.sdl.window);
            SDL_RaiseWindow(m.sdl.window);
            w.log.Write("window raised: another copy of the game was started on this data directory");
            continue;
        }
        if (m.input.Handle(e, m.space)) continue;
        switch (e.type) {
            case SDL_QUIT: running = false; break;
            case SDL_APP_WILLENTERBACKGROUND: pause(true); break;
            case SDL_APP_DIDENTERFOREGROUND: pause(false); break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_MINIMIZED: pause(true); break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED: pause(false); break;
                    case SDL_WINDOWEVENT_FOCUS_LOST: m.input.CancelAll(); break;
                    case SDL_WINDOWEVENT_LEAVE: m.input.MouseLeave(); break;
                    case SDL_WINDOWEVENT_EXPOSED: m.forceRedraw = true; break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED: Resized(w); break;
                    default: break;
                }
                break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET: m.forceRedraw = true; break;
            default: break;
        }
    }
    UpdateScreenSize(w);  // the events may have resized the window
    // Fingers held on the screen stay put on the display as the window moves or changes size
    // (the window's own events about it may come a frame later).
    m.input.WindowChanged(m.space);
    m.input.Fill(w.input);
    return running;
}

void SdlBackend::Resized(World& w) {
    Impl& m = *impl_;
    m.forceRedraw = true;
    SDL_Window* win = m.sdl.window;
    if (!(SDL_GetWindowFlags(win) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED))) {
        // Window managers keep the minimum size; without one a resize could still go below it.
        int ww = 0, wh = 0;
        SDL_GetWindowSize(win, &ww, &wh);
        const WindowSize s = AtLeast(ww, wh, m.minimum);
        if (s.width != ww || s.height != wh) SDL_SetWindowSize(win, s.width, s.height);
    }
    UpdateScreenSize(w);
    // The pointer stays where it is on the display, but not in the window: a window that moved
    // (fullscreen) or changed size has it at another window point, and it may not move to say so.
    if (SDL_GetMouseFocus() == win) {
        int gx = 0, gy = 0;
        SDL_GetGlobalMouseState(&gx, &gy);
        m.input.PointerAt(static_cast<float>(gx - m.space.windowX), static_cast<float>(gy - m.space.windowY), m.space);
    }
}

void SdlBackend::Draw(World& w) {
    Impl& m = *impl_;
    m.presentPending = false;
    if (!m.sdl.renderer || m.minimized) return;
    ++m.stats.frames;
    m.frame.Clear();
    m.art.BeginFrame();
    m.copies.BeginFrame();
    m.Record(w);
    m.text.EndFrame();
    const bool same = !m.forceRedraw && m.screenshots.empty() && m.frame.SameAs(m.shown) &&
                      m.art.Generation() == m.shownArt && m.text.Generation() == m.shownText;
    if (same) {
        ++m.stats.skipped;
    } else {
        m.Compose(m.forceRedraw);
        std::swap(m.frame, m.shown);
        m.shownArt = m.art.Generation();
        m.shownText = m.text.Generation();
        m.forceRedraw = false;
        m.presentPending = true;
        ++m.stats.drawn;
    }
    // After the frame is drawn: what it drew stays alive until it is shown.
    m.copies.EndFrame(m.art.Generation() != m.copiedArt);
    m.copiedArt = m.art.Generation();
    m.stats.scaledCopies = static_cast<int64_t>(m.copies.Count());
    world_ = &w;
}

void SdlBackend::Present() {
    Impl& m = *impl_;
    if (m.presentPending) Show();
    // Pictures registered but not drawn yet are made a few at a time after each frame, so the first
    // frame comes quickly.
    if (world_ && m.stats.firstPresentMs >= 0) m.stats.unbuilt = static_cast<int64_t>(m.art.Prebuild(*world_, 4.0));
}

void SdlBackend::Show() {
    Impl& m = *impl_;
    m.presentPending = false;
    for (const std::string& file : m.screenshots) {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(m.sdl.renderer, &w, &h);
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
        std::string png, error;
        bool ok = s && SDL_RenderReadPixels(m.sdl.renderer, nullptr, SDL_PIXELFORMAT_RGB24, s->pixels, s->pitch) == 0 &&
                  EncodePng(s, png);
        if (!ok) error = file + ": " + SDL_GetError();
        // Written by the game's own file writer, which sees a full disk or device and never blocks.
        if (ok) ok = WriteWholeFile(file, png, error);
        if (!ok) {
            std::fprintf(stderr, "facepuzzle: could not save the screenshot %s\n", error.c_str());
            m.failedScreenshots.push_back(file);
        }
        if (s) SDL_FreeSurface(s);
    }
    m.screenshots.clear();
    if (m.partialFrame) {
        // Only what changed goes to the window; the rest of its surface still holds the last frame.
        SDL_RenderFlush(m.sdl.renderer);
        if (!m.damage.empty()) SDL_UpdateWindowSurfaceRects(m.sdl.window, m.damage.data(), static_cast<int>(m.damage.size()));
    } else {
        SDL_RenderPresent(m.sdl.renderer);
    }
    if (m.stats.firstPresentMs < 0)
        m.stats.firstPresentMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - m.made).count();
}

int SdlBackend::RunLoop(World& w, const LoopOptions& o) {
    Impl& m = *impl_;
    const Uint64 freq = SDL_GetPerformanceFrequency();
    const Uint64 start = SDL_GetPerformanceCounter();
    Uint64 last = start;
    Uint64 deadline = start;
    const bool limited = o.frames > 0 || o.seconds > 0 || o.done;
    int64_t frames = 0;
    bool shot = false;
    // A screen unchanged for a second sleeps until an event or the next thing the world has timed;
    // on waking the time slept is run as frames.
    int64_t drawnBefore = -1;
    Uint64 changedAt = start;
    bool idle = false;
    double due = 0;  // game seconds from the sleep's start to the next timed thing
    Uint64 sleptFrom = start;
    for (;;) {
        if (idle) {
            double limit = std::numeric_limits<double>::infinity();
            const Uint64 t = SDL_GetPerformanceCounter();
            if (o.seconds > 0) limit = o.seconds - static_cast<double>(t - start) / static_cast<double>(freq);
            if (o.frames > 0) limit = std::min(limit, static_cast<double>(o.frames - frames) / m.targetFps);
            due = w.SecondsToNextDue();
            sleptFrom = t;
            const int ms = StillSleepMs(due, std::max(limit, 0.0));
            ++m.stats.sleeps;
            if (ms < 0) SDL_WaitEvent(nullptr);
            // SDL's millisecond clock may end a wait early: sleep on to the full time.
            const Uint64 until = t + static_cast<Uint64>(std::max(ms, 0)) * freq / 1000;
            for (Uint64 c = t; ms >= 0 && c < until; c = SDL_GetPerformanceCounter())
                if (SDL_WaitEventTimeout(nullptr, static_cast<int>(((until - c) * 1000 + freq - 1) / freq))) break;
        }
        if (!PumpInput(w)) break;
        if (m.minimized) {
            // Paused: no game time passes and nothing is drawn until the window comes back.
            SDL_WaitEventTimeout(nullptr, 100);
            last = deadline = SDL_GetPerformanceCounter();
            continue;
        }
        const Uint64 now = SDL_GetPerformanceCounter();
        float dt = frames == 0 ? 1.f / static_cast<float>(m.targetFps)
                               : static_cast<float>(static_cast<double>(now - last) / static_cast<double>(freq));
        dt = std::max(dt, 0.f);
        int64_t steps = 1;
        if (idle) {
            steps = StillFramesOnWaking(static_cast<double>(now - sleptFrom) / static_cast<double>(freq), due, m.targetFps);
            dt = 1.f / static_cast<float>(m.targetFps);
            deadline = now;
        }
        dt = std::min(dt, 0.1f);
        last = now;
        for (int64_t i = 0; i < steps; ++i) {
            if (o.beforeStep) o.beforeStep(w);
            if (o.step) o.step(w, dt);
            else w.Step(dt);
        }
        frames += steps;
        const double elapsed = static_cast<double>(SDL_GetPerformanceCounter() - start) / static_cast<double>(freq);
        const bool end = (o.frames > 0 && frames >= o.frames) || (o.seconds > 0 && elapsed >= o.seconds) ||
                         (o.done && o.done());
        if (!o.screenshot.empty() && !shot && (limited ? end : frames >= o.screenshotFrame)) {
            SaveScreenshot(o.screenshot);
            shot = true;
        }
        Draw(w);
        Present();
        if (end) break;
        const Uint64 after = SDL_GetPerformanceCounter();
        if (m.stats.drawn != drawnBefore || m.stats.unbuilt > 0 || !m.screenshots.empty()) {
            drawnBefore = m.stats.drawn;
            changedAt = after;
        }
        idle = o.sleepWhenStill && after - changedAt >= freq;
        if (idle) continue;
        // Pacing: vsync already waited when it works; otherwise sleep to the next frame's slot.
        const Uint64 period = freq / static_cast<Uint64>(m.targetFps);
        deadline += period;
        if (after >= deadline) {
            if (after - deadline > period) deadline = after;  // fell behind: do not rush to catch up
        } else {
            const Uint32 ms = static_cast<Uint32>((deadline - after) * 1000 / freq);
            if (ms > 0) SDL_Delay(ms);
        }
    }
    // The screenshot asked for on the command line is the run's result: without it the run failed.
    for (const std::string& f : m.failedScreenshots)
        if (f == o.screenshot) return 1;
    return 0;
}

}  // namespace engine
