// What flushing to disk costs a save: a 3000-point .DAT export through the
// safe writer (data flushed before the rename, the folder after it), against
// the same bytes written to a temporary file and renamed without any flush.
#include "bench/BenchData.h"
#include "files/CoordinateFile.h"
#include "text/Messages.h"
#include "text/SilentUi.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>

namespace {

namespace fs = std::filesystem;

// A folder of its own in the system's temporary folder (on this machine's
// disk unless /tmp is a memory file system, where flushing costs nothing).
struct BenchFolder {
    fs::path path = fs::temp_directory_path() / ("tvbench-" + std::to_string(std::random_device{}()));
    BenchFolder() { fs::create_directories(path); }
    ~BenchFolder()
    {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

void BM_ExportDatFlushedToDisk(benchmark::State& state)
{
    BenchFolder folder;
    tv::SilentUi ui;
    const int language = 2;
    const tv::Messenger messenger{ui, language};
    auto d = tv::bench::FullProfile();
    for (auto _ : state) {
        std::string name = (folder.path / "wing.DAT").string();
        if (!tv::ExportDatFile(*d, messenger, name))
            state.SkipWithError("export failed");
    }
}
BENCHMARK(BM_ExportDatFlushedToDisk)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SameBytesRenamedWithoutFlush(benchmark::State& state)
{
    BenchFolder folder;
    tv::SilentUi ui;
    const int language = 2;
    const tv::Messenger messenger{ui, language};
    auto d = tv::bench::FullProfile();
    std::string name = (folder.path / "wing.DAT").string();
    tv::ExportDatFile(*d, messenger, name);
    std::FILE* f = std::fopen((folder.path / "wing.DAT").string().c_str(), "rb");
    std::string text(1 << 20, '\0');
    text.resize(std::fread(text.data(), 1, text.size(), f));
    std::fclose(f);
    const std::string temp = (folder.path / ".tvbench.tmp").string();
    const std::string target = (folder.path / "wing.DAT").string();
    for (auto _ : state) {
        std::FILE* out = std::fopen(temp.c_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), out);
        std::fclose(out);
        std::rename(temp.c_str(), target.c_str());
    }
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_SameBytesRenamedWithoutFlush)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
