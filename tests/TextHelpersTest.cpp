// Tests of the shared text helpers: the line splitter, the small scanf, the
// number parsing and formatting (against the C library in the "C" locale),
// and the file-name rules.
#include "core/Numeric.h"
#include "files/LinePieces.h"
#include "files/ScanFormat.h"
#include "files/NumberFormat.h"
#include "files/FileNames.h"
#include "tests/TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <vector>

namespace tv {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using test::TempDir;

// Gathers what Next() yields until it returns nothing. The default of 127 is what fgets stores at
// most in a 128-byte buffer, one byte going to the closing NUL. The pieces are copied into
// strings, so the result does not depend on the viewed data staying alive.
std::vector<std::string> AllLines(std::string_view data, std::size_t pieceMax = 127)
{
    LineReader reader(data, pieceMax);
    std::vector<std::string> lines;
    while (auto line = reader.Next())
        lines.emplace_back(*line);
    return lines;
}

// The same loop over NextRaw(), with the reader's own default piece length. Unlike Next(), this
// path hands back empty lines.
std::vector<std::string> AllRaw(std::string_view data)
{
    LineReader reader(data);
    std::vector<std::string> lines;
    while (auto line = reader.NextRaw())
        lines.emplace_back(*line);
    return lines;
}

using Lines = std::vector<std::string>;

TEST(LineReader, LineEndsControlCharactersAndBlankLines)
{
    const std::vector<std::pair<std::string, Lines>> cases = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},                        // no final newline
        {"a\rb\r", {"a\rb"}},                        // CR alone does not end a line
        {"abc \t\x01\x1f\r\n", {"abc "}},            // trailing controls go, the blank stays
        {"  x  \n", {"  x  "}},                      // blanks are kept at both ends
        {"\r\n\n\r\n\t\n", {}},                      // empty once stripped: skipped
        {"x\x01y\n", {"x\x01y"}},                    // inner control characters stay
        {"caf\xc3\xa9\n\xc3\xa9\xc3\xa9\n", {"caf\xc3\xa9", "\xc3\xa9\xc3\xa9"}}, // bytes >= 128 are no controls
        {"ab\0cd\nef\n"s, {"ab", "ef"}},             // NUL ends the line's text
        {"\0xyz\nq"s, {"q"}},
        {"", {}},
    };
    // PrintToString escapes control characters, so a failing input can be read in the log. Inputs
    // with an inner NUL carry the s suffix above, because a plain literal would end at the NUL
    // when turned into a string.
    for (const auto& [in, expected] : cases)
        EXPECT_EQ(AllLines(in), expected) << testing::PrintToString(in);
}

// A line longer than pieceMax comes back as several pieces, not cut off or refused. 100000
// characters make 787 full pieces of 127 (99949 characters) and one of 51, hence 788.
TEST(LineReader, LongLinesComeInPieces)
{
    const std::string a300(300, 'a');
    // 300 characters split as 127 + 127 + 46. The newline goes with the last piece and is stripped
    // there, so no empty piece comes before "z".
    EXPECT_EQ(AllLines(a300 + "\nz\n"), (Lines{std::string(127, 'a'), std::string(127, 'a'), std::string(46, 'a'), "z"}));
    // Exactly 127 characters: the newline is left over as an empty piece, skipped.
    EXPECT_EQ(AllLines(std::string(127, 'b') + "\r\nz"), (Lines{std::string(127, 'b'), "z"}));
    // A piece ending inside CR LF: the CR is stripped from the first piece.
    EXPECT_EQ(AllLines(std::string(126, 'c') + "\r\nz"), (Lines{std::string(126, 'c'), "z"}));
    // Piece length for DXF.
    EXPECT_EQ(AllLines(std::string(300, 'd'), 255), (Lines{std::string(255, 'd'), std::string(45, 'd')}));
    // Large inputs end.
    EXPECT_EQ(AllLines(std::string(100000, 'e')).size(), 788u);
}

