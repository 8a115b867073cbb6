// Fuzz target for the settings file reader: any bytes must parse without a
// fault, every value found must be found again, with the same bytes, in the
// text written from them, and writing what was read back must change nothing.
#include "files/IniFile.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::vector<tv::IniEntry> entries = tv::ParseIniText(bytes);
    const std::string written = tv::IniText(entries, "\r\n");
    const std::vector<tv::IniEntry> back = tv::ParseIniText(written);
    if (back.size() != entries.size())
        std::abort();
    for (const tv::IniEntry& e : entries) {
        if (tv::FindIniValue(back, e.section, e.key) != e.value)
            std::abort();
        if (e.key.empty() || e.value.find_first_of("\r\n") != std::string::npos)
            std::abort();
    }
    if (tv::IniText(back, "\r\n") != written)
        std::abort();
    return 0;
}
