#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/SqliteSettings.h"

namespace {

// What the store adds to a frame: arg 0, a frame that changed nothing; arg 1, a win's frame that
// changes a handful of values. The store lives under $FP_BENCH_DIR (default /tmp), so the same
// figure can be taken on a disk and on a memory file system.
void BM_StoreCommit(benchmark::State& state) {
    const char* base = std::getenv("FP_BENCH_DIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/store-bench-XXXXXX";
    if (!mkdtemp(pattern.data())) {
        state.SkipWithError("cannot make a directory");
        return;
    }
    {
        auto store = engine::SqliteSettings::Open(pattern, nullptr);
        const bool writes = state.range(0) != 0;
        int frame = 0;
        for (auto _ : state) {
            ++frame;
            if (writes)
                for (const char* key : {"level", "stars", "iq", "coins", "wins", "status"})
                    store->Set(key, frame);
            store->Commit();
        }
    }
    std::filesystem::remove_all(pattern);
}
BENCHMARK(BM_StoreCommit)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
