// The project commands' texts in both languages.
#include "text/ProjectTexts.h"

namespace tv {

// Words the offers to recover runs that ended without closing, and the note for a recent file that
// has gone. RecoveryOfferLine describes one run, and RecoveryQuestionText sets that line in
// brackets inside its question. Language 1 is French, other values English.
std::string RecoveryOfferLine(int language, const std::string& picture, int points, const std::string& savedAt)
{
    // An empty picture name drops its comma too, so the line starts with the number of points:
    // "160 points, saved at 14:05".
    std::string line = picture.empty() ? std::string() : picture + ", ";
    line += std::to_string(points);
    line += language == 1 ? " points, enregistré à " : " points, saved at ";
    return line + savedAt;
}

std::string RecoveryQuestionText(int language, const std::string& offerLine)
{
    if (language == 1)
        return "La dernière session de TorVelin s'est terminée sans être fermée. Récupérer son contour (" + offerLine +
               ") ?";
    return "The last run of TorVelin ended without closing. Recover its outline (" + offerLine + ")?";
}

std::string RecoveryQuestionText(int language, int points, const std::string& savedAt)
{
    // The empty name selects the line without a picture.
    return RecoveryQuestionText(language, RecoveryOfferLine(language, "", points, savedAt));
}

std::string RecoveryListText(int language, std::size_t runs)
{
    const std::string n = std::to_string(runs);
    if (language == 1)
        return n + " sessions de TorVelin se sont terminées sans être fermées. Récupérer le contour choisi ?";
    return n + " runs of TorVelin ended without closing. Recover the outline chosen?";
}

std::string RecentFileGoneText(int language, const std::string& path)
{
    if (language == 1)
        return path + " n'existe plus : retiré des fichiers récents.";
    return path + " is no longer there: taken off the recent files.";
}

} // namespace tv
