// libFuzzer target: the game's own content with one of its files replaced by the input (the
// first byte picks which). Loading must end in the content or in one ContentError naming the
// file; any other exception or a crash is a finding.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "content/Content.h"

namespace {

namespace fs = std::filesystem;

const char* const kFiles[] = {"emoji.json", "status.json", "lines.json", "drag.json", "tap.json", "strings.json"};

// A private copy of the content, made once per process.
const fs::path& Dir() {
    static const fs::path dir = [] {
        const fs::path d = fs::temp_directory_path() / ("fp-fuzz-content-" + std::to_string(getpid()));
        fs::create_directories(d);
        for (const auto& entry : fs::directory_iterator(FP_CONTENT_DIR))
            if (entry.path().extension() == ".json")
                fs::copy_file(entry.path(), d / entry.path().filename(), fs::copy_options::overwrite_existing);
        return d;
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const char* name = kFiles[data[0] % (sizeof kFiles / sizeof kFiles[0])];
    const fs::path file = Dir() / name;
    const fs::path original = fs::path(FP_CONTENT_DIR) / name;
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    }
    try {
        content::LoadContent(Dir().string());
    } catch (const content::ContentError& e) {
        const std::string what = e.what();
        if (what.rfind(Dir().string(), 0) != 0 || what.find('\n') != std::string::npos) {
            std::fprintf(stderr, "a content message without its file or of more than one line: %s\n", what.c_str());
            std::abort();
        }
    }
    // Back to the real file, so the next input spoils one file only.
    fs::copy_file(original, file, fs::copy_options::overwrite_existing);
    return 0;
}
