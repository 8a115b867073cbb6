// Loading the picture decoder module with dlopen and calling it through its C interface.
#include "cli/PictureModule.h"

#include "picture/PictureDecoder.h"
#include "picture/PictureToBitmap.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <vector>

namespace tv::cli {
namespace {

constexpr const char* ModuleFile = "libtorvelin_picture.so";

struct Module {
    bool tried = false;
    std::string error;
    TvDecodeGreyPictureFn decode = nullptr;
    TvFreeGreyPictureFn release = nullptr;
};

std::string ExecutableFolder()
{
    char path[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return {};
    const std::string exe(path, static_cast<std::size_t>(n));
    const std::size_t slash = exe.rfind('/');
    return slash == std::string::npos ? std::string() : exe.substr(0, slash);
}

void Load(Module& module)
{
    std::vector<std::string> candidates;
    if (const std::string folder = ExecutableFolder(); !folder.empty())
        candidates.push_back(folder + "/" + ModuleFile);
#ifdef TORVELIN_PICTURE_MODULE_DIR
    candidates.push_back(std::string(TORVELIN_PICTURE_MODULE_DIR) + "/" + ModuleFile);
#endif
    module.error = std::string(ModuleFile) + " not found";
    for (const std::string& candidate : candidates) {
        if (access(candidate.c_str(), F_OK) != 0)
            continue;
        // Kept loaded for the rest of the run, as Qt keeps its plugins.
        void* handle = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* why = dlerror();
            module.error = why ? why : candidate + " cannot be loaded";
            continue;
        }
        const auto version =
            reinterpret_cast<TvPictureInterfaceVersionFn>(dlsym(handle, "tv_picture_interface_version"));
        const auto decode = reinterpret_cast<TvDecodeGreyPictureFn>(dlsym(handle, "tv_decode_grey_picture"));
        const auto release = reinterpret_cast<TvFreeGreyPictureFn>(dlsym(handle, "tv_free_grey_picture"));
        if (!version || !decode || !release || version() != TV_PICTURE_INTERFACE_VERSION) {
            module.error = candidate + " is not a picture module of this version";
            dlclose(handle);
            continue;
        }
        module.decode = decode;
        module.release = release;
        module.error.clear();
        return;
    }
}

} // namespace

std::optional<DecodedPicture> DecodeWithPictureModule(const std::string& path, std::string& error)
{
    static Module module;
    if (!module.tried) {
        module.tried = true;
        Load(module);
    }
    if (!module.decode) {
        error = module.error;
        return std::nullopt;
    }
    TvGreyPicture raw{};
    module.decode(path.c_str(), MaxPictureSide, MaxPicturePixels, &raw);
    DecodedPicture decoded = FromDecoder(raw);
    module.release(&raw);
    return decoded;
}

} // namespace tv::cli
