// The automatic outline recognition: collecting the ink of the displayed
// picture and chaining it by nearest neighbours.
#include "recognition/Recognition.h"

#include "core/ViewTransform.h"
#include "history/Snapshots.h"
#include "text/Messages.h"
#include "paint/FramePlan.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace tv {

namespace {

// Distances are compared as squared integers, and that gives the same chain
// as the square roots in double precision: only the candidates nearer than
// the gap limit can ever be chosen (when none is, the chain ends whichever is
// picked), and for sums of squares below 10000 the roots order and tie
// exactly as the sums do (sqrt is correctly rounded and monotonic, and the
// roots of different integers that small lie many units in the last place
// apart). d < 100.0 exactly when d^2 < 10000, as sqrt(9999) rounds below 100.
// Components are clamped before squaring: a far candidate stays far and no
// sum can overflow.
constexpr std::int64_t GapLimitSquared = 10000;
static_assert(ChainGapLimit == 100.0);
constexpr std::int64_t FarComponent = std::int64_t{1} << 30;

std::int64_t SquaredDistance(DrawingPoint p, DrawingPoint last)
{
    const std::int64_t dx = std::min(std::abs(std::int64_t{p.x} - last.x), FarComponent);
    const std::int64_t dy = std::min(std::abs(std::int64_t{p.y} - last.y), FarComponent);
    return dx * dx + dy * dy;
}

int FindStart(const InkCandidates& c, int n)
{
    int start = 0;
    for (int i = 1; i < n; ++i) {
        const DrawingPoint p = c.points[static_cast<std::size_t>(i)];
        const DrawingPoint s = c.points[static_cast<std::size_t>(start)];
        if (p.x > s.x || (p.x == s.x && p.y < s.y))
            start = i;
    }
    return start;
}

// The equal-distance rule looks at the last placed point, not at the
// provisional choice.
bool WinsTie(DrawingPoint p, DrawingPoint last)
{
    return p.y > last.y || p.x == last.x;
}

// Candidates bucketed in square cells. The tie rule needs the list order of
// the remaining candidates, which is their original order, so each candidate
// keeps its index and a cell's members may be kept in any order.
class CandidateGrid {
public:
    static constexpr std::int64_t MaxCells = std::int64_t{1} << 16;

