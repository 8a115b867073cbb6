// Writing the rib as DXF or SVG.
#include "files/RibExport.h"

#include "files/FileNames.h"
#include "files/NumberFormat.h"
#include "files/SafeWriter.h"

#include <algorithm>
#include <cmath>

namespace tv {
namespace {

// Six decimals: a micrometre, far under any cutter's step.
void AppendMm(std::string& out, double mm)
{
    // 5e-7 is half a unit of the sixth decimal, so anything smaller would print as zero anyway and
    // only its sign is lost. Width 0 asks for no padding.
    AppendFixed(out, std::fabs(mm) < 5e-7 ? 0.0 : mm, 0, 6); // no "-0.000000"
}

void AppendPair(std::string& out, int code, std::string_view value)
{
    // Pads the group code to three columns: 0 becomes "  0", 10 becomes " 10", and 100 stays as it
    // is.
    out += code < 10 ? "  " : code < 100 ? " " : "";
    AppendInt(out, code);
    out += "\r\n";
    out += value;
    out += "\r\n";
}

void AppendNumber(std::string& out, int code, double mm)
{
    std::string value;
    AppendMm(value, mm);
    AppendPair(out, code, value);
}

// The pairs a rib is drawn from: the closing copy of the .DAT's first pair
// is left out, since the polyline and the path are closed by themselves.
int OpenCount(const NormalisedProfile& profile)
{
    const int n = profile.count;
    // With n > 1 a single pair is not compared with itself and dropped. Five pairs whose last
    // equals the first give 4.
    return n > 1 && profile.pairs[static_cast<std::size_t>(n - 1)] == profile.pairs[0] ? n - 1 : n;
}

} // namespace

std::string_view RibExtension(RibFormat format)
{
    return format == RibFormat::Dxf ? "DXF" : "SVG";
}

std::string RibDxfText(const NormalisedProfile& profile, double chordMm)
{
    std::string out;
    AppendPair(out, 0, "SECTION");
    AppendPair(out, 2, "HEADER");
    AppendPair(out, 9, "$ACADVER");
    AppendPair(out, 1, "AC1009");
    // Millimetres, for the programs that read the units (R12 itself has no
    // such variable; its readers pass over what they do not know).
    AppendPair(out, 9, "$INSUNITS");
    AppendPair(out, 70, "4");
    AppendPair(out, 0, "ENDSEC");
    AppendPair(out, 0, "SECTION");
    AppendPair(out, 2, "ENTITIES");
    AppendPair(out, 0, "POLYLINE");
    AppendPair(out, 8, "0");
    // Announces that VERTEX entities follow; the SEQEND after the loop ends them.
    AppendPair(out, 66, "1");
    // The polyline's own point stays at zero, since the outline's coordinates are carried by its
    // vertices.
    AppendNumber(out, 10, 0.0);
    AppendNumber(out, 20, 0.0);
    AppendNumber(out, 30, 0.0);
    AppendPair(out, 70, "1"); // closed
    const int n = OpenCount(profile);
    for (int i = 0; i < n; ++i) {
        const ProfilePair& p = profile.pairs[static_cast<std::size_t>(i)];
        AppendPair(out, 0, "VERTEX");
        AppendPair(out, 8, "0");
        // Chords become millimetres here: x = 0.25 on a chord of 200 is written as 50.000000.
        AppendNumber(out, 10, p.x * chordMm);
        AppendNumber(out, 20, p.y * chordMm);
        AppendNumber(out, 30, 0.0);
    }
    AppendPair(out, 0, "SEQEND");
    AppendPair(out, 8, "0");
    AppendPair(out, 0, "ENDSEC");
    AppendPair(out, 0, "EOF");
    return out;
}

std::string RibSvgText(const NormalisedProfile& profile, double chordMm)
{
    constexpr double margin = 2.0;
    const int n = OpenCount(profile);
    // Starting from zero keeps the origin inside the box, and a profile without points still gets
    // a picture of 4 by 4 mm, the margins alone.
    double minY = 0.0, maxY = 0.0, minX = 0.0, maxX = 0.0;
    for (int i = 0; i < n; ++i) {
        const ProfilePair& p = profile.pairs[static_cast<std::size_t>(i)];
        minX = std::min(minX, p.x * chordMm);
        maxX = std::max(maxX, p.x * chordMm);
        minY = std::min(minY, p.y * chordMm);
        maxY = std::max(maxY, p.y * chordMm);
    }
    // Since y is negated in the path, the highest point has the smallest picture y. With y from -4
    // to 16 mm, top is -18 and height 24, so the box ends at 6, the margin below the lowest point.
    const double left = minX - margin, top = -maxY - margin;
    const double width = maxX - minX + 2 * margin, height = maxY - minY + 2 * margin;
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"";
    AppendMm(out, width);
    out += "mm\" height=\"";
    AppendMm(out, height);
    out += "mm\" viewBox=\"";
    AppendMm(out, left);
    out += ' ';
    AppendMm(out, top);
    out += ' ';
    AppendMm(out, width);
    out += ' ';
    AppendMm(out, height);
    out += "\">\r\n<path fill=\"none\" stroke=\"#000000\" stroke-width=\"0.1\" stroke-linejoin=\"round\" d=\"";
    for (int i = 0; i < n; ++i) {
        const ProfilePair& p = profile.pairs[static_cast<std::size_t>(i)];
        out += i == 0 ? "M " : " L ";
        AppendMm(out, p.x * chordMm);
        out += ',';
        // Negating a y of 0 gives -0.0, which AppendMm writes without its sign.
        AppendMm(out, -p.y * chordMm);
    }
    out += " Z\"/>\r\n</svg>\r\n";
    return out;
}

bool ExportRibFile(const Drawing& drawing, const Messenger& messenger, std::string& name, RibFormat format,
                   double chordMm)
{
    // The rotation changes the Drawing it is given, so it works on a copy. It runs before the
    // normalising, so that the pairs come out starting at the trailing edge.
    Drawing rotated = drawing;
    RotateToTrailingEdge(rotated);
    const NormalisedProfile profile = NormaliseByChord(rotated);
    // Returning before the extension is forced leaves the caller's name as it was and touches no
    // file.
    if (profile.count < 2)
        return false;
    // Changes the caller's string, so the messages below and the caller both see the name really
    // written.
    ForceExtension(name, RibExtension(format));
    TextFileWriter file(name);
    if (!file.Create()) {
        ReportWriteFailure(messenger, WriteFailure::CannotCreate, name);
        return false;
    }
    const std::string text = format == RibFormat::Dxf ? RibDxfText(profile, chordMm) : RibSvgText(profile, chordMm);
    // A failed Write skips Commit; the writer's destructor then removes the temporary file, and an
    // earlier rib of that name stays.
    if (!file.Write(text) || !file.Commit()) {
        ReportWriteFailure(messenger, WriteFailure::CannotWrite, name);
        return false;
    }
    return true;
}

} // namespace tv
