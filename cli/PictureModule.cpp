// Loading the picture decoder module (dlopen, LoadLibraryExW) and calling it through its C interface.
#include "cli/PictureModule.h"

#include "picture/PictureBytes.h"
#include "picture/PictureDecoder.h"
#include "picture/PictureToBitmap.h"

#include "core/NativeFile.h"

#include <filesystem>
#include <vector>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#endif

namespace tv::cli {
namespace {

// The decoder on Qt's image readers, for every format; those on libjpeg
// and on libpng alone, for JPEG and PNG, whose load costs a millisecond
// rather than Qt Gui's twenty.
#ifdef _WIN32
constexpr const char* QtModuleFile = "torvelin_picture.dll";
constexpr const char* JpegModuleFile = "torvelin_picture_jpeg.dll";
constexpr const char* PngModuleFile = "torvelin_picture_png.dll";
#else
constexpr const char* QtModuleFile = "libtorvelin_picture.so";
constexpr const char* JpegModuleFile = "libtorvelin_picture_jpeg.so";
constexpr const char* PngModuleFile = "libtorvelin_picture_png.so";
#endif

struct Module {
    explicit Module(const char* name) : file(name) {}
    const char* file;
    bool tried = false;
    std::string error;
    TvDecodeGreyPictureFn decode = nullptr;
};

// The platform's loader: dlopen on Linux and macOS, LoadLibraryExW on Windows.
// A module stays loaded for the rest of the run, as Qt keeps its plugins.
#ifdef _WIN32

std::filesystem::path ExecutableFolder()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0)
            return {};
        // A path cut short returns the full buffer size, so only a smaller n is a complete path.
        // Otherwise the buffer doubles, from 260 to 520 characters and on, and the call is made
        // again.
        if (n < path.size()) {
            path.resize(n);
            return std::filesystem::path(path).parent_path();
        }
        path.resize(path.size() * 2);
    }
}

void* OpenModule(const std::filesystem::path& file, std::string& error)
{
    // The module's own folder (for Qt's DLLs beside it) and System32 only:
    // never the current folder or PATH, where anyone may leave a DLL.
    HMODULE handle = LoadLibraryExW(file.c_str(), nullptr,
                                    LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!handle)
        error = PathToUtf8(file) + " cannot be loaded (error " + std::to_string(GetLastError()) + ")";
    return reinterpret_cast<void*>(handle);
}

void* Symbol(void* handle, const char* name)
{
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), name));
}

void CloseModule(void* handle)
{
    FreeLibrary(static_cast<HMODULE>(handle));
}

#else

std::filesystem::path ExecutableFolder()
{
    char path[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return {};
    // readlink writes no terminating zero, so the string is built from the returned length.
    return std::filesystem::path(std::string(path, static_cast<std::size_t>(n))).parent_path();
}

void* OpenModule(const std::filesystem::path& file, std::string& error)
{
    // RTLD_NOW makes a module with an unresolved function fail here, where the next candidate can
    // be tried, and not in the middle of a decode.
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        // dlerror forgets its message once it has returned it, so it is called once and the
        // pointer is tested before it becomes a string.
        const char* why = dlerror();
        error = why ? why : file.string() + " cannot be loaded";
    }
    return handle;
}

void* Symbol(void* handle, const char* name)
{
    return dlsym(handle, name);
}

void CloseModule(void* handle)
{
    dlclose(handle);
}

#endif

template <typename Fn>
Fn SymbolAs(void* handle, const char* name)
{
    return reinterpret_cast<Fn>(Symbol(handle, name));
}

void Load(Module& module)
{
    if (module.tried)
        return;
    module.tried = true;
    std::vector<std::filesystem::path> candidates;
    if (const std::filesystem::path folder = ExecutableFolder(); !folder.empty())
        candidates.push_back(folder / module.file);
#if defined(TORVELIN_PICTURE_MODULE_DIR) && !defined(_WIN32)
    // Installed: the library folder beside bin/, wherever the prefix went,
    // then the one configured.
    if (const std::filesystem::path folder = ExecutableFolder(); !folder.empty())
        candidates.push_back(folder / TORVELIN_PICTURE_MODULE_FROM_BIN / module.file);
    candidates.push_back(std::filesystem::path(TORVELIN_PICTURE_MODULE_DIR) / module.file);
#endif
    module.error = std::string(module.file) + " not found";
    for (const std::filesystem::path& candidate : candidates) {
        std::error_code ec;
        if (!std::filesystem::exists(candidate, ec))
            continue;
        void* handle = OpenModule(candidate, module.error);
        if (!handle)
            continue;
        const auto version = SymbolAs<TvPictureInterfaceVersionFn>(handle, "tv_picture_interface_version");
        const auto decode = SymbolAs<TvDecodeGreyPictureFn>(handle, "tv_decode_grey_picture");
        if (!version || !decode || version() != TV_PICTURE_INTERFACE_VERSION) {
            module.error = PathToUtf8(candidate) + " is not a picture module of this version";
            CloseModule(handle);
            continue;
        }
        module.decode = decode;
        module.error.clear();
        return;
    }
}

Module g_qt{QtModuleFile};
Module g_jpeg{JpegModuleFile};
Module g_png{PngModuleFile};
bool g_qtMissing = false;

// JPEG and PNG go to their own decoder when it is there; what it leaves
// (a kind it does not read) and every other format go to Qt's.
void DecodeWithEitherModule(const uint8_t* bytes, int64_t size, int32_t maxSide, int64_t maxPixels,
                            TvAllocatePixelsFn allocate, void* context, TvGreyPicture* out)
{
    const PictureFormat format = PictureFormatOfFirstBytes(bytes, size);
    Module* own = format == PictureFormat::Jpeg ? &g_jpeg : format == PictureFormat::Png ? &g_png : nullptr;
    if (own) {
        Load(*own);
        if (own->decode) {
            own->decode(bytes, size, maxSide, maxPixels, allocate, context, out);
            if (out->status != TvPictureUnsupported)
                return;
        }
    }
    Load(g_qt);
    if (!g_qt.decode) {
        g_qtMissing = true;
        *out = TvGreyPicture{TvPictureUnsupported, 0, 0, nullptr};
        return;
    }
    g_qt.decode(bytes, size, maxSide, maxPixels, allocate, context, out);
}

} // namespace

std::optional<DecodedPicture> DecodeWithPictureModule(const std::string& path, std::string& error)
{
    g_qtMissing = false;
    DecodedPicture decoded = DecodePictureFile(path, DecodeWithEitherModule);
    if (g_qtMissing) {
        error = g_qt.error;
        return std::nullopt;
    }
    return decoded;
}

} // namespace tv::cli