// The pieces fgets(buf, 128) gives on the same bytes, stripped and filtered
// as the readers do.
TEST(LineReader, MatchesFgetsWithA128ByteBuffer)
{
    TempDir dir;
    const std::string path = dir.File("lines");
    // The fixed seed makes the run repeatable, so a failure can be reproduced.
    std::mt19937 rng(99);
    for (int it = 0; it < 300; ++it) {
        std::string data;
        for (int n = static_cast<int>(rng() % 600); n > 0; --n) {
            const unsigned r = rng() % 100;
            // Out of 100, about 2 are newlines, 1 a CR, 1 a NUL, 1 a control character and 3
            // blanks; the rest is 'a'. Lines average around 50 characters, and some run past one
            // piece.
            data += r < 2 ? '\n' : r < 3 ? '\r' : r < 4 ? '\0' : r < 5 ? '\x01' : r < 8 ? ' ' : 'a';
        }
        // The first line gets 120 to 135 characters, so the 127 limit falls before, on or after
        // its line end, CR LF included. This replaces the random data of the even rounds.
        if (it % 2 == 0) // lines right around the piece length
            data = std::string(120 + rng() % 16, 'b') + (rng() % 2 ? "\r\n" : "\n") + std::string(rng() % 300, 'c');
        test::WriteFile(path, data);
        // Binary mode keeps CR LF untranslated, so fgets sees the same bytes as the LineReader.
        std::FILE* f = std::fopen(path.c_str(), "rb");
        ASSERT_NE(f, nullptr);
        Lines expected;
        char buf[128];
        while (std::fgets(buf, sizeof buf, f)) {
            // strlen stops at the first NUL, which is why the reader has to drop what follows a
            // NUL within a piece.
            std::size_t n = std::strlen(buf);
            // The cast matters where char is signed: without it, bytes from 128 up would be
            // negative and be stripped as controls.
            while (n > 0 && static_cast<unsigned char>(buf[n - 1]) < 32)
                --n;
            if (n > 0)
                expected.emplace_back(buf, n);
        }
        std::fclose(f);
        ASSERT_EQ(AllLines(data), expected) << testing::PrintToString(data);
    }
}

// Empty lines stay, the CR before a newline still goes, and a line of blanks is kept as it is.
// Five newlines give five lines: the final one does not open a sixth.
TEST(LineReader, RawKeepsEmptyLines)
{
    EXPECT_EQ(AllRaw("a\n\nb\r\n\r\n  \n"), (Lines{"a", "", "b", "", "  "}));
}

// The result counts the conversions stored, as sscanf's does. The targets are passed by address in
// the order of the format, and their types must fit its conversions.
TEST(ScanFormat, CountsAndValues)
{
    std::string word;
    std::int32_t a = 0, b = 0, c = 0;
    EXPECT_EQ(ScanFormat("OffsetZero 10 240 200", "%s %d %d %d", {&word, &a, &b, &c}), 4);
    EXPECT_EQ(word, "OffsetZero");
    EXPECT_EQ(a, 10);
    EXPECT_EQ(b, 240);
    EXPECT_EQ(c, 200);
    // The word, -10 and +7 are stored, then "junk" cannot begin the last %d: 3. Callers can tell
    // from the count which values were filled in.
    EXPECT_EQ(ScanFormat("OffsetImage -10 +7 junk", "%s %d %d %d", {&word, &a, &b, &c}), 3);
    EXPECT_EQ(a, -10);
    EXPECT_EQ(b, 7);
    EXPECT_EQ(ScanFormat("ECRAN", "%s %d %d", {&word, &a, &b}), 1);
    EXPECT_EQ(ScanFormat("ECRAN x", "%s %d %d", {&word, &a, &b}), 1);
    // -1 is sscanf's EOF: the input ended before the first conversion. An input with text that
    // does not match gives 0 instead, as "x" does below.
    EXPECT_EQ(ScanFormat("", "%s %d %d", {&word, &a, &b}), -1);
    EXPECT_EQ(ScanFormat("   \t", "%s %d %d", {&word, &a, &b}), -1);
    EXPECT_EQ(ScanFormat("x", "%d", {&a}), 0);
    EXPECT_EQ(ScanFormat("12abc", "%d", {&a}), 1);
    EXPECT_EQ(a, 12);
    // The blank in the format also matches no blank at all, so the comma is met by the second %d,
    // which fails on it.
    EXPECT_EQ(ScanFormat("1,2", "%d %d", {&a, &b}), 1);
    EXPECT_EQ(ScanFormat("-", "%d", {&a}), 0);

    // Values outside 32 bits are clamped to the nearest limit and still count as read. The next
    // pair shows that the limits themselves come through unchanged.
    EXPECT_EQ(ScanFormat("99999999999 -99999999999", "%d %d", {&a, &b}), 2);
    EXPECT_EQ(a, Int32Max);
    EXPECT_EQ(b, Int32Min);
    EXPECT_EQ(ScanFormat("2147483647 -2147483648", "%d %d", {&a, &b}), 2);
    EXPECT_EQ(a, Int32Max);
    EXPECT_EQ(b, Int32Min);
}

