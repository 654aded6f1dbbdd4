/*
 * Counts up before saving, so with i at 0 the first file is Screenshot1.png.
 */
#include "presentation/ScreenShotMaker.h"

#include <string>

#include "engine/World.h"

void ScreenShotMaker::Update() {
    engine::World& w = world();
    if (!w.input.KeyDown("s")) return;
    i += 1;
    w.platform().SaveScreenshot("Screenshot" + std::to_string(i) + ".png");
    w.log.Write("ScreenShotDone");
}
