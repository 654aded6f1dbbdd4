// The page's sound maker, run in a worker of its own once the first frame is on screen: the
// game's synthesis (the same code as the desktop's) makes every sound off the page's thread,
// and the packed clips go to the page, which hands them to the game (fp_sounds). The music is
// made at half the rate: it has nothing above 5 kHz.
#include <emscripten.h>

#include <string>

#include "engine/SoundPack.h"
#include "presentation/SoundBank.h"

EM_JS(void, fp_worker_send, (const char* bytes, int size), {
    const pack = HEAPU8.slice(bytes, bytes + size);
    postMessage(pack.buffer, [pack.buffer]);
});

int main() {
    const std::string pack = engine::PackSounds(MakeGameSounds(44100, 22050));
    fp_worker_send(pack.data(), static_cast<int>(pack.size()));
    return 0;
}
