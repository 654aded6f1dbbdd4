#pragma once

// What the outcome flow asks of level components, so progression does not depend on every kind.
// A level that can be restarted in place after a fail.
struct IRestartableLevel {
    virtual void Restart() = 0;
    virtual ~IRestartableLevel() = default;
};

// The line-joining level: recoloured on a fail, and the receiver of hints.
struct ILineLevel : IRestartableLevel {
    virtual void ChangeColors() = 0;
    virtual void TakeHint() = 0;
};

namespace engine {
class GameObject;
}

// The rewarded videos as the outcome flow asks for them; the services' video script answers.
struct IRewardedVideo {
    // A video can be shown now.
    virtual bool VideoAvailable() const = 0;
    // A video was asked for and its outcome is not settled yet.
    virtual bool VideoPending() const = 0;
    // Shows a video paying a hint on `level`, the bonus level, or an IQ raise of `percent`.
    virtual void ShowHintVideo(engine::GameObject* level) = 0;
    virtual void ShowBonusLevelVideo() = 0;
    virtual void ShowIqVideo(int percent) = 0;
    virtual ~IRewardedVideo() = default;
};
