// The language the desktop program starts in: the stored Langue, else the
// user's locale; the window then speaks it, and nothing is stored.
#include "desktop/MainWindow.h"
#include "desktop/StartLanguage.h"
#include "settings/SettingsStore.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QMenuBar>

#include <optional>

namespace tv {
namespace {

// The four variables of the locale for the scope, put back after.
class LocaleScope {
public:
    LocaleScope(const char* language, const char* lcAll, const char* lcMessages, const char* lang)
    {
        const char* values[] = {language, lcAll, lcMessages, lang};
        for (int i = 0; i < 4; ++i) {
            if (qEnvironmentVariableIsSet(Names[i]))
                m_was[i] = qgetenv(Names[i]);
            values[i] ? qputenv(Names[i], values[i]) : qunsetenv(Names[i]);
        }
    }
    ~LocaleScope()
    {
        for (int i = 0; i < 4; ++i)
            m_was[i] ? qputenv(Names[i], *m_was[i]) : qunsetenv(Names[i]);
    }
    LocaleScope(const LocaleScope&) = delete;
    LocaleScope& operator=(const LocaleScope&) = delete;

private:
    static constexpr const char* Names[4] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    std::optional<QByteArray> m_was[4];
};

TEST(StartLanguage, TheLocaleWhileNoLanguageIsStoredAndTheStoredOneAlways)
{
    struct Case {
        const char* lang;
        int fromLocale;
    };
    const Case cases[] = {
        {"fr_FR.UTF-8", 1}, {"fr_CA", 1}, {"en_GB.UTF-8", 2}, {"C", 2},
#if !defined(_WIN32) && !defined(__APPLE__)
        {nullptr, 2}, {"", 2}, // there, the system's own list stands in for no variable
#endif
    };
    for (const Case& c : cases) {
        LocaleScope locale(nullptr, nullptr, nullptr, c.lang);
        for (const char* stored : {static_cast<const char*>(nullptr), "1", "2"}) {
            test::TempDir dir;
            test::WriteFile(dir.File("TorVelin.ini"),
                            std::string("[TORVELIN]\r\nTips=0\r\n") + (stored ? std::string("Langue=") + stored + "\r\n" : ""));
            SettingsStore store(dir.File("TorVelin.ini"));
            const int language = DesktopStartLanguage(store);
            const int expected = stored ? stored[0] - '0' : c.fromLocale;
            EXPECT_EQ(language, expected) << (c.lang ? c.lang : "(unset)") << " " << (stored ? stored : "(none)");
            test::RecordingUi ui;
            MainWindow window(store, ui, language);
            EXPECT_EQ(window.menuBar()->actions().at(0)->text(), expected == 1 ? "&Fichier" : "&File");
            EXPECT_EQ(store.Value("Langue"), stored ? std::optional<std::string>(stored) : std::nullopt);
        }
    }
}

TEST(StartLanguage, AFrenchDesktopAsItIsUsuallySet)
{
    LocaleScope locale("fr", "fr_FR.UTF-8", nullptr, "fr_FR.UTF-8");
    test::TempDir dir;
    SettingsStore store(dir.File("TorVelin.ini")); // no settings file at all
    EXPECT_EQ(DesktopStartLanguage(store), 1);
}

} // namespace
} // namespace tv
