// Fuzz target for the page search of a photo: the first two bytes give the
// picture's width and height (up to 256), the rest its grey pixels (the
// missing ones white). The search must not fault; a page found must
// straighten into a picture of the size it says.
#include "picture/PageStraighten.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    tv::GreyImage g;
    g.width = data[0] + 1;
    g.height = data[1] + 1;
    g.pixels.assign(static_cast<std::size_t>(g.width) * static_cast<std::size_t>(g.height), 255);
    std::memcpy(g.pixels.data(), data + 2, std::min(size - 2, g.pixels.size()));
    const std::optional<tv::PageQuad> quad = tv::FindPage(g);
    if (!quad)
        return 0;
    const std::optional<tv::StraightenedPage> page = tv::StraightenPage(g, *quad);
    if (page && page->grey.pixels.size() != static_cast<std::size_t>(page->grey.width) * static_cast<std::size_t>(page->grey.height))
        std::abort();
    return 0;
}
