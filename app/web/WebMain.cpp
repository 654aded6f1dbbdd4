// The game in a web page: the page's query (?seed=N&ads=MODE) arrives as the command line; the
// game runs through the automation session like the desktop window, with the page's storage,
// input and canvas, and the page's automation interface plays scripts and gives dumps.
#include <emscripten.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "automation/GameSession.h"
#include "automation/Options.h"
#include "automation/Script.h"
#include "content/ContentPack.h"
#include "content/Texts.h"
#include "engine/SoundPack.h"
#include "engine/BrowserSettings.h"
#include "engine/web/WebBackend.h"
#include "engine/web/WebSound.h"

namespace {

// Lives as long as the page: main returns while the animation frames go on.
std::unique_ptr<automation::GameSession> session;
bool running = false;  // the session has started and its frames run
automation::Options options;
// Made by the page's sound worker after the first frame, handed in through fp_sounds. A session
// started again reuses them.
std::vector<engine::SoundClip> sounds;
// The running session's store (owned by the session).
engine::BrowserSettings* store = nullptr;

void LoadSounds(engine::World& w) {
    if (sounds.empty() || options.mute || w.sound.Loaded()) return;
    w.sound.SetOutput(std::make_unique<engine::WebSound>());
    w.sound.Load(sounds);
}

// A script handed in by the page starts now: its times count from the moment it arrives.
std::string PlayScript(const std::string& text) {
    engine::World& w = session->world();
    std::vector<automation::ScriptCommand> commands;
    std::string error;
    if (!automation::ParseScript(text, commands, error, w.screenWidth, w.screenHeight)) return error;
    for (const auto& c : commands)
        if (c.kind == automation::ScriptCommand::Kind::Dump)
            return "script line " + std::to_string(c.line) + ": the page writes no files; facepuzzle.dump() gives the dump";
    for (auto& c : commands) c.time += w.timeExact();
    session->player().Add(commands);
    return "";
}

// The content pack the page fetched (web/host.js keeps its bytes: a session started again
// reads them again). The page has no file system.
EM_JS(int, fp_host_content_size, (), { return FacePuzzleHost.content ? FacePuzzleHost.content.length : -1; });
EM_JS(void, fp_host_content_copy, (char* to), { HEAPU8.set(FacePuzzleHost.content, to); });
std::string PageContent() {
    const int size = fp_host_content_size();
    if (size < 0) throw content::ContentError("content.pack: the page has not handed it in");
    std::string bytes(static_cast<size_t>(size), '\0');
    fp_host_content_copy(bytes.data());
    return bytes;
}

// The page speaks the game's language: its loading screen and notices, and the text face it
// loads for the labels (web/host.js).
EM_JS(void, fp_host_language, (const char* code), { FacePuzzleHost.language(UTF8ToString(code)); });
std::string spoken;
void TellLanguage() {
    const std::string& code = content::Words::Active().Code();
    if (code == spoken) return;
    spoken = code;
    fp_host_language(code.c_str());
}

void Frame(engine::World& w, float dt) {
    TellLanguage();  // chosen in the settings
    // A session started again after the sounds came in.
    if (w.frameCount() == 1) LoadSounds(w);
    // A script drives the pointer instead of the page's events while it has work.
    if (!session->player().Idle()) session->Frame(dt);
    else session->Step(dt);
}

bool StartSession(bool readOnly);

// The tab that owned the saves has closed and this one owns them now: the game starts again
// from what that tab stored, and saves from here on.
void TakeSaves() { StartSession(false); }

bool StartSession(bool readOnly) {
    engine::WebBackend& backend = engine::WebBackend::Instance();
    automation::SessionSetup setup;
    backend.ScreenSize(setup.screenWidth, setup.screenHeight);
    setup.platform = backend.MakePlatform();
    auto settings = std::make_unique<engine::BrowserSettings>(backend.Storage(), readOnly,
                                                              [](const std::string& m) { engine::WebBackend::Report(m); });
    engine::BrowserSettings* made = settings.get();
    setup.settings = std::move(settings);
    setup.report = [](const std::string& m) { engine::WebBackend::Report(m); };
    // The content was checked when the site was built; the page hands it in as one pack.
    setup.loadContent = [] { return content::UnpackContent(PageContent(), "content.pack"); };
    // The first frame is the first screen's alone; the rest of the scene follows over the next.
    setup.restLater = true;
    // The old world goes before the new one is made: the scene's singletons are claimed anew.
    backend.Stop();
    running = false;
    store = nullptr;
    session.reset();
    session = std::make_unique<automation::GameSession>(options, std::move(setup));
    store = made;
    if (!session->Start()) return false;
    session->input().touchMode = true;  // scripted pointers act as a finger, as on a phone
    spoken.clear();
    TellLanguage();  // before the first frame, which waits for the language's face
    running = true;
    backend.Run(session->world(), Frame, {[] { return session->Dump().dump(2); }, PlayScript, TakeSaves});
    return true;
}

}  // namespace

// Another tab took the saves over while this one stood still (its timers frozen in the
// background): this tab plays on without saving, so the two do not overwrite each other.
extern "C" EMSCRIPTEN_KEEPALIVE void fp_lose_saves() {
    if (store) store->StopWriting();
}

// The packed sounds from the page's sound worker; the page keeps the bytes, they are copied here.
// "" or why the sounds cannot be used (the game then plays on without them).
extern "C" EMSCRIPTEN_KEEPALIVE const char* fp_sounds(const char* pack, int size) {
    static std::string error;
    error.clear();
    std::vector<engine::SoundClip> clips;
    if (!pack || size < 0 || !engine::UnpackSounds(std::string_view(pack, static_cast<size_t>(size)), clips, error))
        return error.empty() ? (error = "no sound pack").c_str() : error.c_str();
    sounds = std::move(clips);
    if (running && session->world().frameCount() > 0) LoadSounds(session->world());
    return "";
}

// The page hands in its address's values as option pairs ("--seed" "abc"). Anyone can write
// an address, so a value the game cannot use is left out with one console line and the game
// starts with that option's default rather than not at all.
std::vector<char*> UsableArguments(int argc, char** argv) {
    std::vector<char*> kept{argv[0]};
    for (int i = 1; i + 1 < argc; i += 2) {
        char* pair[] = {argv[0], argv[i], argv[i + 1]};
        std::string why;
        automation::ParseOptions(3, pair, why);
        if (!why.empty()) {
            engine::WebBackend::Report("ignored the address's value (" + why + ")");
            continue;
        }
        kept.push_back(argv[i]);
        kept.push_back(argv[i + 1]);
    }
    return kept;
}

int main(int argc, char** argv) {
    std::vector<char*> args = UsableArguments(argc, argv);
    std::string error;
    options = automation::ParseOptions(static_cast<int>(args.size()), args.data(), error);
    if (!error.empty()) {
        engine::WebBackend::Report(error);
        engine::WebBackend::ShowFailure(error);
        return 2;
    }
    if (!StartSession(engine::WebBackend::Instance().SecondTab())) {
        engine::WebBackend::ShowFailure(session->Error());
        return session->ExitCode();
    }
    return 0;
}
