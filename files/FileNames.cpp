// Forced extensions and finding a reader's file without regard to case.
#include "files/FileNames.h"

#include "core/AsciiCase.h"
#include "core/NativeFile.h"

#include <filesystem>
#include <system_error>

namespace tv {

// Turns a given name into the path that is opened. FileNameStart marks off the final component,
// ForceExtension uses that to replace or append the extension, and ResolveReadPath then looks for
// the spelling present on disk. ReadForcedFile runs these in that order before reading. Names stay
// UTF-8 strings and are converted for the file system calls.
void ForceExtension(std::string& name, std::string_view ext)
{
    const std::size_t start = FileNameStart(name);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > start)
        name.resize(dot + 1);
    else
        name += '.';
    name.append(ext);
}

std::string WithExtension(std::string name, std::string_view ext)
{
    ForceExtension(name, ext);
    return name;
}

std::size_t FileNameStart(std::string_view path)
{
    // A trailing separator gives path.size(), still a valid start for substr, which then yields an
    // empty name.
    const std::size_t sep = path.find_last_of("/\\");
    return sep == std::string_view::npos ? 0 : sep + 1;
}

bool HasFilePart(std::string_view path)
{
    const std::string_view file = path.substr(FileNameStart(path));
    return !file.empty() && file != "." && file != "..";
}

std::string ResolveReadPath(const std::string& path)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path p = PathFromUtf8(path);
    if (fs::exists(p, ec))
        return path;
    // A bare name has no parent path, so the current folder is listed.
    const fs::path folder = p.has_parent_path() ? p.parent_path() : fs::path(".");
    const std::string wanted = PathToUtf8(p.filename());
    std::string found;
    // A folder that cannot be listed sets ec and ends the loop without throwing; a match found
    // before the error still counts.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string candidate = PathToUtf8(it->path().filename());
        // The smallest matching name wins, so the choice never depends on
        // the order the folder lists its entries in.
        if (EqualNoCase(candidate, wanted) && (found.empty() || candidate < found))
            found = candidate;
    }
    if (found.empty())
        return path;
    // A bare name is returned bare, without a "./" in front.
    return p.has_parent_path() ? PathToUtf8(folder / PathFromUtf8(found)) : found;
}

bool CanOpenForReading(const std::string& path)
{
    return IsReadableRegularFile(PathFromUtf8(path));
}

std::optional<std::string> ReadWholeFile(const std::string& path)
{
    return ReadRegularFile(PathFromUtf8(path));
}

std::string ForcedReadPath(std::string& name, std::string_view ext)
{
    ForceExtension(name, ext);
    // name keeps the forced spelling while the result may differ in case: "wing.TVL" against
    // "wing.tvl".
    return ResolveReadPath(name);
}

std::optional<std::string> ReadForcedFile(std::string& name, std::string_view ext)
{
    return ReadWholeFile(ForcedReadPath(name, ext));
}

} // namespace tv
