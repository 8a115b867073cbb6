// Writing and reading the WNG file.
#include "files/WngFile.h"

#include "files/PercentProfile.h"
#include "files/LinePieces.h"
#include "files/ScanFormat.h"
#include "files/NumberFormat.h"
#include "files/FileNames.h"
#include "files/SafeWriter.h"
#include "text/Messages.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace tv {
namespace {

constexpr std::string_view Boundary = "------=_NextPart_000_0087_01BF92A8.F1D51D60";

// One row per point in drawing order. A point goes into the second column
// when its x is below the previous point's; the first point is compared with
// its own x + 1, so it always does.
std::vector<WngRow> RowsInDrawingOrder(const Drawing& drawing)
{
    std::vector<WngRow> rows;
    rows.reserve(static_cast<std::size_t>(drawing.count));
    for (int i = 0; i < drawing.count; ++i) {
        const DrawingPoint& p = drawing[i];
        const std::int64_t before = i == 0 ? std::int64_t{p.x} + 1 : drawing[i - 1].x;
        WngRow row;
        row.x = static_cast<float>(p.x);
        (p.x < before ? row.second : row.third) = static_cast<float>(p.y);
        rows.push_back(row);
    }
    return rows;
}

// Selection sort by x, each row divided by k as it is put in place. A plain
// selection sort, not a stable one: the order it leaves among equal x decides
// which row's value wins when rows are merged.
void SortAndScale(std::vector<WngRow>& rows, float k)
{
    for (std::size_t i = 0; i < rows.size(); ++i) {
        std::size_t smallest = i;
        for (std::size_t j = i + 1; j < rows.size(); ++j) {
            if (rows[j].x < rows[smallest].x)
                smallest = j;
        }
        std::swap(rows[i], rows[smallest]);
        WngRow& row = rows[i];
        row.x /= k;
        if (row.second != WngNoValue)
            row.second /= k;
        if (row.third != WngNoValue)
            row.third /= k;
    }
}

void AppendValueOrStar(std::string& out, float value)
{
    if (value == WngNoValue)
        out += '*';
    else
        AppendFixed(out, value, 7, 2);
}

void AppendRow(std::string& out, const WngRow& row)
{
    AppendFixed(out, row.x, 7, 2);
    out += ", ";
    if (row.second == WngNoValue && row.third != WngNoValue) {
        out += "*, ";
        AppendFixed(out, row.third, 7, 2);
    } else {
        // Also a row without either value (a point whose y is the marker
        // itself): "*, *", which a reader takes as no point.
        AppendValueOrStar(out, row.second);
        out += ", ";
        AppendValueOrStar(out, row.third);
    }
    out += "\r\n";
}

} // namespace

std::string WngFileText(const Drawing& drawing, float k, std::string_view fileName)
{
    std::string out;
    out.reserve(200 + static_cast<std::size_t>(drawing.count) * 27);
    out += "Content-Type: application/octet-stream;\r\n    name=\"";
    out += fileName;
    out += "\"\r\ncontent-disposition: attachment;\r\n    filename=\"";
    out += fileName;
    out += "\"\r\ncontent-transfer-encoding: 7bit\r\n\r\n";
    AppendInt(out, drawing.count);
    out += "\r\n";

    std::vector<WngRow> rows = RowsInDrawingOrder(drawing);
    SortAndScale(rows, k);
    // A row whose next row has the same x hands its values to that row, which
    // is written in its place; the walk goes on after the row written.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i + 1 < rows.size() && rows[i + 1].x == rows[i].x) {
            WngRow& next = rows[i + 1];
            if (next.second == WngNoValue)
                next.second = rows[i].second;
            if (next.third == WngNoValue)
                next.third = rows[i].third;
            ++i;
        }
        AppendRow(out, rows[i]);
    }

    out += "100\r\n\r\n\r\n";
    out += Boundary;
    out += "\r\n";
    return out;
}

std::string WngExportName(const std::string& chosen)
{
    return WithExtension(chosen, "WNG");
}

bool ExportWngFile(const Drawing& drawing, const ViewTransform& view, const Messenger& messenger, std::string& name,
                   std::int16_t clientWidth)
{
    const float k = PercentScale(clientWidth, view);
    name = WngExportName(name);
    const std::string_view fileName = std::string_view(name).substr(FileNameStart(name));
    TextFileWriter file(name);
    if (!file.Create()) {
        ReportWriteFailure(messenger, WriteFailure::CannotCreate, name);
        return false;
    }
    if (!file.Write(WngFileText(drawing, k, fileName)) || !file.Commit()) {
        ReportWriteFailure(messenger, WriteFailure::CannotWrite, name);
        return false;
    }
    return true;
}

bool ParseWngText(std::string_view text, float k, Drawing& drawing, NormalisedProfile& profile)
{
    ClearDrawing(drawing);
    profile.count = 0;
    std::vector<PercentPoint> second;
    std::vector<PercentPoint> third;
    LineReader lines(text);
    std::string line;
    while (std::optional<std::string_view> piece = lines.Next()) {
        line.assign(*piece);
        std::replace(line.begin(), line.end(), ',', ' ');
        float x = 0.0f, a = 0.0f, b = 0.0f;
        char any = 0;
        bool takeSecond = false, takeThird = false;
        if (ScanFormat(line, "%f %f %f", {&x, &a, &b}) == 3)
            takeSecond = takeThird = true;
        else if (ScanFormat(line, "%f %f %1c", {&x, &a, &any}) == 3)
            takeSecond = true;
        else if (ScanFormat(line, "%f %1c %f", {&x, &any, &b}) == 3)
            takeThird = true;
        else
            continue;
        // The two columns are staged apart and counted together against
        // MaxPoints; a row is taken whole or not at all, so the limit never
        // splits one (a full row with one slot left is not taken).
        const std::size_t wanted = second.size() + third.size() + (takeSecond ? 1 : 0) + (takeThird ? 1 : 0);
        if (wanted > static_cast<std::size_t>(MaxPoints)) {
            for (const PercentPoint& p : second)
                AppendPercentPoint(drawing, profile, p);
            return false;
        }
        if (takeSecond)
            second.push_back(ToPercentPoint(x, a, k));
        if (takeThird)
            third.push_back(ToPercentPoint(x, b, k));
    }
    for (const PercentPoint& p : second)
        AppendPercentPoint(drawing, profile, p);
    // The third column runs back from the leading edge; its last point read is
    // left out.
    for (std::size_t i = third.size(); i-- > 1;)
        AppendPercentPoint(drawing, profile, third[i - 1]);
    return true;
}

bool ImportWngFile(Drawing& drawing, const ViewTransform& view, const Messenger& messenger, std::string& name,
                   std::int16_t clientWidth)
{
    return ImportPercentFile(drawing, view, messenger, name, clientWidth, "WNG", ParseWngText,
                             [](std::string& input) {
                                 ForceExtension(input, "DAT");
                                 return input;
                             },
                             WriteFailure::CannotCreate);
}

} // namespace tv
