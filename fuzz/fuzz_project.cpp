// Fuzz target for the project-file reader: any bytes must parse without a
// fault, and what was read must write and read back to the same state.
#include "core/Document.h"
#include "files/ProjectFile.h"
#include "text/Messages.h"
#include "text/SilentUi.h"
#include "text/UserInterface.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    tv::SilentUi ui;
    const int language = 1;
    const tv::Messenger messenger{ui, language};
    tv::Document doc;
    tv::ParseProjectFile(doc, messenger, std::string_view(reinterpret_cast<const char*>(data), size));
    if (doc.drawing.count < 0 || doc.drawing.count > tv::MaxPoints)
        std::abort();

    if (doc.drawing.count > 0) {
        tv::Document back;
        tv::ParseProjectFile(back, messenger, tv::ProjectFileText(doc));
        if (back.drawing.count != doc.drawing.count || back.view.originX != doc.view.originX ||
            back.view.originY != doc.view.originY || !(back.imageOffset == doc.imageOffset))
            std::abort();
        for (int i = 0; i < doc.drawing.count; ++i)
            if (!(back.drawing[i] == doc.drawing[i]))
                std::abort();
    }
    return 0;
}
