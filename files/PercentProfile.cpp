// The scale, point conversion and coordinate-file writing shared by the
// percent-based imports.
#include "files/PercentProfile.h"

#include "files/CoordinateFile.h"
#include "files/FileNames.h"
#include "text/Messages.h"

namespace tv {

float PercentScale(std::int16_t clientWidth, const ViewTransform& view)
{
    return static_cast<float>(ReadScale(clientWidth, view)) / 100.0f;
}

PercentPoint ToPercentPoint(float x, float y, float k)
{
    // The pixel products are taken in double: with k = 7.91f, 100 * k is
    // 790.99998... and truncates to 790, where a float product would round to 791.
    return {{ScaleToPixel(x, k), ScaleToPixel(y, k)}, {x / 100.0f, y / 100.0f}};
}

void AppendPercentPoint(Drawing& drawing, NormalisedProfile& profile, const PercentPoint& point)
{
    profile.pairs[static_cast<std::size_t>(drawing.count)] = point.chord;
    drawing[drawing.count++] = point.pixel;
    profile.count = drawing.count;
}

bool WriteProfileAndCentre(Drawing& drawing, const NormalisedProfile& profile, const Messenger& messenger,
                           const std::string& datPath, WriteFailure createFailure)
{
    // An input that held no point must not replace a good file of that name
    // by an empty one.
    if (drawing.count == 0)
        return false;
    TextFileWriter file(datPath);
    if (!file.Create()) {
        ReportWriteFailure(messenger, createFailure, datPath);
        return false;
    }
    if (!WriteDatLines(file, profile, drawing.count) || !file.Commit()) {
        ReportWriteFailure(messenger, WriteFailure::CannotWrite, datPath);
        return false;
    }
    CentreDrawing(drawing);
    return true;
}

bool ImportPercentFile(Drawing& drawing, const ViewTransform& view, const Messenger& messenger, std::string& name,
                       std::int16_t clientWidth, std::string_view extension, PercentParser parse,
                       const std::function<std::string(std::string& name)>& datPath, WriteFailure createFailure)
{
    const float k = PercentScale(clientWidth, view);
    const std::optional<std::string> text = ReadForcedFile(name, extension);
    if (!text)
        return false;
    const Drawing before = drawing;
    return ParseOrRestore(
        [&] {
            NormalisedProfile profile;
            if (!parse(*text, k, drawing, profile)) {
                ShowPointLimitMessage(messenger);
                return true;
            }
            WriteProfileAndCentre(drawing, profile, messenger, datPath(name), createFailure);
            return true;
        },
        [&] { drawing = before; });
}

} // namespace tv
