// Test doubles and helpers shared by the test files.
#pragma once

#include "core/Drawing.h"
#include "core/NativeFile.h"
#include "text/Messages.h"
#include "text/UserInterface.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace tv::test {

struct ShownMessage {
    std::string text;
    std::string caption;
    MessageButtons buttons;
    MessageIcon icon;
};

inline Drawing MakeDrawing(const std::vector<DrawingPoint>& points)
{
    Drawing d;
    for (const DrawingPoint& p : points)
        d[d.count++] = p;
    return d;
}

inline std::vector<DrawingPoint> Points(const Drawing& d)
{
    return {d.begin(), d.end()};
}

// The CRC-32 of PNG chunks and zlib's crc32, for pictures built byte by byte.
inline std::uint32_t Crc32(const std::string& data)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char ch : data) {
        crc ^= static_cast<std::uint8_t>(ch);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Records every box and sound; answers Yes/No boxes from a script (No when
// the script is empty) and OK boxes with OK.
class RecordingUi : public UserInterface {
public:
    MessageAnswer ShowMessageBox(const std::string& text, const std::string& caption, MessageButtons buttons,
                                 MessageIcon icon) override
    {
        messages.push_back({text, caption, buttons, icon});
        if (buttons == MessageButtons::Ok)
            return MessageAnswer::Ok;
        if (answers.empty())
            return MessageAnswer::No;
        const MessageAnswer a = answers.front();
        answers.pop_front();
        return a;
    }
    void PlaySound(SystemSound sound) override { sounds.push_back(sound); }
    void ShowNote(const std::string& text) override { notes.push_back(text); }
    // File dialogs answer from their scripts (cancelled when empty) and
    // record what they were asked.
    std::optional<std::string> PickOpenFile(const FileDialogRequest& request) override
    {
        return Pick(request, openChoices);
    }
    std::optional<std::string> PickSaveFile(const FileDialogRequest& request) override
    {
        return Pick(request, saveChoices);
    }
    void FileNotFound(const std::string& name) override { notFound.push_back({name, messages.size()}); }
    // A list question answers from its script (No when empty) and is recorded.
    std::optional<std::size_t> ChooseFromList(const std::string& text, const std::string& caption,
                                              const std::vector<std::string>& choices) override
    {
        lists.push_back({text, caption, choices});
        if (listChoices.empty())
            return std::nullopt;
        const std::optional<std::size_t> choice = listChoices.front();
        listChoices.pop_front();
        return choice;
    }
    struct ShownList {
        std::string text;
        std::string caption;
        std::vector<std::string> choices;
    };
    std::vector<ShownList> lists;
    std::deque<std::optional<std::size_t>> listChoices;

    struct NotFound {
        std::string name;
        std::size_t boxesBefore; // boxes shown before it was told
    };

    std::vector<ShownMessage> messages;
    std::vector<std::string> notes;
    std::vector<SystemSound> sounds;
    std::deque<MessageAnswer> answers;
    std::deque<std::optional<std::string>> openChoices;
    std::deque<std::optional<std::string>> saveChoices;
    std::vector<FileDialogRequest> fileDialogs;
    std::vector<NotFound> notFound;

private:
    std::optional<std::string> Pick(const FileDialogRequest& request, std::deque<std::optional<std::string>>& script)
    {
        fileDialogs.push_back(request);
        if (script.empty())
            return std::nullopt;
        std::optional<std::string> choice = script.front();
        script.pop_front();
        return choice;
    }
};

// A RecordingUi with its language, ready to hand out a Messenger.
struct UiFixture {
    RecordingUi ui;
    int language = 2;
    Messenger messenger{ui, language};
};

// A fresh folder under the system's temporary folder, removed afterwards.
class TempDir {
public:
    TempDir()
    {
        std::random_device rd;
        for (;;) {
            m_path = std::filesystem::temp_directory_path() / ("tvtest-" + std::to_string(rd()));
            if (std::filesystem::create_directory(m_path))
                break;
        }
    }
    ~TempDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::string File(const std::string& name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

inline void SetEnv(const char* name, const char* value)
{
#ifdef _WIN32
    // The wide form, so a UTF-8 value with é arrives as é.
    _wputenv_s(PathFromUtf8(name).wstring().c_str(), PathFromUtf8(value ? value : "").wstring().c_str());
#else
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
#endif
}

// Restores an environment variable when the test ends.
class EnvGuard {
public:
    explicit EnvGuard(const char* name) : m_name(name)
    {
        if (const char* v = std::getenv(name))
            m_old = v;
    }
    ~EnvGuard() { SetEnv(m_name, m_old ? m_old->c_str() : nullptr); }
    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

// The user's state folder (where the run folders go) in a temporary folder
// for the test's lifetime; Folder() is the program's own folder in it.
class StateHome {
public:
    StateHome()
    {
        SetEnv(Variable, m_dir.Path().string().c_str());
    }
    std::filesystem::path Folder() const { return UserStateFolder(); }

private:
#ifdef _WIN32
    static constexpr const char* Variable = "LOCALAPPDATA";
#else
    static constexpr const char* Variable = "XDG_STATE_HOME";
#endif
    EnvGuard m_guard{Variable};
    TempDir m_dir;
};

inline void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

#ifndef _WIN32
// Another process holding an advisory lock on path (as `flock path sleep 900`
// does) from construction until Release, or until releaseAfterMs have passed
// when given; asleep meanwhile, or working on the processor (as a peer
// starved under load is runnable) without touching any file.
class LockHolder {
public:
    enum class While { Asleep, Working };

    explicit LockHolder(const std::string& path, int releaseAfterMs = -1, While doing = While::Asleep)
    {
        int ready[2];
        if (pipe(ready) != 0 || pipe(m_go) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0) {
            const int fd = open(path.c_str(), O_RDWR | O_CREAT, 0600);
            if (fd < 0 || flock(fd, LOCK_EX) != 0)
                _exit(1);
            (void)!write(ready[1], "r", 1);
            if (doing == While::Working) {
                const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(releaseAfterMs);
                pollfd go{m_go[0], POLLIN, 0};
                while ((releaseAfterMs < 0 || std::chrono::steady_clock::now() < until) && poll(&go, 1, 0) == 0) {
                }
            } else if (releaseAfterMs >= 0) {
                usleep(static_cast<useconds_t>(releaseAfterMs) * 1000);
            } else {
                (void)!read(m_go[0], &m_byte, 1);
            }
            _exit(0);
        }
        m_held = m_pid > 0 && read(ready[0], &m_byte, 1) == 1;
        close(ready[0]);
        close(ready[1]);
    }
    ~LockHolder() { Release(); }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

    // Whether the other process took the lock.
    bool Held() const { return m_held; }
    // Lets go (the process ends); true when it ended well.
    bool Release()
    {
        if (m_pid <= 0)
            return false;
        (void)!write(m_go[1], "g", 1);
        int status = 0;
        const bool ended = waitpid(m_pid, &status, 0) == m_pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        m_pid = -1;
        close(m_go[0]);
        close(m_go[1]);
        return ended;
    }

private:
    pid_t m_pid = -1;
    int m_go[2] = {-1, -1};
    char m_byte = 0;
    bool m_held = false;
};
#endif

} // namespace tv::test
