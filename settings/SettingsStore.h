// The persistent settings: one-line text values of the section TORVELIN in the
// user's INI file, kept in memory and written one key at a time.
#pragma once

#include "files/IniFile.h"
#include "files/SettingsKeys.h"
#include "text/Messages.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

// The section TORVELIN of one INI file, read and written by the engine's
// INI reader and writer: the file is read as a regular file only (a pipe or
// a device in its place reads as missing, never waits), values are taken as
// typed (a hand-edited REP_INSTALL=C:\TORVELIN reads as C:\TORVELIN), and a
// write changes that key's line only, under a lock, through the safe writer
// (WriteIniFileValues): comments, other sections and other encodings stay
// byte for byte.
//
// The file is read once and kept in memory: a read opens nothing, it only
// looks at the file's stamp (modification time, size) and reads the file
// again when another program changed it. A file over IniFileSizeLimit is
// not read (the defaults apply) and never written over. A write never
// blocks the caller for long: when another program holds the lock for more
// than about 200 ms, the value is kept in memory and written at the next
// write, at WritePending or when the store goes (at exit); until the lock is
// free again, later writes try it once and do not wait.
class SettingsStore {
public:
    // The per-user file: ~/.config/TorVelin/TorVelin.ini on Linux (or under
    // XDG_CONFIG_HOME), %APPDATA%\TorVelin\TorVelin.ini on Windows.
    SettingsStore();
    // A given INI file (tests, tools).
    explicit SettingsStore(const std::string& iniPath);
    // Writes what is still kept back, waiting for the lock a little longer:
    // for as long as the program holding it is at work (runnable, in a disk
    // wait or using the processor, where the system says who holds it) or
    // keeps changing the file, and for a second after it last was, within
    // ten seconds in all so that the program still ends. When the holder
    // sleeps for that second (a program that keeps the lock and does
    // nothing), or the ten seconds run out, the values still kept back are
    // lost: the file keeps what it had, and the next run reads that.
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // The stored text of key (any letter case), or nullopt when it is
    // missing. Picks up what other store objects or processes wrote.
    std::optional<std::string> Value(std::string_view key);
    // Stores text under key at once, replacing every spelling of the key that
    // differs only in case. A value is one line: text from its first line
    // break on is not stored. True when the value reached the file. False
    // when the key cannot be a key, or when the file could not be written:
    // the value is then kept for this run (Value gives it) and written with
    // the next chance.
    bool Write(std::string_view key, std::string_view text);
    // One try, without waiting, at writing the values kept back; true when
    // none is left.
    bool WritePending();
    bool HasPending() const { return !m_pending.empty(); }

    // Told once per kind of trouble met in this run (a trouble met before
    // the listener was set is told when it is set).
    void SetTroubleListener(std::function<void(SettingsTrouble)> listener);

    std::string FilePath() const { return m_path; }

    // The exit wait's limits: how long the lock's holder may seem idle, and
    // the most in all (tests, tools).
    void SetExitWait(std::chrono::milliseconds idle, std::chrono::milliseconds most)
    {
        m_exitIdle = idle;
        m_exitMost = most;
    }

private:
    void Refresh();
    bool Flush(std::chrono::milliseconds patience);
    void FinishWriting();
    void Report(SettingsTrouble trouble);

    std::string m_path;
    std::vector<IniEntry> m_entries;   // the file's, as last read
    std::optional<FileStamp> m_stamp;  // of the file as last read
    bool m_read = false;               // false: read the file at the next Value
    std::vector<IniChange> m_pending;  // written values that did not reach the file yet
    bool m_lockBusy = false;           // the last try found the lock held by another
    std::function<void(SettingsTrouble)> m_listener;
    std::vector<SettingsTrouble> m_met; // each kind once
    std::vector<SettingsTrouble> m_untold;
    std::chrono::milliseconds m_exitIdle{1000};
    std::chrono::milliseconds m_exitMost{10000};
};

// The stored text, or the default when the key is missing, cut to at most
// capacity - 1 bytes (never inside a UTF-8 sequence).
std::string ReadSettingText(SettingsStore& store, std::string_view key, std::string_view defaultText,
                            std::size_t capacity);
std::string ReadSettingText(SettingsStore& store, const TextSetting& setting);

// The number the stored text begins with, or the default when the key is
// missing; text that does not begin with a number gives 0.
std::int32_t ReadSettingNumber(SettingsStore& store, std::string_view key, std::int32_t defaultValue);
std::int32_t ReadSettingNumber(SettingsStore& store, const NumberSetting& setting);

// How the readers of the mark size, the colours and the zoom and displacement
// values read: the default as "%d" text, read with capacity 64, converted.
std::int32_t ReadSettingTextAsNumber(SettingsStore& store, std::string_view key, std::int32_t defaultValue);
std::int32_t ReadSettingTextAsNumber(SettingsStore& store, const NumberSetting& setting);

bool WriteSetting(SettingsStore& store, std::string_view key, std::string_view text);
// The value as "%d" (colours too: their "%ld" is the same decimal text).
bool WriteSettingNumber(SettingsStore& store, std::string_view key, std::int32_t value);


} // namespace tv