TEST(ScanFormat, FloatsAndCharacters)
{
    float x = 0, y = 0, z = 0;
    char ch = 0;
    EXPECT_EQ(ScanFormat("   0.5   -0.1 and more", "%f %f", {&x, &y}), 2);
    EXPECT_EQ(x, 0.5f);
    EXPECT_EQ(y, -0.1f);
    EXPECT_EQ(ScanFormat("0.5\t\t1e2", "%f %f", {&x, &y}), 2);
    EXPECT_EQ(y, 100.0f);
    // A comma is no decimal point: the first %f reads 0 and the second fails at ",5", so the count
    // is 1 whatever the user's locale.
    EXPECT_EQ(ScanFormat("0,5 0,1", "%f %f", {&x, &y}), 1);
    EXPECT_EQ(ScanFormat("NACA 0012", "%f %f", {&x, &y}), 0);
    EXPECT_EQ(ScanFormat("", "%f %f", {&x, &y}), -1);
    // Hexadecimal floats and infinities are accepted too: 0x1p3 is 1 times 2 to the power 3, that
    // is 8.
    EXPECT_EQ(ScanFormat("0x1p3 inf", "%f %f", {&x, &y}), 2);
    EXPECT_EQ(x, 8.0f);
    EXPECT_TRUE(std::isinf(y) && y > 0);
    EXPECT_EQ(ScanFormat("-INFINITY nan", "%f %f", {&x, &y}), 2);
    EXPECT_TRUE(std::isinf(x) && x < 0);
    EXPECT_TRUE(std::isnan(y));
    // 1e39 is above the largest float, about 3.4e38. It becomes an infinity and still counts as a
    // conversion.
    EXPECT_EQ(ScanFormat("1e39 -1e39", "%f %f", {&x, &y}), 2);
    EXPECT_TRUE(std::isinf(x) && std::isinf(y));

    // %1c skips no blanks itself; the blank before it in the format does. That blank also matches
    // nothing, so "1.5*2.5" reads the same way.
    EXPECT_EQ(ScanFormat("1.5 * 2.5", "%f %1c %f", {&x, &ch, &z}), 3);
    EXPECT_EQ(x, 1.5f);
    EXPECT_EQ(ch, '*');
    EXPECT_EQ(z, 2.5f);
    EXPECT_EQ(ScanFormat("1.5*2.5", "%f %1c %f", {&x, &ch, &z}), 3);
    EXPECT_EQ(ch, '*');
    // The input ends after one conversion, so the count is 1; -1 is kept for input that ends
    // before the first.
    EXPECT_EQ(ScanFormat("1.5", "%f %1c %f", {&x, &ch, &z}), 1);
    EXPECT_EQ(ScanFormat("ab", "%c", {&ch}), 1);
    EXPECT_EQ(ch, 'a');
    EXPECT_EQ(ScanFormat(" ab", "%c", {&ch}), 1);
    EXPECT_EQ(ch, ' ') << "%c does not skip blanks";

    std::int32_t n = 0;
    // Literal characters must match but add nothing to the count. A literal that differs, as the y
    // below, stops the scan with 0.
    EXPECT_EQ(ScanFormat("x=12;", "x=%d;", {&n}), 1);
    EXPECT_EQ(n, 12);
    EXPECT_EQ(ScanFormat("y=12", "x=%d", {&n}), 0);
}

