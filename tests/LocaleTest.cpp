// The writers and readers must not see the user's locale: under a French
// locale (decimal comma) they produce and read exactly what they do in "C".
#include "core/Document.h"
#include "files/CoordinateFile.h"
#include "files/ProjectFile.h"
#include "files/ScanFormat.h"
#include "files/NumberFormat.h"
#include "text/Messages.h"
#include "tests/TestSupport.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <string>

namespace tv {
namespace {

using test::TempDir;
using test::UiFixture;

// Sets the process locale for the test's lifetime.
class ScopedLocale {
public:
    // A null name only queries the locale. The result is copied because a later setlocale call may
    // overwrite the returned string.
    ScopedLocale() : m_old(std::setlocale(LC_ALL, nullptr)) {}
    // Being in the destructor, the restore also happens when a failed ASSERT leaves the test
    // early.
    ~ScopedLocale() { std::setlocale(LC_ALL, m_old.c_str()); }
    bool Set(const char* name) { return std::setlocale(LC_ALL, name) != nullptr; }

private:
    std::string m_old;
};

struct Written {
    std::string dat;
    std::string tvl;
};

// Runs entirely under the locale in force, so two calls differ only by that. The coordinates
// include negative numbers and numbers above a thousand, where a sign or digit grouping taken from
// the locale would show.
Written WriteBoth()
{
    TempDir dir;
    UiFixture f;
    Document doc;
    doc.view.originX = -10;
    doc.view.originY = 240;
    doc.imageOffset = {-3, 1200000};
    const DrawingPoint pts[] = {{100, 20}, {0, 0}, {100, -15}, {200, 0}, {150, -1234}, {3, 7}};
    for (const DrawingPoint& p : pts)
        doc.drawing[doc.drawing.count++] = p;
    std::string tvl = dir.File("state.TVL");
    SaveProjectFile(doc, f.messenger, tvl);
    // The export replaces the extension: given wing.bmp it writes wing.DAT, which is read back
    // below.
    std::string dat = dir.File("wing.bmp");
    EXPECT_TRUE(ExportDatFile(doc.drawing, f.messenger, dat));
    EXPECT_TRUE(f.ui.messages.empty());
    return {test::ReadFile(dir.File("wing.DAT")), test::ReadFile(dir.File("state.TVL"))};
}

TEST(Locale, WritersAndReadersIgnoreAFrenchLocale)
{
    ScopedLocale locale;
    ASSERT_TRUE(locale.Set("C"));
    const Written c = WriteBoth();
    ASSERT_FALSE(c.dat.empty());
    ASSERT_FALSE(c.tvl.empty());
    // The largest x is 200, so the point (100, -15) becomes 100/200 = 0.5 and -15/200 = -0.075.
    EXPECT_NE(c.dat.find("0.50000 -0.07500\r\n"), std::string::npos) << c.dat;

#ifdef _WIN32
    ASSERT_TRUE(locale.Set("French_France.1252") || locale.Set("fr-FR")) << "no French locale";
#else
    ASSERT_TRUE(locale.Set("fr_FR.UTF-8"))
        << "the fr_FR.UTF-8 locale is not installed; ./test installs it (locales package, locale-gen)";
#endif
    // Proves that the switch took effect; otherwise the comparisons below would pass without
    // testing anything.
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 0.5);
    ASSERT_STREQ(probe, "0,5") << "the French locale should use a decimal comma";

    const Written fr = WriteBoth();
    EXPECT_EQ(fr.dat, c.dat);
    EXPECT_EQ(fr.tvl, c.tvl);
    EXPECT_EQ(FormatFixed(-0.075, 7, 5), "-0.07500");

    float x = 0, y = 0;
    EXPECT_EQ(ScanFormat("0.5 -0.1", "%f %f", {&x, &y}), 2);
    EXPECT_EQ(x, 0.5f);
    EXPECT_EQ(y, -0.1f);
    // The first %f reads 0 and stops at the comma, where the second finds no number, hence one
    // conversion.
    EXPECT_EQ(ScanFormat("0,5 0,1", "%f %f", {&x, &y}), 1) << "a decimal comma is no number part";

    UiFixture f;
    Drawing d;
    // The line "t" is the title and gives no point. With the scale 791, 0.5 gives 395.5 and -0.1
    // gives -79.1; the fractions are dropped, leaving 395 and -79.
    ParseDatPoints(d, f.messenger, "t\r\n0.5 -0.1\r\n", 791);
    ASSERT_EQ(d.count, 1);
    EXPECT_EQ(d[0], (DrawingPoint{395, -79}));
}

} // namespace
} // namespace tv
