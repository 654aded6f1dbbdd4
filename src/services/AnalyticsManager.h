#pragma once

#include "engine/Object.h"

// Starts the social SDK and the game analytics service, and reports an app activation to the
// social SDK whenever the game comes back to the foreground.
class AnalyticsManager : public engine::ComponentT<AnalyticsManager> {
public:
    const char* TypeName() const override { return "AnalyticsManager"; }
    bool UsesUpdate() const override { return false; }
    void Awake() override;
    void OnApplicationPause(bool paused) override;
    // Called by the social SDK once its start-up has finished (or failed).
    void InitCallback();
};
