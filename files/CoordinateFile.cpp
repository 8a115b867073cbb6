// Writing and reading the coordinate file (.DAT).
#include "files/CoordinateFile.h"

#include "core/Numeric.h"
#include "core/ViewTransform.h"
#include "files/NumberFormat.h"
#include "files/FileNames.h"
#include "files/ProfilePairs.h"
#include "files/SafeWriter.h"
#include "text/Messages.h"

#include <algorithm>

namespace tv {

// The subtraction is done in 64 bits, so a far-off origin cannot overflow it. A client width of
// 800 with originX 10 gives 791 pixels per chord.
std::int64_t ReadScale(std::int16_t clientWidth, const ViewTransform& view)
{
    return std::int64_t{clientWidth} - view.originX + 1;
}

// The fraction is dropped, not rounded: at scale 791, 0.5 gives 395.5 and so 395, and -0.5 gives
// -395.
std::int32_t ScaleToPixel(float v, double scale)
{
    return TruncToInt32(static_cast<double>(v) * scale);
}

void AppendDatLines(std::string& out, const NormalisedProfile& profile, int count)
{
    for (int i = 0; i < count; ++i) {
        const ProfilePair& p = profile.pairs[static_cast<std::size_t>(i)];
        AppendFixed(out, p.x, 7, 5);
        out += ' ';
        AppendFixed(out, p.y, 7, 5);
        out += "\r\n";
    }
}

bool WriteDatLines(TextFileWriter& file, const NormalisedProfile& profile, int count)
{
    // The lines are gathered in memory and go out in a single Write; committing the file is left
    // to the caller.
    std::string text;
    AppendDatLines(text, profile, count);
    return file.Write(text);
}

std::string DatExportName(const std::string& chosen)
{
    return WithExtension(chosen, "DAT");
}

void RotateToTrailingEdge(Drawing& drawing)
{
    if (drawing.count == 0)
        return;
    const XExtent e = ScanXExtent(drawing);
    int first = 0;
    // There is no bound on this loop: it relies on e.max being the x of one of the points. Among
    // equal maxima the first wins.
    while (drawing[first].x != e.max)
        ++first;
    // Only the used slots turn, and the cyclic order is kept: x values 0, 5, 9, 4 become 9, 4, 0,
    // 5.
    std::rotate(drawing.points.begin(), drawing.points.begin() + first, drawing.points.begin() + drawing.count);
}

NormalisedProfile NormaliseByChord(const Drawing& drawing)
{
    NormalisedProfile profile;
    const XExtent e = ScanXExtent(drawing);
    // The extent of two 32-bit values may not fit in 32 bits, hence the wider difference.
    const double chord = static_cast<double>(std::int64_t{e.max} - e.min);
    if (chord == 0.0)
        return profile;
    // y is scaled but not shifted. With x running from 100 to 300, the point (150, 20) becomes
    // (0.25, 0.1).
    for (int i = 0; i < drawing.count; ++i) {
        const DrawingPoint& p = drawing[i];
        profile.pairs[static_cast<std::size_t>(i)] = {
            static_cast<float>(static_cast<double>(std::int64_t{p.x} - e.min) / chord),
            static_cast<float>(p.y / chord)};
    }
    profile.count = drawing.count;
    return profile;
}

bool ExportDatFile(Drawing& drawing, const Messenger& messenger, std::string& name)
{
    if (drawing.count == 0)
        return true; // nothing to write, so nothing is left unsaved
    // The caller's buffer takes the .DAT name at once, and the TVL ending
    // only once the file exists.
    name = DatExportName(name);
    // name changes again below, so this copy keeps the .DAT path for the writer and the failure
    // messages.
    const std::string path = name;
    // This reorders the caller's Drawing, and it stays reordered even if the file cannot be
    // written.
    RotateToTrailingEdge(drawing);
    NormalisedProfile profile = NormaliseByChord(drawing);

    TextFileWriter file(path);
    if (!file.Create()) {
        ReportWriteFailure(messenger, WriteFailure::CannotCreate, path);
        return false;
    }
    ForceExtension(name, "TVL");

    // The count test keeps the index from reaching -1 for an empty profile. An outline already
    // closed gets no second copy; a full one uses the extra slot.
    if (profile.count > 0 && !(profile.pairs[static_cast<std::size_t>(profile.count - 1)] == profile.pairs[0]))
        profile.pairs[static_cast<std::size_t>(profile.count++)] = profile.pairs[0];
    if (!WriteDatLines(file, profile, profile.count) || !file.Commit()) {
        ReportWriteFailure(messenger, WriteFailure::CannotWrite, path);
        return false;
    }
    return true;
}

void ParseDatPoints(Drawing& drawing, const Messenger& messenger, std::string_view text, std::int64_t scale)
{
    ClearDrawing(drawing);
    const double s = static_cast<double>(scale);
    const ProfilePairs read = ParseProfilePairs(text);
    // No capacity check is made here, so the parser must return no more pairs than a Drawing
    // holds.
    for (const ProfilePair& p : read.pairs)
        drawing[drawing.count++] = {ScaleToPixel(p.x, s), ScaleToPixel(p.y, s)};
    // The points already stored are kept when the text held too many.
    if (read.tooMany)
        ShowPointLimitMessage(messenger);
}

bool ImportDatFile(Drawing& drawing, const ViewTransform& view, const Messenger& messenger, std::string& name,
                   std::int16_t clientWidth)
{
    const std::optional<std::string> text = ReadForcedFile(name, "DAT");
    if (!text)
        return false;
    // Parsing clears the Drawing first, so the old points are copied beforehand for the restoring
    // step.
    const Drawing before = drawing;
    return ParseOrRestore(
        [&] {
            ParseDatPoints(drawing, messenger, *text, ReadScale(clientWidth, view));
            return true;
        },
        [&] { drawing = before; });
}

} // namespace tv
