// The persistent settings: one-line text values of the section TORVELIN in the
// user's INI file, read and written one key at a time.
#pragma once

#include "files/SettingsKeys.h"

#include <QSettings>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tv {

// The section TORVELIN of one INI file. The file is read and written by our
// own INI reader and writer through QSettings (which keeps its file locking
// and atomic saving): values are taken as typed, so a hand-edited
// REP_INSTALL=C:\TORVELIN reads as C:\TORVELIN, where QSettings' own INI
// format would turn "\T" into an escape, ";" into a comment and "," into a
// list, and would rewrite such a line on the next write.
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
    // could not be written; the value then stays pending in this run (QSettings
    // retries at every later sync), as the callers' in-memory copies do.
    bool Write(std::string_view key, std::string_view text);

    std::string FilePath() const;

private:
    QString FindGroup();
    QSettings m_settings;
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
