// The string table and the English tooltips.
#include "text/StringTable.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace tv {

namespace {

// Looks up short texts by number and makes toolbar tooltips from them. TooltipText drives the
// rest: it fetches the French entry through LoadStringEntry, cuts it with FirstCharacters, then
// lets EnglishTooltipText overwrite it when the language is not 1. The French table therefore
// decides whether a tooltip exists at all, and the English one only changes its wording.
struct Entry {
    int id;
    std::string_view text;
};

// Searched from front to back, so the entries need no sorting, but a repeated id would hide the
// later one.
constexpr std::array Strings{
    Entry{2, "TorVelin"},
    Entry{101, "Afficher la liste des coordonnées"},
    Entry{102, "Remettre à zéro les coordonnées"},
    Entry{103, "Ouvrir une image"},
    Entry{104, "Fermer l'image"},
    Entry{105, "Pas de grille"},
    Entry{106, "Fermer le programme"},
    Entry{108, "Sauvegarder le DAT"},
    Entry{109, "Zoom normal"},
    Entry{110, "Grille 100 points"},
    Entry{111, "Grille 20 points"},
    Entry{112, "Grille 50 points"},
    Entry{113, "Zoom 0.5"},
    Entry{114, "Reconnaissance automatique"},
    Entry{116, "Ouvrir un WNG"},
    Entry{117, "Ouvrir un DAT Kelmora"},
    Entry{118, "Ouvrir un DXF"},
    Entry{122, "Centrer l'image"},
    Entry{123, "Déformations"},
    Entry{202, "Zoom 2x"},
    Entry{203, "Zoom 4x"},
    Entry{40005, "Défaire"},
    Entry{40120, "Zoom 0.25"},
    Entry{40121, "Zoom 0.125"},
    Entry{40122, "Zoom 0.0625"},
    Entry{40103, "Tracer le contour"},
};

// An id added here needs an entry in Strings too, or TooltipText returns before reaching this
// table.
constexpr std::array EnglishTooltips{
    Entry{101, "Coordinates List"},
    Entry{102, "Reset coordinates"},
    Entry{103, "Open Bitmap"},
    Entry{104, "Close bitmap"},
    Entry{105, "No grid"},
    Entry{106, "Exit"},
    Entry{108, "Generate .DAT file"},
    Entry{109, "Normal view"},
    Entry{110, "100 steps grid"},
    Entry{111, "20 steps grid"},
    Entry{112, "50 steps grid"},
    Entry{113, "Zoom x0.5"},
    Entry{114, "Automatic drawing analysis"},
    Entry{116, "Open .WNG file"},
    Entry{117, "Open .DAT file (Kelmora)"},
    Entry{118, "Open .DXF file (AutoCad)"},
    Entry{122, "Center drawing"},
    Entry{123, "Stretching"},
    Entry{202, "Zoom x2"},
    Entry{203, "Zoom x4"},
    Entry{40005, "Undo"},
    Entry{40120, "Zoom x0.25"},
    Entry{40121, "Zoom x0.125"},
    Entry{40122, "Zoom x0.0625"},
    Entry{40103, "Trace the outline"},
};

// Gives nullopt for an unknown id, which keeps "no entry" distinct from an entry with empty text.
template <std::size_t N>
std::optional<std::string_view> Find(const std::array<Entry, N>& table, int id)
{
    const auto it = std::find_if(table.begin(), table.end(), [id](const Entry& e) { return e.id == id; });
    if (it == table.end())
        return std::nullopt;
    return it->text;
}

// The first count characters of UTF-8 text (a character is a code point, as
// it is one byte in the 8-bit code page the table was written for).
std::string FirstCharacters(std::string_view text, std::size_t count)
{
    std::size_t end = 0;
    // Each turn takes one whole character: its first byte, then the continuation bytes of the form
    // 10xxxxxx. "é" is C3 A9, so end moves by 2 while n moves by 1, and the cut never splits it.
    for (std::size_t n = 0; end < text.size() && n < count; ++n) {
        ++end;
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0u) == 0x80u)
            ++end;
    }
    return std::string(text.substr(0, end));
}

} // namespace

std::optional<std::string_view> LoadStringEntry(int id)
{
    return Find(Strings, id);
}

void EnglishTooltipText(int id, std::string& buffer)
{
    if (const std::optional<std::string_view> english = Find(EnglishTooltips, id))
        buffer = *english;
}

std::optional<std::string> TooltipText(int language, int id)
{
    const std::optional<std::string_view> entry = LoadStringEntry(id);
    if (!entry)
        return std::nullopt;
    // The cut comes before the English replacement, so the 79-character limit applies to the
    // French text alone.
    std::string buffer = FirstCharacters(*entry, 79);
    // An id without English text, such as 2, keeps the French entry.
    if (language != 1)
        EnglishTooltipText(id, buffer);
    return buffer;
}

} // namespace tv