// A random string built from pieces that make numbers and near-numbers.
std::string RandomNumberText(std::mt19937& rng)
{
    static const std::vector<std::string> pieces = {
        " ", "\t", "\n", "\v", "\f", "\r", "+", "-", "0", "1", "7", "9", "12345", "000", ".", "e", "E", "e-", "e+",
        "x", "0x", "0X", "a", "F", "p", "p-", "inf", "INF", "inity", "nan", "NaN", "(", ")", "(12)", ",", "e3", "E-7"};
    // Both ends of the distribution are inclusive, hence size() - 1. The pieces are joined without
    // separators, so "0x", "1", "p-" and "7" can form 0x1p-7, and "inf" with "inity" the long
    // spelling.
    std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
    std::uniform_int_distribution<int> len(1, 6);
    std::string s;
    for (int n = len(rng); n > 0; --n)
        s += pieces[pick(rng)];
    return s;
}

// The differential tests take glibc's strtof and sscanf as the reference; the
// Windows C runtime reads some corners ("nan(...)", "0xp") otherwise, and
// ours must read them the same everywhere.
#ifdef _WIN32
#define SKIP_WITHOUT_GLIBC_REFERENCE() GTEST_SKIP() << "the reference is glibc's C library"
#else
// An empty statement, so the macro is used the same way on both platforms. The Windows form
// returns from the function it stands in, so it belongs directly in the test body.
#define SKIP_WITHOUT_GLIBC_REFERENCE() static_cast<void>(0)
#endif

TEST(ParseFloat, MatchesStrtofInTheCLocale)
{
    SKIP_WITHOUT_GLIBC_REFERENCE();
    // strtof takes its decimal point from the current locale; with "C" it is the dot that
    // ParseFloat expects.
    std::setlocale(LC_ALL, "C");
    std::mt19937 rng(12345);
    int checked = 0;
    for (int i = 0; i < 50000; ++i) {
        const std::string s = RandomNumberText(rng);
        char* end = nullptr;
        // strtof sets errno on a range error but does not clear it on success, so an earlier
        // ERANGE would otherwise be taken for this one.
        errno = 0;
        const float expected = std::strtof(s.c_str(), &end);
        // ERANGE covers both ends of the range. An overflow returns an infinity, which is not
        // below 1, so overflows are still compared.
        if (errno == ERANGE && std::fabs(expected) < 1.0f)
            continue; // underflow: left to the implementation
        float value = -12345.0f;
        const std::size_t used = ParseFloat(s, value);
        // The length used must agree as well, leading blanks included; 0 means no number was
        // found, since strtof then leaves end at the start.
        ASSERT_EQ(used, static_cast<std::size_t>(end - s.c_str())) << testing::PrintToString(s);
        if (used == 0)
            continue;
        // NaN is not equal to itself, so it needs a check of its own.
        if (std::isnan(expected))
            EXPECT_TRUE(std::isnan(value)) << testing::PrintToString(s);
        else
            EXPECT_EQ(value, expected) << testing::PrintToString(s);
        ++checked;
    }
    // Guards against a test that passes because hardly any of the random texts held a number.
    EXPECT_GT(checked, 10000);

    // Ordinary decimals: correctly rounded like strtof.
    std::uniform_real_distribution<double> real(-3.0, 3.0);
    std::uniform_int_distribution<int> exp10(-30, 30);
    char buf[64];
    for (int i = 0; i < 20000; ++i) {
        // Between 1 and 17 significant digits, and magnitudes up to about 3e30, well inside
        // float's range. The longer ones hold more digits than a float can, so they test the
        // rounding.
        std::snprintf(buf, sizeof buf, "%.*ge%d", 1 + i % 17, real(rng), exp10(rng));
        float value = 0;
        ASSERT_EQ(ParseFloat(buf, value), std::strlen(buf)) << buf;
        ASSERT_EQ(value, std::strtof(buf, nullptr)) << buf;
    }
}

// Any NaN matches any other. For the rest the sign bit is compared too, because 0.0 == -0.0 is
// true and would hide a lost minus sign.
bool SameFloat(float a, float b)
{
    return std::isnan(a) ? std::isnan(b) : a == b && std::signbit(a) == std::signbit(b);
}

