// Takes the numeric locale from the environment as torvelin-cli does at start
// and prints its name and decimal point, so a test can tell whether a child
// started with a given locale really runs under it.
#include <clocale>
#include <cstdio>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

int main()
{
#ifdef _WIN32
    _setmode(_fileno(stdout), _O_BINARY); // "\n" as on Linux
#endif
    const char* name = std::setlocale(LC_NUMERIC, "");
    std::printf("%s\n%s\n", name ? name : "(none)", std::localeconv()->decimal_point);
    return 0;
}
