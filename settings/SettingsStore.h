// The persistent settings: one-line text values of the section TORVELIN in the
// user's INI file, read and written one key at a time.
#pragma once

#include "files/IniFile.h"
#include "files/SettingsKeys.h"

#include <cstddef>
#include <cstdint>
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
// (WriteIniFileValue): comments, other sections and other encodings stay
// byte for byte.
class SettingsStore {
public:
    // The per-user file: ~/.config/TorVelin/TorVelin.ini on Linux (or under
    // XDG_CONFIG_HOME), %APPDATA%\TorVelin\TorVelin.ini on Windows.
    SettingsStore();
    // A given INI file (tests, tools).
    explicit SettingsStore(const std::string& iniPath);
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // The stored text of key (any letter case), or nullopt when it is
    // missing. Picks up what other store objects or processes wrote.
    std::optional<std::string> Value(std::string_view key);
    // Stores text under key at once, replacing every spelling of the key that
    // differs only in case. A value is one line: text from its first line
    // break on is not stored. False when the key cannot be a key or the file
    // could not be written; the value is then kept for this run (Value gives
    // it), as the callers' in-memory copies are.
    bool Write(std::string_view key, std::string_view text);

    std::string FilePath() const { return m_path; }

private:
    std::string m_path;
    std::vector<IniEntry> m_unsaved; // written values that did not reach the file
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