// Literals beyond even double's range: whether they under- or overflow
// depends on where their first digit stands, not only on their exponent.
TEST(ParseFloat, LiteralsBeyondDoubleAsStrtof)
{
    std::setlocale(LC_ALL, "C");
    // 400 places lie outside double's decimal range, roughly 1e-324 to 1e308. "0.", the zeros,
    // then "1e400" is 10^-401 times 10^400, so 0.1. "1", the zeros, then "e-300" is 10^100, still
    // too large for a float, while "e-500" gives 10^-100, which rounds to zero.
    const std::string zeros(400, '0');
    const struct {
        std::string text;
        float expected;
    } cases[] = {
        {"0." + zeros + "1", 0.0f},
        {"-0." + zeros + "1", -0.0f},
        {"0." + zeros + "1e400", 0.1f},
        {"0." + zeros + "1e-5", 0.0f},
        {"0." + zeros + "1e+99999999999999999999", HUGE_VALF},
        {"1" + zeros, HUGE_VALF},
        {"-1" + zeros + ".5", -HUGE_VALF},
        {"1" + zeros + "e-500", 0.0f},
        {"1" + zeros + "e-300", HUGE_VALF},
        {"1e-99999", 0.0f},
        {"1e99999", HUGE_VALF},
        {"000." + zeros + "7x", 0.0f},
        {"0x0." + zeros + "1p0", 0.0f},
        {"0x1" + zeros + "p0", HUGE_VALF},
        {"0x1" + zeros + "p-9000", 0.0f},
    };
    for (const auto& c : cases) {
        // The trace shows the first 12 characters and the length, as 400 zeros would swamp the
        // log.
        SCOPED_TRACE(c.text.substr(0, 12) + "... (" + std::to_string(c.text.size()) + " chars)");
        char* end = nullptr;
        const float libc = std::strtof(c.text.c_str(), &end);
        float value = 12345.0f;
        EXPECT_EQ(ParseFloat(c.text, value), static_cast<std::size_t>(end - c.text.c_str()));
        EXPECT_TRUE(SameFloat(value, libc)) << value << " vs strtof " << libc;
        EXPECT_TRUE(SameFloat(value, c.expected)) << value;
    }
}


// Every format the readers use, against the C library's sscanf on lines of
// numbers, near-numbers and separators. %d is compared only where no digit
// run is long enough to overflow: there sscanf is undefined and we saturate.
TEST(ScanFormat, MatchesSscanfInTheCLocale)
{
    SKIP_WITHOUT_GLIBC_REFERENCE();
    std::setlocale(LC_ALL, "C");
    static const std::vector<std::string> pieces = {
        " ", "\t", "\v", "\f", "\r", "+", "-", "0", "1", "7", "12345", ".", "e", "E", "e-", "e+", "x", "0x", "0X",
        "a", "F", "p", "p-", "inf", "INF", "inity", "nan", "NaN", "(12)", ",", "E-7", "*", ";", "ECRAN", "2147483648",
        "-2147483649", "1.5", "\xc3\xa9"};
    std::mt19937 rng(2024);
    std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
    // A length of 0 gives an empty line, which exercises the -1 result.
    std::uniform_int_distribution<int> len(0, 8);
    for (int i = 0; i < 100000; ++i) {
        std::string s;
        for (int n = len(rng); n > 0; --n)
            s += pieces[pick(rng)];
        const char* c = s.c_str();
        const auto where = testing::PrintToString(s);

        float f[3] = {-7, -7, -7}, g[3] = {-7, -7, -7};
        char ch = '?', gch = '?';
        // Compares the slots whose conversion took place. A slot's index is its position in the
        // format, so for "%f %1c %f" the floats sit in 0 and 2 and the character accounts for
        // position 1.
        auto sameFloats = [&](int n, std::initializer_list<int> slots) {
            for (int k : slots)
                if (k < n && !SameFloat(f[k], g[k]))
                    return false;
            return true;
        };
        int n = std::sscanf(c, "%f %f", &g[0], &g[1]);
        ASSERT_EQ(ScanFormat(s, "%f %f", {&f[0], &f[1]}), n) << where;
        ASSERT_TRUE(sameFloats(n, {0, 1})) << where;
        n = std::sscanf(c, "%f %f %f", &g[0], &g[1], &g[2]);
        ASSERT_EQ(ScanFormat(s, "%f %f %f", {&f[0], &f[1], &f[2]}), n) << where;
        ASSERT_TRUE(sameFloats(n, {0, 1, 2})) << where;
        n = std::sscanf(c, "%f %f %1c", &g[0], &g[1], &gch);
        ASSERT_EQ(ScanFormat(s, "%f %f %1c", {&f[0], &f[1], &ch}), n) << where;
        // The character is the third conversion here and the second in the next format, hence n <
        // 3 and then n < 2: below that neither side has stored one.
        ASSERT_TRUE(sameFloats(n, {0, 1}) && (n < 3 || ch == gch)) << where;
        n = std::sscanf(c, "%f %1c %f", &g[0], &gch, &g[2]);
        ASSERT_EQ(ScanFormat(s, "%f %1c %f", {&f[0], &ch, &f[2]}), n) << where;
        ASSERT_TRUE(sameFloats(n, {0, 2}) && (n < 2 || ch == gch)) << where;

        // Looks for a run of more than 9 digits. Nine digits reach 999999999 at most, below the
        // 32-bit limit of 2147483647; ten may exceed it, so such lines have their counts compared
        // but not their integers.
        bool mayOverflow = false;
        for (int run = 0; char d : s)
            mayOverflow |= (run = d >= '0' && d <= '9' ? run + 1 : 0) > 9;
        std::string word;
        // Room enough for the longest line: 8 pieces of at most 11 characters make 88.
        char cword[512];
        std::int32_t v[3] = {-7, -7, -7};
        int w[3] = {-7, -7, -7};
        n = std::sscanf(c, "%s %d %d %d", cword, &w[0], &w[1], &w[2]);
        ASSERT_EQ(ScanFormat(s, "%s %d %d %d", {&word, &v[0], &v[1], &v[2]}), n) << where;
        if (n >= 1) {
            ASSERT_EQ(word, cword) << where;
        }
        // The word takes the first place in the count, so integer k was stored when k + 1 < n:
        // with n = 3, v[0] and v[1].
        for (int k = 0; k + 1 < n && !mayOverflow; ++k)
            ASSERT_EQ(v[k], w[k]) << where;
        n = std::sscanf(c, "%s %d %d", cword, &w[0], &w[1]);
        ASSERT_EQ(ScanFormat(s, "%s %d %d", {&word, &v[0], &v[1]}), n) << where;
        for (int k = 0; k + 1 < n && !mayOverflow; ++k)
            ASSERT_EQ(v[k], w[k]) << where;
    }
}

