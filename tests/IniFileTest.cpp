// The settings file's text format, its encoding rule and the per-user path,
// without Qt (the command-line front end reads the file through these alone).
#include "core/NativeFile.h"
#include "files/IniFile.h"
#include "files/SettingsLocation.h"
#include "files/SettingsKeys.h"
#include "tests/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace tv {
namespace {

using namespace std::string_literals;
using test::TempDir;

using test::EnvGuard;
using test::SetEnv;

// Each row compares the complete entry list in file order, so a surplus entry, a lost one or
// another spelling of a section or key fails.
TEST(ParseIniText, LinesAndTheirRules)
{
    // Blanks around a section, key or value are dropped, while a pair of quotes protects those
    // inside it. Only the outer pair goes: four quotes leave two, and a lone quote stays. A line
    // splits at its first =, so k=a=b gives a=b. Entries above the first header belong to the
    // section "", and [B without its bracket still opens B. A line without = or with an empty key
    // gives no entry, but an empty value does.
    const struct {
        std::string text;
        std::vector<IniEntry> expected;
    } cases[] = {
        {"", {}},
        {"[TORVELIN]\r\nLangue=1\r\n", {{"TORVELIN", "Langue", "1"}}},
        {"\xEF\xBB\xBF[TORVELIN]\nLangue=1", {{"TORVELIN", "Langue", "1"}}},
        {"top=1\n[A]\nk = v w \n", {{"", "top", "1"}, {"A", "k", "v w"}}},
        {"[A]\nREP_INSTALL=C:\\TORVELIN\nx=a,b;c \\t\n", {{"A", "REP_INSTALL", "C:\\TORVELIN"}, {"A", "x", "a,b;c \\t"}}},
        {"; c\n# c\n[A]\n;k=1\nnoequals\n=v\n  =v\nk=\n", {{"A", "k", ""}}},
        {"[A]\nq=\"  padded \"\nr=\"\nS=\"\"\"\"\n", {{"A", "q", "  padded "}, {"A", "r", "\""}, {"A", "S", "\"\""}}},
        // First spelling of a section and first value of a key win.
        {"[TORVELIN]\nLangue=1\nLANGUE=2\n[Torvelin]\nlangue=3\nTips=0\n",
         {{"TORVELIN", "Langue", "1"}, {"TORVELIN", "Tips", "0"}}},
        {"[ A ]\nk=1\n[B\nk=2\n", {{"A", "k", "1"}, {"B", "k", "2"}}},
        {"[A]\nk=v\rw\n", {{"A", "k", "vw"}}},
        {"[A]\nk=a=b\n", {{"A", "k", "a=b"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        EXPECT_EQ(ParseIniText(c.text), c.expected);
    }
}

// The reproduction of a file where one 8-bit line once turned every other
// value into mojibake: each value's bytes stay as they were, both ways.
TEST(ParseIniText, EachValueKeepsItsBytes)
{
    // The two bytes C3 A9 are é in UTF-8, while E9 alone is é in Latin-1 and ill-formed UTF-8.
    // With both in one text, decoding the whole file by either rule would change one of the
    // values.
    const std::string text = "[TORVELIN]\r\nREP_INSTALL=/home/Jos\xC3\xA9/profils\r\nComment=caf\xE9\r\n";
    const std::vector<IniEntry> entries = ParseIniText(text);
    EXPECT_EQ(FindIniValue(entries, "torvelin", "rep_install"), "/home/Jos\xC3\xA9/profils");
    EXPECT_EQ(FindIniValue(entries, "TORVELIN", "Comment"), "caf\xE9");
}

// The lines of a text that has no line break yet end as the platform's do.
#ifdef _WIN32
const std::string NewFileEol = "\r\n";
#else
const std::string NewFileEol = "\n";
#endif

// The parser trims blanks and removes an outer pair of quotes, so values such as "  padded  " or
// "\"quoted\"" come back only if the writer protects them. For the section "" the key must land
// above [B]; appended at the end it would be read as an entry of B.
TEST(SetIniValue, WrittenValuesReadBackUnchanged)
{
    const std::string values[] = {"C:\\TORVELIN", "C:\\Mes profils\\a,b;c", "  padded  ", "\"quoted\"", "@Invalid()",
                                  "Dossier \xC3\xA9t\xC3\xA9", "Mod\xE8les", "", "=", "\"", "\t",
                                  "\xEF\xBB\xBFmark first"};
    for (const std::string& v : values) {
        SCOPED_TRACE(testing::PrintToString(v));
        for (const char* section : {"TORVELIN", ""}) {
            const std::optional<std::string> text = SetIniValue("top=1\n[B]\nk=2\n", section, "REP_INSTALL", v);
            // This has to be an ASSERT, because the next line dereferences the optional.
            ASSERT_TRUE(text);
            EXPECT_EQ(FindIniValue(ParseIniText(*text), section, "rep_install"), v);
        }
    }
    // A value is one line.
    EXPECT_EQ(SetIniValue("", "A", "k", "first\r\nk2=second"), "[A]" + NewFileEol + "k=first" + NewFileEol);
    // A name that could not be read back gives no text at all: a=b=1 would be parsed as the key a
    // with the value b=1.
    EXPECT_FALSE(SetIniValue("", "A", "a=b", "1"));
    EXPECT_FALSE(SetIniValue("", "A]", "k", "1"));
}

// The reproductions of what the toolkit's settings class did to a file after
// one unrelated change: every line other than the key's stays byte for byte.
TEST(SetIniValue, ChangesTheKeysLineOnly)
{
    // Among duplicates the first line is changed, because that is the one the parser takes. A new
    // key goes after the last entry of the section's last block, ahead of blank lines, so in the
    // repeated section c=3 follows b=2. Added lines use the line ending the text already has, and
    // a last line without one is given it first.
    const struct {
        const char* name;
        std::string before, key, value, after;
    } cases[] = {
        {"latin-1 key and section", "[R\xE9glages]\r\nCl\xE9_perso=1\r\n[TORVELIN]\r\nTips=1\r\n", "Tips", "0",
         "[R\xE9glages]\r\nCl\xE9_perso=1\r\n[TORVELIN]\r\nTips=0\r\n"},
        {"slash in a section", "[a/b]\nc=2\n[TORVELIN]\nTips=1\n", "Tips", "0", "[a/b]\nc=2\n[TORVELIN]\nTips=0\n"},
        {"slash in a top key", "top/x=1\n[TORVELIN]\n", "Tips", "0", "top/x=1\n[TORVELIN]\nTips=0\n"},
        {"empty section", "[]\ne=1\n[TORVELIN]\nTips=1\n", "Tips", "0", "[]\ne=1\n[TORVELIN]\nTips=0\n"},
        {"value with a mark", "[TORVELIN]\nMine=\xEF\xBB\xBFx\nTips=1\n", "Tips", "0",
         "[TORVELIN]\nMine=\xEF\xBB\xBFx\nTips=0\n"},
        {"comments and lines without =", "; mine\n[TORVELIN]\n# note\njust words\nTips=1\n", "Tips", "0",
         "; mine\n[TORVELIN]\n# note\njust words\nTips=0\n"},
        {"other case key, spelling of the write", "[torvelin]\nson=3\n\n", "Son", "6", "[torvelin]\nSon=6\n\n"},
        {"first of duplicates", "[TORVELIN]\nLangue=1\nLANGUE=2\n", "Langue", "2", "[TORVELIN]\nLangue=2\nLANGUE=2\n"},
        {"new key after the last entry", "[TORVELIN]\r\nLangue=1\r\n\r\n[Other]\r\nx=1\r\n", "Tips", "0",
         "[TORVELIN]\r\nLangue=1\r\nTips=0\r\n\r\n[Other]\r\nx=1\r\n"},
        {"new key in a repeated section", "[TORVELIN]\na=1\n[X]\n[torvelin]\nb=2\n", "c", "3",
         "[TORVELIN]\na=1\n[X]\n[torvelin]\nb=2\nc=3\n"},
        {"byte order mark kept", "\xEF\xBB\xBF[TORVELIN]\r\nLangue=1\r\n", "Tips", "0",
         "\xEF\xBB\xBF[TORVELIN]\r\nLangue=1\r\nTips=0\r\n"},
        {"no section yet", "; only a comment", "Tips", "0",
         "; only a comment" + NewFileEol + "[TORVELIN]" + NewFileEol + "Tips=0" + NewFileEol},
        {"last line without an ending", "[TORVELIN]\nLangue=1", "Tips", "0", "[TORVELIN]\nLangue=1\nTips=0\n"},
        {"quoted value", "[TORVELIN]\nREP=\"  a  \"\n", "REP", " b ", "[TORVELIN]\nREP=\" b \"\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The optional is compared directly with the string, so a refused write fails here instead
        // of being dereferenced.
        EXPECT_EQ(SetIniValue(c.before, "TORVELIN", c.key, c.value), c.after);
    }
}

TEST(IsValidUtf8, WellFormedOnly)
{
    // The rejected rows are a lone Latin-1 byte, sequences cut short (C3, E2 82), an overlong
    // slash (C0 AF), a surrogate (ED A0 80), a code point above U+10FFFF (F4 90 80 80), a
    // continuation byte without a lead and a five-byte form.
    const struct {
        std::string bytes;
        bool valid;
    } cases[] = {
        {"", true},          {"plain", true},        {"\xC3\xA9", true},         {"\xE2\x82\xAC", true},
        {"\xF0\x9F\x98\x80", true}, {"\xE9", false}, {"\xC3", false},            {"\xC0\xAF", false},
        {"\xED\xA0\x80", false},    {"\xF4\x90\x80\x80", false}, {"\x80", false}, {"\xE2\x82", false},
        {"\xF8\x88\x80\x80\x80", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsValidUtf8(c.bytes), c.valid) << testing::PrintToString(c.bytes);
}

TEST(UserSettingsFilePath, ThePerUserConfigurationFolder)
{
#ifdef _WIN32
    EnvGuard appData("APPDATA");
    SetEnv("APPDATA", "C:\\Users\\Jos\xC3\xA9\\AppData\\Roaming");
    EXPECT_EQ(UserSettingsFilePath(), "C:\\Users\\Jos\xC3\xA9\\AppData\\Roaming\\TorVelin\\TorVelin.ini");
    // Without APPDATA the path is empty, which ReadSettingsFileNumber answers with the default.
    SetEnv("APPDATA", nullptr);
    EXPECT_EQ(UserSettingsFilePath(), "");
#elif defined(__APPLE__)
    EnvGuard home("HOME");
    SetEnv("HOME", "/Users/jose");
    EXPECT_EQ(UserSettingsFilePath(), "/Users/jose/Library/Preferences/TorVelin/TorVelin.ini");
#else
    EnvGuard home("HOME");
    EnvGuard xdg("XDG_CONFIG_HOME");
    // XDG_CONFIG_HOME replaces HOME/.config only when it is not empty: the empty and the null rows
    // expect the same path.
    const struct {
        const char* home;
        const char* xdg;
        std::string expected;
    } cases[] = {
        {"/home/jose", "/home/jose/cfg", "/home/jose/cfg/TorVelin/TorVelin.ini"},
        {"/home/jose", "", "/home/jose/.config/TorVelin/TorVelin.ini"},
        {"/home/jose", nullptr, "/home/jose/.config/TorVelin/TorVelin.ini"},
        {"", nullptr, "//.config/TorVelin/TorVelin.ini"},
    };
    for (const auto& c : cases) {
        SetEnv("HOME", c.home);
        SetEnv("XDG_CONFIG_HOME", c.xdg);
        EXPECT_EQ(UserSettingsFilePath(), c.expected);
    }
#endif
}

TEST(ReadSettingsFileNumber, AsTheStoreReadsANumber)
{
    TempDir dir;
    const std::string ini = dir.File("TorVelin.ini");
    // This check must come before the first WriteFile below, while the file does not exist yet.
    EXPECT_EQ(ReadSettingsFileNumber(ini, SettingLangue), 2) << "no file: the default";
    EXPECT_EQ(ReadSettingsFileNumber(dir.Path().string(), SettingLangue), 2) << "a folder: the default";
    EXPECT_EQ(ReadSettingsFileNumber("", SettingLangue), 2);
    // The default 2 is for a key that is absent from [TORVELIN], including one above every header
    // or in another section. A key that is present is converted as far as its digits go: 1x gives
    // 1, and abc gives 0, not the default.
    const struct {
        std::string text;
        int expected;
    } cases[] = {
        {"[TORVELIN]\r\nLangue=1\r\n", 1},
        {"[torvelin]\nlangue=1x\n", 1},
        {"[TORVELIN]\nLangue=abc\n", 0},
        {"[TORVELIN]\nTips=0\n", 2},
        {"[Other]\nLangue=1\n", 2},
        {"Langue=1\n", 2},
        {"[TORVELIN]\nLangue=  -7 \n", -7},
    };
    for (const auto& c : cases) {
        test::WriteFile(ini, c.text);
        EXPECT_EQ(ReadSettingsFileNumber(ini, SettingLangue), c.expected) << c.text;
    }
}

} // namespace
} // namespace tv
