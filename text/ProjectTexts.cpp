// The project commands' texts in both languages.
#include "text/ProjectTexts.h"

namespace tv {

// Words the recovery question and the note on a vanished recent file, in French for language 1 and
// otherwise in English; savedAt is inserted as given, so the caller formats the time.
std::string RecoveryQuestionText(int language, int points, const std::string& savedAt)
{
    const std::string n = std::to_string(points);
    if (language == 1)
        return "La dernière session de TorVelin s'est terminée sans être fermée. Récupérer son contour (" + n +
               " points, enregistré à " + savedAt + ") ?";
    return "The last run of TorVelin ended without closing. Recover its outline (" + n + " points, saved at " +
           savedAt + ")?";
}

// The path opens the sentence in both languages, unshortened.
std::string RecentFileGoneText(int language, const std::string& path)
{
    if (language == 1)
        return path + " n'existe plus : retiré des fichiers récents.";
    return path + " is no longer there: taken off the recent files.";
}

} // namespace tv
