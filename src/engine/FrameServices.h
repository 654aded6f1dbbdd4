#pragma once
#include <cstdint>
#include <memory>

namespace engine {

// What the world gives a turn inside its frame without knowing what it is: the stand-ins of
// the SDKs (engine/platform/Services.h) deliver their events through this.
class FrameServices {
public:
    virtual ~FrameServices() = default;
    // Before the pointer events of `frame`, which may call the services.
    virtual void BeginFrame(int64_t frame) = 0;
    // After the pointer events: events and continuations due in this frame.
    virtual void Tick(int64_t frame, double now) = 0;
    // Seconds from now until Tick has something to deliver (0: the next frame; infinity: none).
    virtual double SecondsToNextEvent(double now) const = 0;
};

// The stand-ins every world starts with (made in engine/platform/Services.cpp).
std::unique_ptr<FrameServices> MakeFrameServices();

}  // namespace engine
