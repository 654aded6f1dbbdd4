#pragma once
// Where the game finds its level content: the directory named on the command line or in
// $FACEPUZZLE_CONTENT_DIR, else the content installed beside the executable, else the source
// tree the executable was built from.
#include <functional>
#include <string>
#include <vector>

namespace automation {

struct ContentLookup {
    std::string dir;                 // the directory to load; empty when none holds content
    std::vector<std::string> tried;  // every place looked at, in order
    // One line naming the places looked at, for when dir is empty.
    std::string Error() const;
};

struct ContentPlaces {
    std::string option;      // --content; used as it stands when given
    std::string env;         // $FACEPUZZLE_CONTENT_DIR; used as it stands when given
    std::string exeDir;      // the running executable's directory; empty when unknown
    std::string fromExe;     // the installed content relative to exeDir
    std::string compiledIn;  // the source tree's content, for a build that is not installed
};

// The first of the places that holds content (judged by holdsContent); an explicit choice is
// taken without looking, so that a wrong one is reported by the loader file by file.
ContentLookup FindContent(const ContentPlaces& places, const std::function<bool(const std::string&)>& holdsContent);

// The same for this process: its environment, executable and build.
ContentLookup FindContent(const std::string& option);

// The directory of the running executable, ending in '/'; empty when the system does not say.
std::string ExecutableDir();

}  // namespace automation
