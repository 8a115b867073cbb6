// The desktop's language at start, from the settings or the locale.
#include "desktop/StartLanguage.h"

#include "files/LocaleLanguage.h"
#include "settings/SettingsStore.h"

#include <QLocale>
#include <QStringList>

namespace tv {
namespace {

LocaleVariables StartLocale()
{
    LocaleVariables locale = LocaleVariablesFromEnvironment();
#if defined(_WIN32) || defined(__APPLE__)
    // A program started from the desktop there has none of the variables.
    if (locale.language.empty() && locale.lcAll.empty() && locale.lcMessages.empty() && locale.lang.empty()) {
        const QStringList languages = QLocale::system().uiLanguages();
        if (!languages.isEmpty()) {
            locale.lang = QString(languages.first()).replace(QLatin1Char('-'), QLatin1Char('_')).toStdString();
            locale.language = languages.join(QLatin1Char(':')).replace(QLatin1Char('-'), QLatin1Char('_')).toStdString();
        }
    }
#endif
    return locale;
}

} // namespace

int DesktopStartLanguage(SettingsStore& store)
{
    return StartLanguage(store.Value(SettingLangue.key), StartLocale());
}

} // namespace tv
