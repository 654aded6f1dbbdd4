#pragma once
#include <cstdint>

#include "engine/Object.h"

// The stars counter: mirrors the stored "STARS" and shows it on the text label of its object.
class StarCount : public engine::ComponentT<StarCount> {
public:
    static StarCount* _instance;

    const char* TypeName() const override { return "StarCount"; }
    bool UsesUpdate() const override { return false; }
    ~StarCount() override;
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    // Adds stars, stores them and shows the new count.
    void AddStars(int32_t addStars);

    int32_t stars = 0;

private:
    void ShowStars();
};
