// The one table of settings keys with their usual defaults, and how a
// setting's text is read as a number.
#pragma once

#include "files/IniFile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

// A key with the default its usual readers use. Defaults belong to each read
// site, so a reader may pass another (the tip dialog reads Tips with 0).
struct NumberSetting {
    std::string_view key;
    std::int32_t defaultValue;
};

struct TextSetting {
    std::string_view key;
    std::string_view defaultText;
    std::size_t capacity;
};

// The one table of keys and defaults. The hover sound is written as "Son" and
// read as "SON"; keys match without regard to case, so both reach one value.
inline constexpr NumberSetting SettingLangue{"Langue", 2};
inline constexpr NumberSetting SettingSonWrite{"Son", 1};
inline constexpr NumberSetting SettingSonRead{"SON", 1};
inline constexpr NumberSetting SettingTips{"Tips", 1};
inline constexpr NumberSetting SettingNumTip{"NumTip", 0};
inline constexpr NumberSetting SettingTailleCroix{"Taille_Croix", 5};
inline constexpr NumberSetting SettingCouleurCroixFin{"Couleur_Croix_Fin", 0};
inline constexpr NumberSetting SettingCouleurCroixPoint{"Couleur_Croix_Point", 0};
inline constexpr NumberSetting SettingCouleurTrait{"Couleur_Trait", 0};
inline constexpr NumberSetting SettingZoomGrand{"ZOOM_GRAND", 110};
inline constexpr NumberSetting SettingZoomPetit{"ZOOM_PETIT", 105};
inline constexpr NumberSetting SettingDepGrand{"DEP_GRAND", 10};
inline constexpr NumberSetting SettingDepPetit{"DEP_PETIT", 1};
// Its default is Windows' only: elsewhere the home folder (files/DefaultFolder.h).
inline constexpr TextSetting SettingRepInstall{"REP_INSTALL", "C:\\TORVELIN", 256};

// Buffer size the readers of number and colour keys pass.
inline constexpr std::size_t NumberTextCapacity = 64;

inline constexpr std::string_view SettingsSection = "TORVELIN";

// Leading blanks, an optional sign, decimal digits up to the first other
// character, saturating at the int32 range; no digits gives 0.
std::int32_t SettingTextToNumber(std::string_view text);

// The number setting of the section TORVELIN in the INI file at path, read
// as ReadSettingNumber reads it: the default when the file or the key is
// missing. For a front end that needs no settings store.
std::int32_t ReadSettingsFileNumber(const std::string& path, const NumberSetting& setting);
// The same from a file already read (ReadIniFile).
std::int32_t SettingsNumberIn(const std::vector<IniEntry>& entries, const NumberSetting& setting);

} // namespace tv
