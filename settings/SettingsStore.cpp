// The settings store on the engine's INI reader and writer.
#include "settings/SettingsStore.h"

#include "core/AsciiCase.h"
#include "files/SettingsLocation.h"

namespace tv {

// Reads and writes settings one key at a time through a store bound to one INI file. The free
// functions add defaults, length limits and number conversion on top of Value and Write. A value
// that could not be written waits in m_unsaved, where Value looks before it reads the file.
SettingsStore::SettingsStore() : SettingsStore(UserSettingsFilePath()) {}

SettingsStore::SettingsStore(const std::string& iniPath) : m_path(iniPath) {}

std::optional<std::string> SettingsStore::Value(std::string_view key)
{
    if (!IsValidIniKey(key))
        return std::nullopt;
    if (std::optional<std::string> kept = FindIniValue(m_unsaved, SettingsSection, key))
        return kept;
    // Read at each call, so what another program wrote meanwhile is seen.
    return ReadIniFileValue(m_path, SettingsSection, key);
}

bool SettingsStore::Write(std::string_view key, std::string_view text)
{
    if (!IsValidIniKey(key))
        return false;
    const std::string_view line = text.substr(0, text.find_first_of("\r\n"));
    // Dropped before the write: after a success an old kept value would hide the file's one in
    // Value, and after a failure the key must not be listed twice.
    std::erase_if(m_unsaved, [&](const IniEntry& e) { return EqualNoCase(e.key, key); });
    if (WriteIniFileValue(m_path, SettingsSection, key, line))
        return true;
    m_unsaved.push_back({std::string(SettingsSection), std::string(key), std::string(line)});
    return false;
}

std::string ReadSettingText(SettingsStore& store, std::string_view key, std::string_view defaultText,
                            std::size_t capacity)
{
    // With 0 the subtraction below would wrap to the largest size_t and nothing would be cut.
    if (capacity == 0)
        return {};
    std::optional<std::string> value = store.Value(key);
    std::string text = value ? std::move(*value) : std::string(defaultText);
    if (text.size() > capacity - 1) {
        std::size_t cut = capacity - 1;
        // Steps back over UTF-8 continuation bytes. With capacity 4, "ab\xC3\xA9" "d" starts at
        // cut 3, finds the continuation byte A9, moves to 2 and gives "ab".
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
            --cut;
        text.resize(cut);
    }
    return text;
}

std::string ReadSettingText(SettingsStore& store, const TextSetting& setting)
{
    return ReadSettingText(store, setting.key, setting.defaultText, setting.capacity);
}

std::int32_t ReadSettingNumber(SettingsStore& store, std::string_view key, std::int32_t defaultValue)
{
    const std::optional<std::string> value = store.Value(key);
    return value ? SettingTextToNumber(*value) : defaultValue;
}

std::int32_t ReadSettingNumber(SettingsStore& store, const NumberSetting& setting)
{
    return ReadSettingNumber(store, setting.key, setting.defaultValue);
}

std::int32_t ReadSettingTextAsNumber(SettingsStore& store, std::string_view key, std::int32_t defaultValue)
{
    // Here the default goes through the same text and conversion as a stored value, whereas
    // ReadSettingNumber returns it untouched.
    return SettingTextToNumber(ReadSettingText(store, key, std::to_string(defaultValue), NumberTextCapacity));
}

std::int32_t ReadSettingTextAsNumber(SettingsStore& store, const NumberSetting& setting)
{
    return ReadSettingTextAsNumber(store, setting.key, setting.defaultValue);
}

bool WriteSetting(SettingsStore& store, std::string_view key, std::string_view text)
{
    return store.Write(key, text);
}

bool WriteSettingNumber(SettingsStore& store, std::string_view key, std::int32_t value)
{
    return store.Write(key, std::to_string(value));
}

} // namespace tv