TEST(ScanFormat, FloatItemIsTakenAsScanfTakesIt)
{
    // An exponent mark without digits is part of the item, so the next
    // conversion starts after it; a bare "0x" or a broken "infinity" fails.
    float x = 0, y = 0;
    char ch = 0;
    // scanf takes "1e" as one item, so the second %f starts at the blank. strtof would stop after
    // the "1" and leave the "e" behind.
    EXPECT_EQ(ScanFormat("1e 5", "%f %f", {&x, &y}), 2);
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(y, 5.0f);
    EXPECT_EQ(ScanFormat("2E+;", "%f %1c", {&x, &ch}), 2);
    EXPECT_EQ(ch, ';');
    EXPECT_EQ(ScanFormat("0x 5", "%f %f", {&x, &y}), 0);
    EXPECT_EQ(ScanFormat("infin 5", "%f %f", {&x, &y}), 0);
    // Here scanf takes "nan" alone and the second %f fails at "(1)", whereas glibc's strtof reads
    // the parentheses as part of the number.
    EXPECT_EQ(ScanFormat("nan(1) 5", "%f %f", {&x, &y}), 1);
}

TEST(ParseInt, MatchesStrtollClampedToInt32)
{
    std::mt19937 rng(777);
    const std::string chars = "  +-0123456789x";
    std::uniform_int_distribution<std::size_t> pick(0, chars.size() - 1);
    std::uniform_int_distribution<int> len(0, 25);
    for (int i = 0; i < 20000; ++i) {
        std::string s;
        for (int n = len(rng); n > 0; --n)
            s += chars[pick(rng)];
        char* end = nullptr;
        // Up to 25 digits can exceed even long long. strtoll then returns its limit of the same
        // sign, which SaturateToInt32 brings to the matching 32-bit limit. Base 10 makes "0x1"
        // read as 0 with one character used.
        const long long wide = std::strtoll(s.c_str(), &end, 10);
        std::int32_t value = 99;
        const std::size_t used = ParseInt(s, value);
        ASSERT_EQ(used, static_cast<std::size_t>(end - s.c_str())) << testing::PrintToString(s);
        if (used > 0) {
            ASSERT_EQ(value, SaturateToInt32(wide)) << testing::PrintToString(s);
        }
    }
}

