// Splitting a file's text into lines the way the readers fetch them.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace tv {

// Splits text as fgets with a buffer of pieceMax + 1 would: pieces of at most
// pieceMax characters or up to a newline, cut at an embedded NUL, trailing
// characters below code 32 removed, empty pieces skipped.
class LineReader {
public:
    explicit LineReader(std::string_view data, std::size_t pieceMax = 127) : m_data(data), m_pieceMax(pieceMax) {}
    // The next non-empty line, or nullopt at the end of the data.
    std::optional<std::string_view> Next();
    // The next piece as read, only trailing control characters removed; empty
    // lines are returned too (the DXF reader counts lines in pairs), but not
    // the newline left over after a piece that filled pieceMax.
    std::optional<std::string_view> NextRaw();

private:
    std::string_view m_data;
    std::size_t m_pos = 0;
    std::size_t m_pieceMax;
    bool m_pieceFull = false; // the last piece filled m_pieceMax before its newline
};

} // namespace tv
