#pragma once
struct SceneContext;

// The keyboard's focus and the mouse's hover (input/KeyFocus.h): their rings on a canvas above
// everything, wired to the level on screen through its kind.
void BuildKeyFocus(SceneContext& ctx);
