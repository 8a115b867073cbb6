// Reading and writing the project file (.TVL).
#include "files/ProjectFile.h"

#include "core/Document.h"
#include "core/Numeric.h"
#include "files/LinePieces.h"
#include "files/ScanFormat.h"
#include "files/NumberFormat.h"
#include "files/FileNames.h"
#include "files/SafeWriter.h"
#include "text/Messages.h"

namespace tv {

std::string ProjectFileText(const Document& doc)
{
    return doc.drawing.count == 0 ? std::string() : ProjectStateText(doc);
}

// The order of the lines is free to ParseProjectFile except that the points must keep theirs: each
// ECRAN line is appended to the Drawing as it is met.
std::string ProjectStateText(const Document& doc)
{
    const Drawing& d = doc.drawing;
    // The extent is subtracted in 64 bits below: from -2000000000 to 2000000000 the chord is
    // 4000000000, which 32 bits cannot hold.
    const XExtent e = ScanXExtent(d);
    std::string out;
    // An estimate, not a limit: an ECRAN line has 9 fixed characters, which leaves 17 for its two
    // numbers; longer ones only make the string grow.
    out.reserve(32 + static_cast<std::size_t>(d.count) * 26);
    out += "OffsetZero ";
    AppendInt(out, doc.view.originX);
    out += ' ';
    AppendInt(out, doc.view.originY);
    out += ' ';
    // The chord is information only; it is kept to the "%d" range of its field.
    AppendInt(out, SaturateToInt32(std::int64_t{e.max} - e.min));
    out += "\r\nOffsetImage ";
    AppendInt(out, doc.imageOffset.x);
    out += ' ';
    AppendInt(out, doc.imageOffset.y);
    out += "\r\n";
    for (const DrawingPoint& p : d) {
        out += "ECRAN ";
        AppendInt(out, p.x);
        out += ' ';
        AppendInt(out, p.y);
        out += "\r\n";
    }
    return out;
}

void SaveProjectFile(const Document& doc, const Messenger& messenger, std::string& name)
{
    if (doc.drawing.count == 0)
        return;
    // After the check for an empty Drawing, so name stays as it was when nothing is written; it
    // keeps the new extension even when the write fails.
    ForceExtension(name, "TVL");
    TextFileWriter file(name);
    if (!file.Create()) {
        ReportWriteFailure(messenger, WriteFailure::CannotCreate, name);
        return;
    }
    if (!file.Write(ProjectFileText(doc)) || !file.Commit())
        ReportWriteFailure(messenger, WriteFailure::CannotWrite, name);
}

std::string ProjectSaveName(const std::string& chosen)
{
    return WithExtension(chosen, "TVL");
}

bool WriteProjectFile(const Document& doc, const Messenger& messenger, const std::string& path)
{
    TextFileWriter file(path);
    if (!file.Create()) {
        ReportWriteFailure(messenger, WriteFailure::CannotCreate, path);
        return false;
    }
    // A failed Write skips Commit, and the writer's destructor then removes the temporary file.
    if (!file.Write(ProjectStateText(doc)) || !file.Commit()) {
        ReportWriteFailure(messenger, WriteFailure::CannotWrite, path);
        return false;
    }
    return true;
}

void ParseProjectFile(Document& doc, const Messenger& messenger, std::string_view text)
{
    // Only the Drawing is reset: a file without OffsetZero or OffsetImage keeps the current origin
    // or offset.
    ClearDrawing(doc.drawing);
    LineReader lines(text);
    while (std::optional<std::string_view> line = lines.Next()) {
        std::string word;
        std::int32_t a = 0, b = 0, c = 0;
        // "OffsetZero 10 20 300" gives 4 and sets the origin to 10, 20; the chord in c is dropped.
        // Without its third number the line gives 3 below, matches neither word there and is
        // ignored.
        if (ScanFormat(*line, "%s %d %d %d", {&word, &a, &b, &c}) == 4 && word == "OffsetZero") {
            doc.view.originX = a;
            doc.view.originY = b;
            continue;
        }
        // Scans the line afresh, so "ECRAN 5 7 9" still gives the point 5, 7.
        if (ScanFormat(*line, "%s %d %d", {&word, &a, &b}) != 3)
            continue;
        if (word == "OffsetImage") {
            doc.imageOffset = {a, b};
        } else if (word == "ECRAN") {
            // The points read so far stay, the rest of the file is not read, and LoadProjectFile
            // still returns true.
            if (doc.drawing.count == MaxPoints) {
                ShowPointLimitMessage(messenger);
                return;
            }
            doc.drawing[doc.drawing.count++] = {a, b};
        }
    }
}

bool LoadProjectFile(Document& doc, const Messenger& messenger, std::string& name)
{
    const std::optional<std::string> text = ReadForcedFile(name, "TVL");
    if (!text)
        return false;
    // Copied before the parse, which clears the Drawing first and then changes doc line by line.
    const Drawing before = doc.drawing;
    const ViewTransform view = doc.view;
    const ImageOffset offset = doc.imageOffset;
    return ParseOrRestore(
        [&] {
            ParseProjectFile(doc, messenger, *text);
            return true;
        },
        [&] {
            doc.drawing = before;
            doc.view = view;
            doc.imageOffset = offset;
        });
}

} // namespace tv