    CandidateGrid(const InkCandidates& c, int n, std::int64_t minX, std::int64_t minY, std::int64_t spanX,
                  std::int64_t spanY)
        : m_c(c), m_minX(minX), m_minY(minY)
    {
        // About four candidates a cell for evenly spread ink; at least one
        // unit, and never so many cells that building them costs more than
        // the search saves.
        const double area = static_cast<double>(spanX + 1) * static_cast<double>(spanY + 1);
        m_size = std::max<std::int64_t>(1, static_cast<std::int64_t>(std::sqrt(area / (4.0 * n))));
        m_size = std::max(m_size, std::max(spanX, spanY) / MaxCells + 1);
        while ((spanX / m_size + 1) * (spanY / m_size + 1) > MaxCells)
            m_size *= 2;
        m_width = spanX / m_size + 1;
        m_height = spanY / m_size + 1;

        const auto cells = static_cast<std::size_t>(m_width * m_height);
        m_start.assign(cells + 1, 0);
        m_live.assign(cells, 0);
        m_cellOf.resize(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            const DrawingPoint p = c.points[static_cast<std::size_t>(i)];
            const std::size_t cell = CellIndex(CellX(p.x), CellY(p.y));
            m_cellOf[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(cell);
            ++m_live[cell];
        }
        for (std::size_t k = 0; k < cells; ++k)
            m_start[k + 1] = m_start[k] + m_live[k];
        m_members.resize(static_cast<std::size_t>(n));
        m_slot.resize(static_cast<std::size_t>(n));
        std::vector<std::uint32_t> fill(m_start.begin(), m_start.end() - 1);
        for (int i = 0; i < n; ++i) {
            const std::uint32_t at = fill[m_cellOf[static_cast<std::size_t>(i)]]++;
            m_members[at] = static_cast<std::uint32_t>(i);
            m_slot[static_cast<std::size_t>(i)] = at;
        }
    }

    void Remove(int index)
    {
        const auto i = static_cast<std::size_t>(index);
        const std::uint32_t cell = m_cellOf[i];
        const std::uint32_t lastSlot = m_start[cell] + --m_live[cell];
        const std::uint32_t moved = m_members[lastSlot];
        m_members[m_slot[i]] = moved;
        m_slot[moved] = m_slot[i];
    }

    // The candidate the chain takes after last, or -1 when none remains
    // nearer than the gap limit.
    int Next(DrawingPoint last) const
    {
        const std::int64_t lx = CellX(last.x);
        const std::int64_t ly = CellY(last.y);
        const std::int64_t maxRing = std::max({lx, m_width - 1 - lx, ly, m_height - 1 - ly});
        Best best;
        for (std::int64_t k = 0; k <= maxRing; ++k) {
            VisitRing(lx, ly, k, last, best);
            // Candidates in later rings are farther than k cells' width.
            const std::int64_t reach = std::min(k * m_size, FarComponent);
            const std::int64_t reachSquared = reach * reach;
            if (best.first >= 0 && best.d2 <= reachSquared)
                break;
            if (reachSquared >= GapLimitSquared)
                break;
        }
        if (best.first < 0 || best.d2 >= GapLimitSquared)
            return -1;
        return best.lastWinner >= 0 ? best.lastWinner : best.first;
    }

private:
    // Of the candidates at the smallest distance, the chain takes the last in
    // list order that wins the tie rule, or else the first.
    struct Best {
        std::int64_t d2 = 0;
        int first = -1;
        int lastWinner = -1;
    };

    std::int64_t CellX(std::int32_t x) const { return (x - m_minX) / m_size; }
    std::int64_t CellY(std::int32_t y) const { return (y - m_minY) / m_size; }
    std::size_t CellIndex(std::int64_t cx, std::int64_t cy) const
    {
        return static_cast<std::size_t>(cy * m_width + cx);
    }

    void VisitRing(std::int64_t lx, std::int64_t ly, std::int64_t k, DrawingPoint last, Best& best) const
    {
        const std::int64_t y0 = std::max<std::int64_t>(0, ly - k);
        const std::int64_t y1 = std::min(m_height - 1, ly + k);
        const std::int64_t x0 = std::max<std::int64_t>(0, lx - k);
        const std::int64_t x1 = std::min(m_width - 1, lx + k);
        for (std::int64_t cy = y0; cy <= y1; ++cy) {
            if (cy == ly - k || cy == ly + k) {
                for (std::int64_t cx = x0; cx <= x1; ++cx)
                    VisitCell(CellIndex(cx, cy), last, best);
            } else {
                if (lx - k >= 0)
                    VisitCell(CellIndex(lx - k, cy), last, best);
                if (k > 0 && lx + k < m_width)
                    VisitCell(CellIndex(lx + k, cy), last, best);
            }
        }
    }

    void VisitCell(std::size_t cell, DrawingPoint last, Best& best) const
    {
        const std::uint32_t* member = m_members.data() + m_start[cell];
        const std::uint32_t* end = member + m_live[cell];
        for (; member != end; ++member) {
            const int i = static_cast<int>(*member);
            const DrawingPoint p = m_c.points[static_cast<std::size_t>(i)];
            const std::int64_t d2 = SquaredDistance(p, last);
            if (best.first < 0 || d2 < best.d2) {
                best = {d2, i, WinsTie(p, last) ? i : -1};
            } else if (d2 == best.d2) {
                best.first = std::min(best.first, i);
                if (WinsTie(p, last))
                    best.lastWinner = std::max(best.lastWinner, i);
            }
        }
    }

    const InkCandidates& m_c;
    std::int64_t m_minX;
    std::int64_t m_minY;
    std::int64_t m_size = 1;
    std::int64_t m_width = 1;
    std::int64_t m_height = 1;
    std::vector<std::uint32_t> m_start;   // first slot of each cell in m_members
    std::vector<std::uint32_t> m_live;    // members still present in each cell
    std::vector<std::uint32_t> m_members; // candidate indices, grouped by cell
    std::vector<std::uint32_t> m_cellOf;  // cell of each candidate
    std::vector<std::uint32_t> m_slot;    // place of each candidate in m_members
};

} // namespace

void ContinueChain(const InkCandidates& remaining, Drawing& drawing)
{
    const int n = std::clamp(remaining.count, 0, MaxPoints);
    if (drawing.count <= 0 || n == 0)
        return;

    // The box spans the last point too, so the search starts inside the grid.
    const DrawingPoint last = drawing[drawing.count - 1];
    std::int64_t minX = last.x, maxX = minX, minY = last.y, maxY = minY;
    for (int i = 0; i < n; ++i) {
        const DrawingPoint p = remaining.points[static_cast<std::size_t>(i)];
        minX = std::min<std::int64_t>(minX, p.x);
        maxX = std::max<std::int64_t>(maxX, p.x);
        minY = std::min<std::int64_t>(minY, p.y);
        maxY = std::max<std::int64_t>(maxY, p.y);
    }
    CandidateGrid grid(remaining, n, minX, minY, maxX - minX, maxY - minY);
    for (int left = n; left > 0 && drawing.count < MaxPoints; --left) {
        // Once the nearest candidate is at the gap limit, all others are at
        // least as far from the same last point: the rest would only be
        // removed one by one, placing nothing.
        const int next = grid.Next(drawing[drawing.count - 1]);
        if (next < 0)
            break;
        drawing[drawing.count++] = remaining.points[static_cast<std::size_t>(next)];
        grid.Remove(next);
    }
}

void ChainInkCandidates(const InkCandidates& candidates, Drawing& drawing)
{
    drawing.count = 0;
    const int n = std::clamp(candidates.count, 0, MaxPoints);
    if (n == 0)
        return;
    const int start = FindStart(candidates, n);
    drawing[0] = candidates.points[static_cast<std::size_t>(start)];
    drawing.count = 1;
    // Removing the start moves every later candidate one place forward.
    InkCandidates rest;
    std::copy(candidates.points.begin(), candidates.points.begin() + start, rest.points.begin());
    std::copy(candidates.points.begin() + start + 1, candidates.points.begin() + n, rest.points.begin() + start);
    rest.count = n - 1;
    ContinueChain(rest, drawing);
}

namespace {

// Rows rendered and scanned at a time: a band of the widest client is a few
// megabytes, where the whole painted rectangle of an A4 scan at zoom 1 took
// 139 MB.
constexpr std::int32_t BandRows = 64;

// Scans the rows of rect that displayed holds into ink, painting each black
// pixel white. False, with the message shown, at the 3001st black pixel.
bool ScanInk(ClientPixels& displayed, const PaintedImageRect& rect, const ViewTransform& view,
             const Messenger& messenger, const InkEaten& eaten, InkCandidates& ink)
{
    // Pixels of the rectangle outside the displayed region are not ink, so
    // the scan may skip them; so are rows a short buffer does not hold.
    std::int64_t rows = 0;
    if (displayed.width > 0)
        rows = std::min<std::int64_t>(displayed.height, static_cast<std::int64_t>(displayed.rgb.size())
                                                            / displayed.width);
    const std::int64_t top = displayed.top;
    const std::int64_t left = displayed.left;
    const std::int64_t r0 = std::max<std::int64_t>(rect.top, top);
    const std::int64_t r1 = std::min<std::int64_t>(std::int64_t{rect.top} + rect.height, top + rows);
    const std::int64_t c0 = std::max<std::int64_t>(rect.left, left);
    const std::int64_t c1 = std::min<std::int64_t>(std::int64_t{rect.left} + rect.width, left + displayed.width);

    std::vector<std::int32_t> eatenColumns;
    const auto tell = [&](std::int64_t r) {
        if (eaten && !eatenColumns.empty())
            eaten(static_cast<std::int32_t>(r), eatenColumns);
        eatenColumns.clear();
    };
    for (std::int64_t r = r0; r < r1; ++r) {
        std::uint32_t* row = displayed.rgb.data() + static_cast<std::size_t>((r - top) * displayed.width);
        for (std::int64_t c = c0; c < c1; ++c) {
            std::uint32_t& pixel = row[c - left];
            if ((pixel & 0x00FFFFFFu) != Black)
                continue;
            pixel = White;
            if (eaten)
                eatenColumns.push_back(static_cast<std::int32_t>(c));
            if (ink.count == MaxPoints) { // this is the 3001st black pixel
                tell(r);
                ShowMessage(messenger, MsgTooManyPoints);
                return false;
            }
            const DrawingPos at = WindowToDrawing(view, static_cast<std::int32_t>(c), static_cast<std::int32_t>(r));
            ink.points[static_cast<std::size_t>(ink.count++)] = {at.x, at.y};
        }
        tell(r);
    }
    return true;
}

void FinishRecognition(Drawing& drawing, const InkCandidates& ink, const Messenger& messenger)
{
    ChainInkCandidates(ink, drawing);
    messenger.ui.PlaySound(SystemSound::Exclamation);
}

} // namespace

void RecogniseFromPixels(Drawing& drawing, ClientPixels& displayed, const PaintedImageRect& rect,
                         const ViewTransform& view, const Messenger& messenger, const InkEaten& eaten)
{
    ClearDrawing(drawing);
    InkCandidates ink;
    if (ScanInk(displayed, rect, view, messenger, eaten, ink))
        FinishRecognition(drawing, ink, messenger);
}

void RecogniseOutline(AppState& state, const Messenger& messenger, const InkEaten& eaten)
{
    if (!state.image)
        return;
    const ImageDib& image = *state.image;
    // The paint just before drew the picture with this stretch: the placement
    // depends only on the state, which has not changed since.
    const ImagePlacement placed =
        PlaceImage(ImageDibWidth(image), ImageDibHeight(image), state.doc.view, state.doc.imageOffset, state.client);
    // Only the part of the client area that the scan reads is rendered: a
    // large client with a small picture must not cost a client-sized buffer.
    const PaintedImageRect& rect = state.paintedImageRect;
    const std::int64_t cw = std::max<std::int64_t>(state.client.width, 0);
    const std::int64_t ch = std::max<std::int64_t>(state.client.height, 0);
    const std::int64_t left = std::clamp<std::int64_t>(rect.left, 0, cw);
    const std::int64_t top = std::clamp<std::int64_t>(rect.top, 0, ch);
    const std::int64_t right = std::clamp<std::int64_t>(std::int64_t{rect.left} + rect.width, left, cw);
    const std::int64_t bottom = std::clamp<std::int64_t>(std::int64_t{rect.top} + rect.height, top, ch);
    // Band by band, each rendered by the paint's own stretch and scanned in
    // order: the same pixels in the same order as one whole rendering.
    ClearDrawing(state.doc.drawing);
    InkCandidates ink;
    ClientPixels band;
    for (std::int64_t y = top; y < bottom; y += BandRows) {
        const std::int64_t rows = std::min<std::int64_t>(BandRows, bottom - y);
        RenderImageRegion(image, placed.stretch, static_cast<std::int32_t>(left), static_cast<std::int32_t>(y),
                          static_cast<std::int32_t>(right - left), static_cast<std::int32_t>(rows), band);
        if (!ScanInk(band, rect, state.doc.view, messenger, eaten, ink))
            return;
    }
    FinishRecognition(state.doc.drawing, ink, messenger);
}

std::int64_t ChainEndGap(const Drawing& drawing)
{
    if (drawing.count < 2)
        return 0;
    const DrawingPoint a = drawing[0];
    const DrawingPoint b = drawing[drawing.count - 1];
    const double dx = static_cast<double>(b.x) - a.x;
    const double dy = static_cast<double>(b.y) - a.y;
    return static_cast<std::int64_t>(std::sqrt(dx * dx + dy * dy));
}

bool ChainIsOpen(const Drawing& drawing)
{
    if (drawing.count < 2)
        return false;
    std::int64_t minX = drawing[0].x, maxX = minX, minY = drawing[0].y, maxY = minY;
    for (const DrawingPoint& p : drawing) {
        minX = std::min<std::int64_t>(minX, p.x);
        maxX = std::max<std::int64_t>(maxX, p.x);
        minY = std::min<std::int64_t>(minY, p.y);
        maxY = std::max<std::int64_t>(maxY, p.y);
    }
    const std::int64_t extent = std::max(maxX - minX, maxY - minY);
    const std::int64_t gap = ChainEndGap(drawing);
    return gap > 3 && gap * 20 > extent;
}

RecognitionOutcome RunRecognitionCommand(AppState& state, const Messenger& messenger,
                                         const std::function<void()>& showImageAlone, const InkEaten& eaten)
{
    ClearDrawing(state.doc.drawing);
    state.recognitionInProgress = true;
    // What the repaint of the image alone records; done here too so that a
    // caller without a window (or one that paints later) scans the same rectangle.
    if (state.image)
        state.paintedImageRect = PlaceImage(ImageDibWidth(*state.image), ImageDibHeight(*state.image), state.doc.view,
                                            state.doc.imageOffset, state.client)
                                     .rect;
    if (showImageAlone)
        showImageAlone();
    RecogniseOutline(state, messenger, eaten);
    ImageChanged(state); // the pixels shown were whitened as they were taken
    RecordSnapshot(state.doc, messenger); // one change: Undo puts back the outline from before
    state.unsavedChanges = true;
    state.recognitionInProgress = false;
    return {ChainIsOpen(state.doc.drawing), ChainEndGap(state.doc.drawing)};
}

RecognitionOutcome RunWindowRecognitionCommand(AppState& state, const Messenger& messenger,
                                               const std::function<void()>& showImageAlone, const InkEaten& eaten)
{
    const RecognitionOutcome outcome = RunRecognitionCommand(state, messenger, showImageAlone, eaten);
    PruneCollinearPoints(state.doc.drawing);
    return outcome;
}

} // namespace tv
