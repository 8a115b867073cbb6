// The picture command's texts in both languages.
#include "text/PictureTexts.h"

namespace tv {

// Turns the outcomes of opening and tracing a picture, and the labels of the two dialogs, into
// French or English text. The functions are independent of one another and keep no state: each
// takes the language, where 1 is French and other values English, and returns a new string. Those
// that take an enum select the text with a switch, and the numbers or file name the caller passes
// are worked into it. Showing the result is left to the caller.
std::string PictureProblemText(int language, PictureProblem problem, const std::string& fileName, std::int64_t width,
                               std::int64_t height)
{
    const bool french = language == 1;
    // Built before the problem is known, as three of the cases may use it: 640 and 480 give "640 x
    // 480". With the default arguments it is "0 x 0".
    const std::string size = std::to_string(width) + " x " + std::to_string(height);
    std::string text;
    switch (problem) {
    case PictureProblem::CannotOpen:
        text = french ? "Impossible d'ouvrir l'image : " : "Cannot open the picture : ";
        break;
    case PictureProblem::Unsupported:
        text = french ? "Format d'image inconnu : " : "Unknown picture format : ";
        break;
    case PictureProblem::Damaged:
        text = french ? "Image illisible ou tronquée : " : "Unreadable or truncated picture : ";
        break;
    // The limits are written into both texts and not taken from a constant, so they have to be
    // kept in step by hand with the check that reports this problem.
    case PictureProblem::TooLarge:
        text = french ? "Image trop grande (" + size +
                            " pixels ; au plus 65535 pixels de côté et 200 millions de pixels) : "
                      : "Picture too large (" + size +
                            " pixels; at most 65535 pixels a side and 200 million pixels) : ";
        break;
    // The size is printed even when it is zero, since a zero side is what this message tells:
    // width 0 and height 20 give "(0 x 20 pixels)".
    case PictureProblem::Empty:
        text = french ? "Image vide (" + size + " pixels) : " : "Empty picture (" + size + " pixels) : ";
        break;
    // Both sides must be positive for the size to be shown. Memory can run out before the size is
    // known, and the default zeros then select the text without it, so that no "0 x 0" appears.
    case PictureProblem::NoMemory:
        // The size where it is known.
        if (width > 0 && height > 0)
            text = french ? "Pas assez de mémoire pour l'image (" + size + " pixels) : "
                          : "Not enough memory for the picture (" + size + " pixels) : ";
        else
            text = french ? "Pas assez de mémoire pour l'image : " : "Not enough memory for the picture : ";
        break;
    case PictureProblem::TooMuchInk:
        text = french ? "Trop d'encre pour amincir les traits (plus de 16 millions de pixels noirs) : "
                      : "Too much ink to thin the lines (more than 16 million black pixels) : ";
        break;
    }
    // The name is added once here for all the problems, which is why their texts end in " : ". A
    // new problem's text needs the same ending.
    return text + fileName;
}

std::string OpenOutlineNote(int language, std::int64_t endGap)
{
    // The gap is printed as a plain number without a unit: 12 gives "Outline not closed (gap 12)".
    const std::string gap = std::to_string(endGap);
    // Short enough for the status bar's message part.
    return language == 1 ? "Contour non fermé (écart " + gap + ")" : "Outline not closed (gap " + gap + ")";
}

// Gives one label per call, so a dialog asks for its texts one by one. The switch has no default,
// which lets a compiler warn when a new PictureText has no case.
std::string PictureTextFor(int language, PictureText text)
{
    const bool french = language == 1;
    switch (text) {
    case PictureText::DialogCaption:
        return french ? "Seuil noir et blanc" : "Black and white threshold";
    case PictureText::Threshold:
        return french ? "Seuil (0-255)" : "Threshold (0-255)";
    case PictureText::Automatic:
        return french ? "Automatique" : "Automatic";
    // This label and the next are the two halves of one sentence with the number field between
    // them: "Remove specks smaller than", the number, "pixels". A change to one half has to read
    // well with the other, in both languages.
    case PictureText::SpecksBefore:
        return french ? "Supprimer les taches de moins de" : "Remove specks smaller than";
    case PictureText::SpecksAfter:
        // The word is the same in both languages, so the language is not consulted.
        return "pixels";
    case PictureText::Thin:
        return french ? "Amincir les traits à un pixel" : "Thin the lines to one pixel";
    case PictureText::KeepLargest:
        return french ? "Ne garder que le plus grand contour" : "Keep only the largest outline";
    case PictureText::Ok:
        return "OK";
    case PictureText::Cancel:
        return french ? "Annuler" : "Cancel";
    }
    // Reached only by a value without a case, which gives an empty label instead of running off
    // the end of the function.
    return {};
}

// Each text names the cause and, where the user can act, what to do next; they also say that the
// drawing is unchanged when a trace was tried and failed. The count is used by SeveralProfiles and
// TooManyPoints alone and ignored for the others.
std::string TraceProblemText(int language, TraceProblem problem, int count)
{
    const bool french = language == 1;
    const std::string n = std::to_string(count);
    switch (problem) {
    case TraceProblem::NoPicture:
        return french ? "Aucune image à tracer : ouvrez d'abord une image." : "No picture to trace: open a picture first.";
    case TraceProblem::NoInk:
        return french ? "Rien d'assez sombre à tracer dans l'image ; le dessin reste tel quel."
                      : "Nothing dark enough to trace in the picture; the drawing stays as it was.";
    // The adjacent literals are joined into one string by the compiler, so each piece must carry
    // the space before the next word itself.
    case TraceProblem::NotClosed:
        return french ? "Le contour ne se ferme pas : une coupure du trait est trop large. Fermez-la sur l'image, "
                        "essayez un autre seuil ou placez les points à la main ; le dessin reste tel quel."
                      : "The outline does not close: a gap in its line is too wide. Close it on the picture, try "
                        "another threshold or put the points in by hand; the drawing stays as it was.";
    case TraceProblem::TooMuchWork:
        return french ? "Image trop lourde à tracer (temps ou mémoire) ; le dessin reste tel quel."
                      : "The picture is too heavy to trace (time or memory); the drawing stays as it was.";
    case TraceProblem::NotProfileShaped:
        return french ? "Aucun contour en forme de profil dans l'image (seulement des lettres, des taches, du grain "
                        "ou d'autres formes). Essayez un autre seuil, désignez le profil (un clic dessus, ou --pick "
                        "X,Y) ou placez les points à la main ; le dessin reste tel quel."
                      : "No profile-shaped outline in the picture (only letters, specks, grain or other shapes). Try "
                        "another threshold, point at the profile (a click on it, or --pick X,Y) or put the points "
                        "in by hand; the drawing stays as it was.";
    case TraceProblem::TouchesEdge:
        return french ? "Le contour touche le bord de l'image : le profil est coupé par le bord. Prenez une image qui "
                        "le montre en entier avec du blanc autour, ou placez les points à la main ; le dessin reste "
                        "tel quel."
                      : "The outline touches the picture's edge: the profile is cut by the border. Use a picture "
                        "that shows it whole with paper round it, or put the points in by hand; the drawing stays "
                        "as it was.";
    // Here count is the number of outlines found: 3 gives "Several outlines (3): choose one". The
    // default of 0 would show as "(0)", so the caller has to pass it.
    case TraceProblem::SeveralProfiles:
        return french ? "Plusieurs contours (" + n +
                            ") : choisissez-en un (un clic sur la nervure à tracer, ou --pick X,Y) ; le dessin reste "
                            "tel quel."
                      : "Several outlines (" + n +
                            "): choose one (a click on the rib to trace, or --pick X,Y); the drawing stays as it was.";
    // Here count is the most points the outline can hold, not the number asked for. It appears
    // twice: 120 gives "at most 120 on this outline. Ask for 120 or fewer".
    case TraceProblem::TooManyPoints:
        return french ? "Plus de points que le contour n'en contient : au plus " + n +
                            " sur ce contour. Demandez-en " + n + " ou moins ; le dessin reste tel quel."
                      : "More points than the outline holds: at most " + n + " on this outline. Ask for " + n +
                            " or fewer; the drawing stays as it was.";
    case TraceProblem::ProfilesTouch:
        return french ? "Des contours se touchent : ils seraient tracés comme un seul. Séparez-les sur l'image (ou "
                        "recadrez sur un profil), ou placez les points à la main ; le dessin reste tel quel."
                      : "Outlines touch one another: they would be traced as one. Separate them on the picture (or "
                        "crop it to one profile), or put the points in by hand; the drawing stays as it was.";
    case TraceProblem::LineAlongOutline:
        return french ? "Un trait longe le contour (un trait de rappel, une ligne de référence), ou plus qu'une "
                        "petite marque y est jointe. Effacez-le sur l'image, essayez un autre seuil, désignez le "
                        "profil (un clic dessus, ou --pick X,Y) ou placez les points à la main ; le dessin reste tel "
                        "quel."
                      : "A line runs along the outline (a leader, a datum line), or more than a small mark is joined "
                        "to it. Erase it on the picture, try another threshold, point at the profile (a click on it, "
                        "or --pick X,Y) or put the points in by hand; the drawing stays as it was.";
    }
    return {};
}

// Works like PictureTextFor, with its own Ok and Cancel entries so that the trace dialog does not
// depend on the threshold dialog's enum. It also serves the progress text and the two notes,
// PickRib and Busy.
std::string TraceTextFor(int language, TraceText text)
{
    const bool french = language == 1;
    switch (text) {
    case TraceText::DialogCaption:
        return french ? "Tracer le contour" : "Trace the outline";
    case TraceText::PointCount:
        return french ? "Nombre de points" : "Number of points";
    case TraceText::Spacing:
        return french ? "Espacement" : "Spacing";
    case TraceText::Cosine:
        return french ? "Resserré aux bords d'attaque et de fuite (cosinus)"
                      : "Closer at the leading and trailing edges (cosine)";
    case TraceText::Even:
        return french ? "Régulier" : "Even";
    case TraceText::Progress:
        return french ? "Tracé du contour…" : "Tracing the outline…";
    case TraceText::Ok:
        return "OK";
    case TraceText::Cancel:
        return french ? "Annuler" : "Cancel";
    case TraceText::PickRib:
        return french ? "Plusieurs profils sur la page : cliquez sur la nervure à tracer."
                      : "Several profiles on the page: click the rib to trace.";
    case TraceText::Busy:
        return french ? "Un tracé est en cours : terminez-le (OK) ou annulez-le d'abord."
                      : "A trace is open: finish it (OK) or cancel it first.";
    }
    // A TraceText without a case gives an empty string.
    return {};
}

std::string TracedPointsNote(int language, int count)
{
    // The number comes first in both languages, so only the ending is chosen: 160 gives "160
    // points traced".
    return std::to_string(count) + (language == 1 ? " points tracés" : " points traced");
}

} // namespace tv
