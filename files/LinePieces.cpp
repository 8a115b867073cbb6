// The line splitter shared by every reader.
#include "files/LinePieces.h"

#include <algorithm>

namespace tv {

std::optional<std::string_view> LineReader::NextRaw()
{
    for (;;) {
        if (m_pos >= m_data.size())
            return std::nullopt;
        const std::size_t start = m_pos;
        const std::size_t limit = std::min(m_data.size(), start + m_pieceMax);
        std::size_t end = start;
        while (end < limit && m_data[end] != '\n')
            ++end;
        const bool afterFullPiece = m_pieceFull;
        m_pieceFull = end == limit;
        m_pos = end < limit ? end + 1 : end; // a newline ends the piece and is consumed with it
        std::string_view piece = m_data.substr(start, end - start);
        // A C string stops at its first NUL.
        if (const std::size_t nul = piece.find('\0'); nul != std::string_view::npos)
            piece = piece.substr(0, nul);
        while (!piece.empty() && static_cast<unsigned char>(piece.back()) < 32)
            piece.remove_suffix(1);
        // What is left of a line that filled a whole piece is no empty line of
        // its own: counted as one, a line of exactly pieceMax characters would
        // shift every later DXF pair.
        if (!(afterFullPiece && piece.empty()))
            return piece;
    }
}

std::optional<std::string_view> LineReader::Next()
{
    while (std::optional<std::string_view> piece = NextRaw()) {
        if (!piece->empty())
            return piece;
    }
    return std::nullopt;
}

} // namespace tv
