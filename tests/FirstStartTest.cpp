// What a first start takes from the user's desktop: the language of the
// locale while no Langue is stored, and the folder the open dialogs start in.
#include "files/DefaultFolder.h"
#include "files/LocaleLanguage.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace tv {
namespace {

#ifndef _WIN32
// Sets (or, for nullptr, removes) a variable for the scope, then puts it back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name)
    {
        if (const char* was = std::getenv(name))
            m_was = was;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~ScopedEnv() { m_was ? ::setenv(m_name, m_was->c_str(), 1) : ::unsetenv(m_name); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_was;
};
#endif

TEST(FirstStart, TheLocaleChoosesTheLanguageUntilOneIsStored)
{
    struct Case {
        LocaleVariables locale;
        int language;
    };
    const Case cases[] = {
        {{"", "", "", "fr_FR.UTF-8"}, 1},
        {{"", "", "", "fr_CA"}, 1},
        {{"", "", "", "fr"}, 1},
        {{"", "", "", "fr_BE.UTF-8@euro"}, 1},
        {{"", "", "", "en_GB.UTF-8"}, 2},
        {{"", "", "", "C"}, 2},
        {{"", "", "", "C.UTF-8"}, 2},
        {{"", "", "", "POSIX"}, 2},
        {{"", "", "", ""}, 2},
        {{"", "", "", "de_DE.UTF-8"}, 2},
        {{"", "", "", "frr_DE"}, 2}, // North Frisian, not French
        // LC_ALL, then LC_MESSAGES, then LANG.
        {{"", "fr_FR.UTF-8", "", "en_US.UTF-8"}, 1},
        {{"", "", "fr_CA.UTF-8", "en_GB.UTF-8"}, 1},
        {{"", "", "en_GB.UTF-8", "fr_FR.UTF-8"}, 2},
        {{"", "C", "", "fr_FR.UTF-8"}, 2},
        // LANGUAGE's first French or English entry, except in the C locale.
        {{"fr", "fr_FR.UTF-8", "", "fr_FR.UTF-8"}, 1},
        {{"fr:en", "", "", "en_US.UTF-8"}, 1},
        {{"de:en_GB:fr", "", "", "fr_FR.UTF-8"}, 2},
        {{"de", "", "", "fr_FR.UTF-8"}, 1},
        {{"fr", "", "", "C.UTF-8"}, 2},
        {{"fr", "", "", ""}, 2},
    };
    for (const Case& c : cases) {
        const std::string name = c.locale.language + "|" + c.locale.lcAll + "|" + c.locale.lcMessages + "|" + c.locale.lang;
        EXPECT_EQ(LanguageOfLocale(c.locale), c.language) << name;
        EXPECT_EQ(StartLanguage(std::nullopt, c.locale), c.language) << name;
        // A stored language wins over any locale, read as the number it begins with.
        EXPECT_EQ(StartLanguage("1", c.locale), 1) << name;
        EXPECT_EQ(StartLanguage("2", c.locale), 2) << name;
        EXPECT_EQ(StartLanguage("1x", c.locale), 1) << name;
        EXPECT_EQ(StartLanguage("3", c.locale), 3) << name;
        EXPECT_EQ(StartLanguage("", c.locale), 0) << name; // there, but no number
    }
}

#ifndef _WIN32
TEST(FirstStart, TheLocaleIsReadFromTheEnvironment)
{
    ScopedEnv language("LANGUAGE", "fr");
    ScopedEnv all("LC_ALL", nullptr);
    ScopedEnv messages("LC_MESSAGES", "fr_CA.UTF-8");
    ScopedEnv lang("LANG", "en_GB.UTF-8");
    const LocaleVariables locale = LocaleVariablesFromEnvironment();
    EXPECT_EQ(locale.language, "fr");
    EXPECT_EQ(locale.lcAll, "");
    EXPECT_EQ(locale.lcMessages, "fr_CA.UTF-8");
    EXPECT_EQ(locale.lang, "en_GB.UTF-8");
    EXPECT_EQ(LanguageOfLocale(locale), 1);
}
#endif

TEST(FirstStart, WindowsFolderTexts)
{
    for (const char* text : {"C:\\TORVELIN", "c:/profils", "D:", "\\\\server\\share"})
        EXPECT_TRUE(IsWindowsFolderText(text)) << text;
    for (const char* text : {"/home/pilot", "relative/ribs", "ribs:2", "C:ribs", "", "\\single"})
        EXPECT_FALSE(IsWindowsFolderText(text)) << text;
}

#ifndef _WIN32
TEST(FirstStart, TheDefaultFolderIsTheHomeFolderNeverAWindowsPath)
{
    ScopedEnv home("HOME", "/home/pilot");
    EXPECT_EQ(PlatformDefaultFolder(), "/home/pilot");
    EXPECT_EQ(DefaultFolderFrom(std::nullopt), "/home/pilot");
    EXPECT_EQ(DefaultFolderFrom("C:\\TORVELIN"), "/home/pilot"); // a settings file from Windows
    EXPECT_EQ(DefaultFolderFrom("/srv/ribs"), "/srv/ribs");
    EXPECT_EQ(DefaultFolderFrom(""), ""); // stored empty, as typed
    // Cut to 255 bytes, never inside a character.
    const std::string accented = "/" + std::string(253, 'a') + "\xC3\xA9" + "b";
    EXPECT_EQ(DefaultFolderFrom(accented), "/" + std::string(253, 'a'));
    {
        ScopedEnv relative("HOME", "relative");
        EXPECT_EQ(PlatformDefaultFolder(), "/");
    }
}
#endif

TEST(FirstStart, OpenDialogsStartInTheLastFilesFolderWhileItIsThere)
{
    test::TempDir dir;
    const std::string ribs = dir.File("ribs");
    std::filesystem::create_directory(ribs);
    const std::string scan = ribs + "/wing.bmp";
    const std::string gone = dir.File("gone") + "/rib.dat";
    const std::string fallback = "/default/folder";

    EXPECT_EQ(OpenDialogFolder({}, fallback, false), fallback);
    EXPECT_EQ(OpenDialogFolder({scan, gone}, fallback, false), ribs);
    EXPECT_EQ(OpenDialogFolder({gone, scan}, fallback, false), fallback); // the last folder was removed
    EXPECT_EQ(OpenDialogFolder({"wing.bmp"}, fallback, false), fallback); // no folder named
    EXPECT_EQ(OpenDialogFolder({scan}, fallback, true), fallback);        // the default chosen since
#ifndef _WIN32
    EXPECT_EQ(OpenDialogFolder({"/wing.bmp"}, fallback, false), "/");
#endif
}

} // namespace
} // namespace tv