// The reference for FormatFixed. The longest value tested, 1e300 with 9 decimals, needs 311
// characters, so 512 is enough.
std::string Printf(double v, int width, int precision)
{
    char buf[512];
    std::snprintf(buf, sizeof buf, "%*.*f", width, precision, v);
    return buf;
}

TEST(FormatFixed, MatchesPrintfInTheCLocale)
{
    std::setlocale(LC_ALL, "C");
    // Exact ties go to the even digit: 2.5 with no decimals gives 2, and 0.125 with two gives
    // 0.12. A negative value that rounds to zero keeps its sign, so -1e-7 with five decimals gives
    // -0.00000.
    const std::vector<double> special = {0.0, -0.0, 0.5, 1.5, 2.5, -2.5, 0.125, 0.375, -0.125, 1e-7, -1e-7,
                                         0.000005, 0.000015, -0.075, 0.1, 1.0 / 3.0, 999999.999995, 1e20, -1e20,
                                         1e300, 4294967295.5, 123456789.123456789, INFINITY, -INFINITY, NAN,
                                         static_cast<double>(-0.07500000298f), static_cast<double>(0.1f)};
    for (double v : special)
        for (int precision : {0, 1, 2, 5, 6, 9})
            for (int width : {0, 7, 12})
                EXPECT_EQ(FormatFixed(v, width, precision), Printf(v, width, precision))
                    << v << " %" << width << "." << precision << "f";

    std::mt19937 rng(4242);
    std::uniform_real_distribution<double> mant(-10.0, 10.0);
    std::uniform_int_distribution<int> exp10(-9, 12);
    std::uniform_real_distribution<float> chord(-2.0f, 2.0f);
    std::uniform_int_distribution<int> width(0, 12);
    std::uniform_int_distribution<int> precision(0, 9);
    for (int i = 0; i < 100000; ++i) {
        const double v = mant(rng) * std::pow(10.0, exp10(rng));
        const int w = width(rng);
        const int p = precision(rng);
        ASSERT_EQ(FormatFixed(v, w, p), Printf(v, w, p)) << std::hexfloat << v << " %" << w << "." << p << "f";
        const double f = chord(rng); // the coordinate file's values
        ASSERT_EQ(FormatFixed(f, 7, 5), Printf(f, 7, 5)) << std::hexfloat << f;
    }
    // Halves of the last digit, where the binary value decides.
    for (int k = -2000; k <= 2000; ++k) {
        // Most of these halves have no exact binary form, so the stored double lies slightly above
        // or below the tie, and that decides the last digit.
        const double v = (k + 0.5) / 100000.0;
        ASSERT_EQ(FormatFixed(v, 7, 5), Printf(v, 7, 5)) << std::hexfloat << v;
        // These halves are exact in binary, so they are true ties: 2.5 gives 2 and 3.5 gives 4.
        const double h = k + 0.5;
        ASSERT_EQ(FormatFixed(h, 0, 0), Printf(h, 0, 0)) << h;
    }
}

TEST(FormatFixed, AppendsAndFormatsIntegers)
{
    std::string s = "x=";
    // The text already in the string stays. -0.07500 takes 8 characters, more than the width of 7:
    // the width pads but does not cut.
    AppendFixed(s, -0.075, 7, 5);
    EXPECT_EQ(s, "x=-0.07500");
    s.clear();
    // The smallest 64-bit integer has no positive counterpart of the same type, so a formatter
    // that simply negates its input would overflow on it.
    for (std::int64_t v : {std::int64_t{0}, std::int64_t{-1}, std::int64_t{Int32Min}, std::int64_t{4294967295},
                           std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()}) {
        std::string out = "[";
        AppendInt(out, v);
        EXPECT_EQ(out, "[" + std::to_string(v));
    }
}

