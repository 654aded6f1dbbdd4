// The yardstick of the web build's start-up: an empty emscripten program that paints one frame
// on a canvas and marks it, as the game's page marks its first frame. tools/web_bench.sh builds
// it next to the game and loads both the same way.
#include <emscripten.h>
#include <emscripten/html5.h>

EM_JS(void, fp_paint_once, (), {
    var c = document.getElementById("game");
    c.width = Math.round(c.clientWidth * devicePixelRatio);
    c.height = Math.round(c.clientHeight * devicePixelRatio);
    var g = c.getContext("2d", {alpha: false});
    g.fillStyle = "#9ad8ff";
    g.fillRect(0, 0, c.width, c.height);
    performance.mark("facepuzzle-first-frame");
});

namespace {
EM_BOOL Frame(double, void*) {
    fp_paint_once();
    return EM_FALSE;
}
}  // namespace

int main() {
    emscripten_request_animation_frame(Frame, nullptr);
    return 0;
}
