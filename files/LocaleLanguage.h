// The interface language a start takes when no setting names one: the one
// the user's locale asks for, read as a Linux desktop reads it.
#pragma once

#include <optional>
#include <string>

namespace tv {

// The variables that choose the language of messages, as given (empty when unset).
struct LocaleVariables {
    std::string language;   // LANGUAGE: a ':'-separated list of preferences
    std::string lcAll;      // LC_ALL
    std::string lcMessages; // LC_MESSAGES
    std::string lang;       // LANG
};

LocaleVariables LocaleVariablesFromEnvironment();

// 1 (French) or 2 (English). The locale of messages is the first set of
// LC_ALL, LC_MESSAGES and LANG; in the C or POSIX locale (or none) it is
// English and LANGUAGE is not looked at, as gettext does. Otherwise the first
// entry of LANGUAGE that is French or English decides, then the locale
// itself: French for fr, fr_FR.UTF-8, fr_CA@euro..., English for any other.
int LanguageOfLocale(const LocaleVariables& locale);

// InterfaceLanguage at start: the stored Langue read as a number when the key
// is there (whatever it holds), else the locale's language.
int StartLanguage(const std::optional<std::string>& storedLangue, const LocaleVariables& locale);

} // namespace tv
