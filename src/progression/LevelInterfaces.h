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
