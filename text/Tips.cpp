// The tip texts exactly as the program has always shown them, spelling kept.
#include "text/Tips.h"

#include <array>

namespace tv {
namespace {

// Holds the tips of the day in two parallel tables and hands one out by language and number. The
// same index must mean the same tip in both tables, so a tip is added, moved or removed in both at
// once. TipCount fixes their length: more texts than that do not compile, while fewer leave empty
// views at the end. TipText is the only way in and checks the number before it touches either
// table.
constexpr std::array<std::string_view, TipCount> FrenchTips = {
    "Si vous avez supprimé l'affichage des astuces au démarrage, vous pouvez les afficher à nouveau : menu \"Affichage/Astuces au démarrage\"",
    "L'affichage de la barre d'outil et de la barre d'état peut être supprimé : menu \"Affichage/Barre d'outils\" et \"Affichage/Barre d'état\"",
    "Vous pouvez vous déplacer très précisément à l'aide des touches fléchées du clavier",
    "La combinaison \"Shift+Flêches\" permet de se déplacer sur l'écran de 10 points",
    "Un clic droit de la souris sur un point permet de supprimer celui-ci",
    "Vous pouvez déplacer à l'aide de la souris : sélectionnez un point à l'aide du bouton gauche et déplacez-le",
    "Pour insérer un nouveau point, procédez comme pour déplacer un point mais en appuyant en même temps sur \"Shift\"",
    "Un clic sur le bouton gauche de la souris en appuyant en même temps sur \"Ctrl\" permet d'afficher les coordonnées du point",
    "Vous pouvez saisir un profil à main levée simplement en chargeant une image et en cliquant des points sur le contour",
    "Torvelin permet de revenir en arrière en supprimant les 10 000 dernières modifications du dessin",
    "La taille et la couleur des croix du dessin peut être modifiée : menu \"Paramètres/Paramètres graphiques\"",
    "Le dossier par défaut d'ouverture des fichiers peut être modifiée : menu \"Paramètres/Répertoires\"",
    "Vous pouvez inverser le sens de découpe de votre dessin : menu \"Déformations/Inversion de sens\"",
    "Vous pouvez recalculer un profil pour une aile en flêche : menu \"Déformations/Projection en degrés\"",
    "L'inversion de sens ne change pas le dessin, mais simplement le sens de parcours du profil par le fil",
};

// The first tip has never had its closing quote.
constexpr std::array<std::string_view, TipCount> EnglishTips = {
    "If you disabled Tips on Start, you can enable this feature by item \"View/Tips on startup",
    "The display of Tools Bar and Status Bar can be removed/enabled by items \"View/Show Tools Bar\" and \"View/Show Status Bar\"",
    "Use arrows keys for accuracy move on desktop",
    "Combination \"Shift+Arrows Keys\" allow move of 10 pixels on screen",
    "Right click on mouse over dot allow to remove it",
    "Move a dot with mouse : select dot with Left mouse button and move it",
    "To insert a new dot : select area with Left mouse button and press, in same time, \"Shift\"",
    "A Left click on mouse and simultaneous \"Ctrl\" pressed show the coordinate of selected dot",
    "A new profil can be simply created by loading picture and clicking on outline of it",
    "Torvelin allow to cancel the 10 000 last modifications of your drawing",
    "The size and color of the dots of the drawing can be changed : item \"Parameters/Graphics parameters\"",
    "The default directory can be set by : item \"Parameters/Others parameters/Default directory\"",
    "To invert order of dots of your drawing : item \"Deformations/Invert cuting\"",
    "Airfoil profil can be recast for sweep wing : item \"Deformations/Projection in degrees\"",
    "To invert sens dont modify drawing, only the sens of the cutting wire route",
};

} // namespace

// Numbers start at 0, so the last tip is TipCount - 1. The view points at a string literal and
// stays valid for the whole run; an empty view means there is no such tip.
std::string_view TipText(int language, int number)
{
    // Must come before the casts below: -1 turned into std::size_t becomes a huge index, and
    // operator[] does no checking of its own. With this test done, both tables can be indexed
    // directly.
    if (number < 0 || number >= TipCount)
        return {};
    if (language == 1)
        return FrenchTips[static_cast<std::size_t>(number)];
    // English needs exactly 2 here, unlike the message texts, where any language but 1 counts as
    // English.
    if (language == 2)
        return EnglishTips[static_cast<std::size_t>(number)];
    // A language such as 0 or 3 ends here with an empty view even when the number is valid, so a
    // caller cannot tell from the result which of the two arguments was out of range.
    return {};
}

} // namespace tv
