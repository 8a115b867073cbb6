// What the settings cost a frame and a start: the paint's four reads from the
// store kept in memory, and a start with a 250 MB file in the settings' place.
#include "settings/SettingsStore.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace {

namespace fs = std::filesystem;

// A settings file in a randomly named folder of its own, which the destructor deletes with its
// contents. folder must stay declared before file, whose initialiser uses it.
struct BenchIni {
    fs::path folder = fs::temp_directory_path() / ("tvbench-" + std::to_string(std::random_device{}()));
    fs::path file = folder / "TorVelin.ini";
    explicit BenchIni(std::uintmax_t size)
    {
        fs::create_directories(folder);
        std::ofstream(file) << "[TORVELIN]\r\nLangue=1\r\nTips=0\r\nTaille_Croix=7\r\nCouleur_Croix_Fin=255\r\n"
                               "Couleur_Croix_Point=65280\r\nCouleur_Trait=16711680\r\nREP_INSTALL=/home/me/ribs\r\n";
        // The unnamed stream above closes at the end of its statement, so file_size counts the
        // whole text. The file can only grow here: size 0 leaves it as written.
        if (size > fs::file_size(file))
            fs::resize_file(file, size); // sparse
    }
    ~BenchIni()
    {
        // Taking an error_code keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
};

void BM_PaintSettingsReads(benchmark::State& state)
{
    BenchIni ini(0);
    // Built once before the loop, so the timing leaves out the store's construction.
    tv::SettingsStore store(ini.file.string());
    for (auto _ : state) {
        benchmark::DoNotOptimize(tv::ReadSettingTextAsNumber(store, tv::SettingTailleCroix));
        benchmark::DoNotOptimize(tv::ReadSettingTextAsNumber(store, tv::SettingCouleurCroixFin));
        benchmark::DoNotOptimize(tv::ReadSettingTextAsNumber(store, tv::SettingCouleurCroixPoint));
        benchmark::DoNotOptimize(tv::ReadSettingTextAsNumber(store, tv::SettingCouleurTrait));
    }
}
BENCHMARK(BM_PaintSettingsReads)->Unit(benchmark::kMicrosecond);

void BM_StartWithA250MBSettingsFile(benchmark::State& state)
{
    BenchIni ini(std::uintmax_t{250} << 20);
    for (auto _ : state) {
        // Built anew in each pass, so the time covers constructing the store, one read and
        // destroying it, but not writing the file of 250 * 1,048,576 = 262,144,000 bytes.
        tv::SettingsStore store(ini.file.string());
        benchmark::DoNotOptimize(tv::ReadSettingNumber(store, tv::SettingLangue));
    }
}
BENCHMARK(BM_StartWithA250MBSettingsFile)->Unit(benchmark::kMicrosecond);

} // namespace
