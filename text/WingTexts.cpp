// The wing commands' texts in French and English.
#include "text/WingTexts.h"

namespace tv {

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
        return french ? "La feuille trouvée dans la photo : faites glisser un coin là où est celui de la page (un clic "
                        "ailleurs y amène le coin le plus proche). Redressée, la perspective ne déforme plus le profil."
                      : "The sheet found in the photo: drag a corner to where the page's corner is (a click elsewhere "
                        "brings the nearest corner there). Straightened, the perspective no longer bends the profile.";
    case WingText::PageStraighten:
        return french ? "Redresser la page avant la découpe" : "Straighten the page before the cut";
    case WingText::Ok:
        return "OK";
    case WingText::Cancel:
        return french ? "Annuler" : "Cancel";
    }
    return {};
}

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
        return french ? "La corde doit être comprise entre 0,01 et 100000 mm."
                      : "The chord must lie between 0.01 and 100000 mm.";
    }
    return {};
}

std::string RibsWrittenText(int language, int count, const std::string& first, const std::string& last)
{
    const std::string n = std::to_string(count);
    if (language == 1)
        return count == 1 ? "1 nervure écrite : " + first : n + " nervures écrites : " + first + " … " + last;
    return count == 1 ? "1 rib written: " + first : n + " ribs written: " + first + " … " + last;
}

} // namespace tv
