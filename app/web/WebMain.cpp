// The game in a web page: the page's query (?seed=N&ads=MODE) arrives as the command line; the
// game runs through the automation session like the desktop window, with the page's storage,
// input and canvas, and the page's automation interface plays scripts and gives dumps.
#include <memory>
#include <string>
#include <vector>

#include "automation/GameSession.h"
#include "automation/Options.h"
#include "automation/Script.h"
#include "engine/web/BrowserSettings.h"
#include "engine/web/WebBackend.h"
#include "engine/web/WebSound.h"
#include "presentation/SoundBank.h"

namespace {

// Lives as long as the page: main returns while the animation frames go on.
std::unique_ptr<automation::GameSession> session;

// A script handed in by the page starts now: its times count from the moment it arrives.
std::string PlayScript(const std::string& text) {
    engine::World& w = session->world();
    std::vector<automation::ScriptCommand> commands;
    std::string error;
    if (!automation::ParseScript(text, commands, error, w.screenWidth, w.screenHeight)) return error;
    for (auto& c : commands) c.time += w.timeExact();
    session->player().Add(commands);
    return "";
}

}  // namespace

int main(int argc, char** argv) {
    engine::WebBackend& backend = engine::WebBackend::Instance();
    std::string error;
    const automation::Options o = automation::ParseOptions(argc, argv, error);
    if (!error.empty()) {
        engine::WebBackend::Report(error);
        return 2;
    }
    automation::SessionSetup setup;
    backend.ScreenSize(setup.screenWidth, setup.screenHeight);
    setup.platform = backend.MakePlatform();
    setup.settings = std::make_unique<engine::BrowserSettings>(backend.Storage(), backend.SecondTab(),
                                                               [](const std::string& m) { engine::WebBackend::Report(m); });
    setup.report = [](const std::string& m) { engine::WebBackend::Report(m); };
    session = std::make_unique<automation::GameSession>(o, std::move(setup));
    if (!session->Start()) return session->ExitCode();
    session->input().touchMode = true;  // scripted pointers act as a finger, as on a phone
    backend.Run(
        session->world(),
        [mute = o.mute](engine::World& w, float dt) {
            // The sounds are made once the first frame is on screen, so it comes sooner.
            if (w.frameCount() == 1 && !mute) {
                w.sound.SetOutput(std::make_unique<engine::WebSound>());
                w.sound.Load(MakeGameSounds());
            }
            // A script drives the pointer instead of the page's events while it has work.
            if (!session->player().Idle()) session->Frame(dt);
            else session->Step(dt);
        },
        {[] { return session->Dump().dump(2); }, PlayScript});
    return 0;
}
