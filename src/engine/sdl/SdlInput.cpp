#include "engine/sdl/SdlInput.h"

#include <algorithm>
#include <cctype>

namespace engine {

std::string SdlInput::KeyName(SDL_Keycode key) {
    if (key == SDLK_AC_BACK) return "escape";  // the back key of phones
    std::string n = SDL_GetKeyName(key);
    for (char& c : n) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return n;
}

bool SdlInput::Handle(const SDL_Event& e, const ScreenSpace& space) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches arrive as finger events; SDL's mouse copies of them would count twice.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
            queue_.push_back({e.type == SDL_MOUSEBUTTONDOWN ? Kind::MouseDown : Kind::MouseUp, 0,
                              space.FromWindowPoint(static_cast<float>(e.button.x), static_cast<float>(e.button.y)), {}});
            return true;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
            queue_.push_back({Kind::MouseMove, 0,
                              space.FromWindowPoint(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)), {}});
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;  // touches made up from the mouse
            const Kind k = e.type == SDL_FINGERDOWN ? Kind::FingerDown : e.type == SDL_FINGERUP ? Kind::FingerUp : Kind::FingerMove;
            queue_.push_back({k, e.tfinger.fingerId, space.FromNormalized(e.tfinger.x, e.tfinger.y), {}});
            return true;
        }
        case SDL_KEYDOWN:
            if (e.key.repeat) return true;
            queue_.push_back({Kind::Key, 0, {}, KeyName(e.key.keysym.sym)});
            return true;
        default:
            return false;
    }
}

void SdlInput::CancelTouches() { queue_.push_back({Kind::Cancel, 0, {}, {}}); }

void SdlInput::PointerAt(float x, float y, const ScreenSpace& space) {
    queue_.push_back({Kind::MouseMove, 0, space.FromWindowPoint(x, y), {}});
}

SdlInput::Finger* SdlInput::FindFinger(SDL_FingerID id) {
    for (auto& f : fingers_)
        if (f.sdlId == id && f.phase != TouchPhase::Ended && f.phase != TouchPhase::Canceled) return &f;
    return nullptr;
}

int32_t SdlInput::FreeId() const {
    // Phones number fingers from 0 and reuse the numbers of lifted fingers.
    for (int32_t id = 0;; ++id)
        if (std::none_of(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id == id; })) return id;
}

void SdlInput::Fill(InputState& s) {
    s.buttonDown = s.buttonUp = false;
    s.keysDown.clear();
    s.touches.clear();
    std::erase_if(fingers_, [](const Finger& f) { return f.phase == TouchPhase::Ended || f.phase == TouchPhase::Canceled; });
    for (auto& f : fingers_) f.phase = TouchPhase::Stationary;
    std::vector<SDL_FingerID> began;  // fingers that went down this frame

    bool wentDown = false, wentUp = false;
    while (!queue_.empty()) {
        const Event e = queue_.front();
        bool consumed = true;
        switch (e.kind) {
            case Kind::MouseDown:
                if (primaryTouch_) break;  // a finger is the primary pointer now
                if (wentDown || wentUp) { consumed = false; break; }
                if (!mouseHeld_) wentDown = true;
                mouseHeld_ = true;
                pointer_ = e.p;
                break;
            case Kind::MouseUp:
                if (wentUp) { consumed = false; break; }
                if (mouseHeld_) wentUp = true;
                mouseHeld_ = false;
                pointer_ = e.p;
                break;
            case Kind::MouseMove:
                if (!primaryTouch_) pointer_ = e.p;
                break;
            case Kind::FingerDown: {
                if (FindFinger(e.finger)) break;  // already down: a repeated report
                // Fingers lifted in this frame still show as ended, but no longer hold the pointer.
                const bool primary = !primaryTouch_ && !mouseHeld_ &&
                                     std::all_of(fingers_.begin(), fingers_.end(), [](const Finger& f) {
                                         return f.phase == TouchPhase::Ended || f.phase == TouchPhase::Canceled;
                                     });
                if (primary && (wentDown || wentUp)) { consumed = false; break; }
                fingers_.push_back({e.finger, FreeId(), e.p, TouchPhase::Began});
                began.push_back(e.finger);
                if (primary) {
                    primaryTouch_ = true;
                    primaryId_ = e.finger;
                    wentDown = true;
                    pointer_ = e.p;
                }
                break;
            }
            case Kind::FingerMove:
                if (Finger* f = FindFinger(e.finger)) {
                    f->position = e.p;
                    if (f->phase != TouchPhase::Began) f->phase = TouchPhase::Moved;
                    if (primaryTouch_ && primaryId_ == e.finger) pointer_ = e.p;
                }
                break;
            case Kind::FingerUp: {
                Finger* f = FindFinger(e.finger);
                if (!f) break;
                // A finger that went down this frame shows as Began first, Ended next frame.
                const bool isPrimary = primaryTouch_ && primaryId_ == e.finger;
                if (std::find(began.begin(), began.end(), e.finger) != began.end() || (isPrimary && wentUp)) {
                    consumed = false;
                    break;
                }
                f->position = e.p;
                f->phase = TouchPhase::Ended;
                if (isPrimary) {
                    primaryTouch_ = false;
                    wentUp = true;
                    pointer_ = e.p;
                }
                break;
            }
            case Kind::Cancel:
                for (auto& f : fingers_) f.phase = TouchPhase::Canceled;
                if (primaryTouch_) {
                    primaryTouch_ = false;
                    wentUp = true;
                }
                break;
            case Kind::Key:
                s.keysDown.insert(e.key);
                break;
        }
        if (!consumed) break;
        queue_.pop_front();
    }
    for (auto& f : fingers_) s.touches.push_back({f.id, f.phase, f.position});
    s.buttonDown = wentDown;
    s.buttonUp = wentUp;
    s.buttonHeld = mouseHeld_ || primaryTouch_;
    s.pointer = pointer_;
}

}  // namespace engine
