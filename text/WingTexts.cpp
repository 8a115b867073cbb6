// The wing commands' texts in French and English.
#include "text/WingTexts.h"

#include <algorithm>
#include <cmath>

namespace tv {

// Turns enum values and a few numbers into the French or English wording the user reads. Each
// function compares the language with 1 for itself and treats every other value as English, so an
// unknown language still yields text. Fixed wordings are picked by a switch over an enum; those
// with a number or a file name are joined from pieces at each call. The functions share no mutable
// state, can be called in any order, and return strings the caller owns.
std::string WingTextFor(int language, WingText text)
{
    const bool french = language == 1;
    switch (text) {
    case WingText::RibCaption:
        return french ? "Exporter la nervure" : "Export the rib";
    case WingText::RibChord:
        return french ? "Corde de la nervure (mm) :" : "Chord of the rib (mm):";
    case WingText::RibsCaption:
        return french ? "Nervures entre deux .DAT" : "Ribs between two .DATs";
    case WingText::RibsCount:
        return french ? "Nombre de nervures entre les deux profils\n(puis le premier .DAT, puis le second) :"
                      : "Number of ribs between the two profiles\n(then the first .DAT, then the second):";
    case WingText::PageCaption:
        return french ? "Redresser la page" : "Straighten the page";
    case WingText::PageHint:
        // Adjacent literals are joined with nothing between them, so the space that ends each
        // piece is what keeps the words apart. Keep it when rewrapping the text.
        return french ? "La feuille trouvée dans la photo : faites glisser un coin là où est celui de la page (un clic "
                        "ailleurs y amène le coin le plus proche). Redressée, la perspective ne déforme plus le profil."
                      : "The sheet found in the photo: drag a corner to where the page's corner is (a click elsewhere "
                        "brings the nearest corner there). Straightened, the perspective no longer bends the profile.";
    case WingText::PageStraighten:
        return french ? "Redresser la page avant la découpe" : "Straighten the page before the cut";
    case WingText::PageClickHint:
        // The order promised here is the one PageNextCornerText names, one corner at a time.
        return french ? "Aucune page trouvée dans la photo : cliquez ses quatre coins l'un après l'autre, dans l'ordre "
                        "donné sous la photo (un coin caché par le cadre se place dans la marge grise), puis faites-les "
                        "glisser là où ils doivent être."
                      : "No page was found in the photo: click its four corners one after the other, in the order "
                        "named under the photo (a corner cut off by the frame goes in the grey margin), then drag "
                        "them where they belong.";
    case WingText::PagePlaceAgain:
        return french ? "Replacer les coins" : "Place the corners again";
    case WingText::PageCornersBad:
        return french ? "Ces coins ne forment pas une page : faites-les glisser ou replacez-les."
                      : "These corners make no page: drag them or place them again.";
    case WingText::PaperLabel:
        return french ? "Proportions de la page :" : "Proportions of the page:";
    case WingText::PaperAsSeen:
        return french ? "Comme les coins les montrent" : "As the corners show them";
    case WingText::PaperOwn:
        return french ? "Celles des coins" : "The corners' own";
    case WingText::Ok:
        return "OK";
    case WingText::Cancel:
        return french ? "Annuler" : "Cancel";
    case WingText::Straightening:
        return french ? "Redressement de la page" : "Straightening the page";
    case WingText::StraighteningBusy:
        // Short, as the note below: the status bar's first part is narrow.
        return french ? "Redressement en cours : attendez, ou Échap." : "Straightening the page: wait, or press Esc.";
    case WingText::StraightenCancelled:
        return french ? "Redressement annulé : rien n'a été ouvert." : "Straightening cancelled: nothing opened.";
    case WingText::StraightenFailed:
        return french ? "La page n'a pas pu être redressée (trop grande pour la mémoire, ou ses coins ne forment pas "
                        "de page) : l'image n'a pas été ouverte."
                      : "The page could not be straightened (too large for the memory, or its corners make no "
                        "page): the picture was not opened.";
    }
    // Reached only by a value that matches no enumerator, which gives an empty string. With no
    // default label above, a compiler can still warn when a new enumerator has no case.
    return {};
}

std::string PageNextCornerText(int language, int corner)
{
    // Indexed by corner number, so both tables must keep the same clockwise order and four entries
    // each.
    static constexpr const char* French[] = {"en haut à gauche", "en haut à droite", "en bas à droite",
                                             "en bas à gauche"};
    static constexpr const char* English[] = {"top left", "top right", "bottom right", "bottom left"};
    // Clamped to the tables' range: -1 reads entry 0 and 7 reads entry 3, so no index falls
    // outside them.
    const int i = corner < 0 ? 0 : corner > 3 ? 3 : corner;
    // The user counts from one: corner 2 is shown as 3 of 4.
    const std::string n = std::to_string(i + 1);
    if (language == 1)
        return "Cliquez le coin " + std::string(French[i]) + " de la page (" + n + " sur 4).";
    return "Click the page's " + std::string(English[i]) + " corner (" + n + " of 4).";
}

// The aspect is read only when paper is neither 0 nor 1; any such value counts as the page's own
// proportions.
std::string PagePaperText(int language, int paper, double aspect)
{
    const bool french = language == 1;
    if (paper == 0)
        return french ? "Papier : A4" : "Paper: A4";
    if (paper == 1)
        return french ? "Papier : Letter" : "Paper: Letter";
    // By hand: printf's decimal point follows the C locale, which Qt sets from the user's.
    const long hundredths = std::lround(std::clamp(aspect, 0.0, 1e6) * 100.0);
    // The remainder loses its leading zero: 105 hundredths leave "5", which the next statement
    // pads, giving 1.05 in English and 1,05 in French. An aspect of 1.4142 rounds to 141 and shows
    // as 1.41.
    const std::string cents = std::to_string(hundredths % 100);
    const std::string shown =
        std::to_string(hundredths / 100) + (french ? "," : ".") + (cents.size() < 2 ? "0" : "") + cents;
    return french ? "Papier : ses propres proportions, 1 : " + shown : "Paper: its own proportions, 1 : " + shown;
}

// The percentage is printed as given, with no clamping. The text is concatenated, not a printf
// format, so the percent sign stands for itself.
std::string StraighteningNote(int language, int percent)
{
    const std::string p = std::to_string(percent);
    // Short: the status bar's first part is narrow.
    if (language == 1)
        return "Redressement : " + p + " % (Échap annule)";
    return "Straightening: " + p + " % (Esc cancels)";
}

// The file name goes into the NoProfile message alone; the other problems ignore it, hence its
// empty default.
std::string WingProblemText(int language, WingProblem problem, const std::string& fileName)
{
    const bool french = language == 1;
    switch (problem) {
    case WingProblem::NoOutline:
        return french ? "Aucun contour avec une corde : tracez ou ouvrez d'abord un profil ; rien n'a changé."
                      : "No outline with a chord: trace or open a profile first; nothing has changed.";
    case WingProblem::NoProfile:
        return french ? fileName + " ne contient pas de profil (au moins trois points et une corde) ; le dessin reste tel quel."
                      : fileName + " holds no profile (at least three points and a chord); the drawing stays as it was.";
    case WingProblem::BadChord:
        // The limits are spelled out in both wordings, each with its own decimal mark, so a change
        // of range has to be made in both by hand.
        return french ? "La corde doit être comprise entre 0,01 et 100000 mm."
                      : "The chord must lie between 0.01 and 100000 mm.";
    }
    return {};
}

// A count of exactly 1 takes the singular and names just the first file, ignoring last. Any other
// count, 0 included, takes the plural and shows both names.
std::string RibsWrittenText(int language, int count, const std::string& first, const std::string& last)
{
    const std::string n = std::to_string(count);
    if (language == 1)
        return count == 1 ? "1 nervure écrite : " + first : n + " nervures écrites : " + first + " … " + last;
    return count == 1 ? "1 rib written: " + first : n + " ribs written: " + first + " … " + last;
}

} // namespace tv
