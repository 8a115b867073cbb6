// Reading a setting's text as a number.
#include "files/SettingsKeys.h"

#include "files/IniFile.h"
#include "files/ScanFormat.h"

#include <optional>

namespace tv {

std::int32_t SettingTextToNumber(std::string_view text)
{
    std::int32_t value = 0;
    // ParseInt returns the count of characters used, not the number, so "0" still counts as parsed
    // and "12px" gives 12.
    return ParseInt(text, value) ? value : 0;
}

std::int32_t ReadSettingsFileNumber(const std::string& path, const NumberSetting& setting)
{
    return SettingsNumberIn(ReadIniFile(path).entries, setting);
}

std::int32_t SettingsNumberIn(const std::vector<IniEntry>& entries, const NumberSetting& setting)
{
    const std::optional<std::string> text = FindIniValue(entries, SettingsSection, setting.key);
    // The default covers only a key that isn't found: Langue set to "abc" reads as 0, not 2.
    return text ? SettingTextToNumber(*text) : setting.defaultValue;
}

} // namespace tv
