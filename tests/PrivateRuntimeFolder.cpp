// Linked into every test that starts Qt: without a session (CI, a build
// machine) XDG_RUNTIME_DIR is unset and Qt warns at each start, so the tests
// and the programs they run get a private one of their own, made before main
// and removed at exit.
#ifndef _WIN32
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

class PrivateRuntimeFolder {
public:
    PrivateRuntimeFolder()
    {
        const char* given = std::getenv("XDG_RUNTIME_DIR");
        if (given && *given)
            return;
        std::error_code ec;
        std::string pattern = (std::filesystem::temp_directory_path(ec) / "torvelin-runtime-XXXXXX").string();
        if (ec || !::mkdtemp(pattern.data())) // mode 0700, as Qt wants it
            return;
        m_folder = pattern;
        ::setenv("XDG_RUNTIME_DIR", m_folder.c_str(), 1);
    }
    ~PrivateRuntimeFolder()
    {
        std::error_code ec;
        if (!m_folder.empty())
            std::filesystem::remove_all(m_folder, ec);
    }
    PrivateRuntimeFolder(const PrivateRuntimeFolder&) = delete;
    PrivateRuntimeFolder& operator=(const PrivateRuntimeFolder&) = delete;

private:
    std::string m_folder;
};

const PrivateRuntimeFolder runtimeFolder;

} // namespace
#endif
