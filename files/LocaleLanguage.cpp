// The locale's language for a start without a language setting.
#include "files/LocaleLanguage.h"

#include "files/SettingsKeys.h"

#include <cstdlib>
#include <string_view>

namespace tv {
namespace {

// An unset variable and one set to nothing both come back as "", so callers need only test for
// emptiness.
std::string Variable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// The language part of a locale name: "fr" in fr_CA.UTF-8@euro.
std::string_view LanguagePart(std::string_view name)
{
    // Without any of the three characters the search gives npos and substr keeps the whole name,
    // so a plain "fr" stays "fr".
    return name.substr(0, name.find_first_of("_.@"));
}

bool IsCLocale(std::string_view name)
{
    const std::string_view language = LanguagePart(name);
    // The cut comes first, so C.UTF-8 counts as the C locale too.
    return language.empty() || language == "C" || language == "POSIX";
}

} // namespace

LocaleVariables LocaleVariablesFromEnvironment()
{
    return {Variable("LANGUAGE"), Variable("LC_ALL"), Variable("LC_MESSAGES"), Variable("LANG")};
}

int LanguageOfLocale(const LocaleVariables& locale)
{
    const std::string& messages = !locale.lcAll.empty()        ? locale.lcAll
                                  : !locale.lcMessages.empty() ? locale.lcMessages
                                                               : locale.lang;
    // This has to come before LANGUAGE is read: LANG=C with LANGUAGE=fr gives 2.
    if (IsCLocale(messages))
        return 2;
    std::string_view list = locale.language;
    while (!list.empty()) {
        const std::size_t colon = list.find(':');
        const std::string_view language = LanguagePart(list.substr(0, colon));
        if (language == "fr")
            return 1;
        if (language == "en")
            return 2;
        // After the last entry colon is npos, and npos + 1 wraps to 0: substr would return the
        // same list and the loop would never end.
        list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
    }
    return LanguagePart(messages) == "fr" ? 1 : 2;
}

int StartLanguage(const std::optional<std::string>& storedLangue, const LocaleVariables& locale)
{
    return storedLangue ? SettingTextToNumber(*storedLangue) : LanguageOfLocale(locale);
}

} // namespace tv