// The extension is what follows the last dot of the file's own name; a name
// without one gets one appended, so two names never give the same file.
TEST(ForceExtension, ReplacesTheLastExtensionOrAppendsOne)
{
    // A dot in a folder name does not count, with either slash as separator, nor does the leading
    // dot of ".hidden". A final dot is an empty extension and is replaced, so "wing." gives one
    // dot, not two.
    const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
        {"wing.bmp", "TVL", "wing.TVL"},
        {"wing.Dat", "TVL", "wing.TVL"},
        {"wing.TVL", "TVL", "wing.TVL"},
        {"wing.jpeg", "TVL", "wing.TVL"},
        {"rib1", "TVL", "rib1.TVL"},
        {"rib2", "TVL", "rib2.TVL"},
        {"n2412", "WNG", "n2412.WNG"},
        {"wing.mirrored.dat", "DAT", "wing.mirrored.DAT"},
        {"wing.", "DAT", "wing.DAT"},
        {"/a.b/wi", "DAT", "/a.b/wi.DAT"},
        {"C:\\my.profiles\\rib", "DAT", "C:\\my.profiles\\rib.DAT"},
        {"dir/.hidden", "TVL", "dir/.hidden.TVL"},
        {"ab", "TVL", "ab.TVL"},
        {"", "WNG", ".WNG"},
    };
    for (auto [name, ext, expected] : cases) {
        // ForceExtension changes the string in place, so a copy is passed and the original is kept
        // for the failure message.
        std::string n = name;
        ForceExtension(n, ext);
        EXPECT_EQ(n, expected) << name;
    }
}

TEST(ResolveReadPath, FindsACaseVariantInTheSameFolder)
{
    TempDir dir;
    test::WriteFile(dir.File("wing.tvl"), "x");
    test::WriteFile(dir.File("Exact.DAT"), "y");
    fs::create_directory(dir.Path() / "Sub");
    test::WriteFile((dir.Path() / "Sub" / "p.koo").string(), "z");
    EXPECT_EQ(ResolveReadPath(dir.File("Exact.DAT")), dir.File("Exact.DAT"));
    // Whatever the file system, the file is found...
    EXPECT_EQ(ReadWholeFile(ResolveReadPath(dir.File("WING.TVL"))), "x");
    EXPECT_EQ(ReadWholeFile(ResolveReadPath((dir.Path() / "Sub" / "p.KOO").string())), "z");
    // Asks the file system itself: the file was created as wing.tvl, so finding WING.tvl means
    // that case is ignored here.
    if (fs::exists(dir.Path() / "WING.tvl"))
        return; // ...and one that ignores case finds it by the name given, as Windows does
    // ...and on one that does not, by its real name.
    EXPECT_EQ(ResolveReadPath(dir.File("wing.TVL")), dir.File("wing.tvl"));
    EXPECT_EQ(ResolveReadPath(dir.File("WING.TVL")), dir.File("wing.tvl"));
    EXPECT_EQ(ResolveReadPath(dir.File("wing.DAT")), dir.File("wing.DAT")) << "no match: unchanged";
    EXPECT_EQ(ResolveReadPath(dir.File("wingx.TVL")), dir.File("wingx.TVL"));
    EXPECT_EQ(ResolveReadPath((dir.Path() / "Sub" / "p.KOO").string()), (dir.Path() / "Sub" / "p.koo").string());
    // A folder that does not exist is no error: the path comes back unchanged, and the failure is
    // left to whoever opens it.
    EXPECT_EQ(ResolveReadPath((dir.Path() / "missing" / "p.KOO").string()),
              (dir.Path() / "missing" / "p.KOO").string());
    EXPECT_EQ(ResolveReadPath(""), "");
}

TEST(ReadWholeFile, BytesOrNothing)
{
    TempDir dir;
    // The s suffix keeps the inner NUL. With CR LF and 0xFF it shows that the bytes come back
    // untranslated and are not cut short.
    const std::string bytes = "a\0b\r\n\xff"s;
    test::WriteFile(dir.File("f"), bytes);
    EXPECT_EQ(ReadWholeFile(dir.File("f")), bytes);
    EXPECT_EQ(ReadWholeFile(dir.File("missing")), std::nullopt);
    // A folder gives nullopt like a missing file. An empty file, below, gives an empty string, so
    // callers can tell "nothing in it" from "could not be read".
    EXPECT_EQ(ReadWholeFile(dir.Path().string()), std::nullopt);
    test::WriteFile(dir.File("empty"), "");
    EXPECT_EQ(ReadWholeFile(dir.File("empty")), std::string());
}

} // namespace
} // namespace tv
