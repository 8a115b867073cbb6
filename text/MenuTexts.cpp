// The menu table and its relabelling.
#include "text/MenuTexts.h"

#include "text/UserInterface.h"

#include <array>

namespace tv {

namespace {

using K = MenuRowKind;

// Keep in menu order: the window builds the menu from it row by row.
constexpr std::array Rows{
    MenuRow{K::Popup, 0, 0, "&Fichier", "&Fichier", "&File"},
    MenuRow{K::Item, 103, -1, "&Ouvrir une image\tCtrl+O", "&Ouvrir une image\tCtrl+O", "&Open bitmap\tCtrl+O"},
    MenuRow{K::Item, 40100, -1, "Ouvrir une photo ou un dessin…\tCtrl+Maj+O",
            "Ouvrir une photo ou un dessin…\tCtrl+Maj+O", "Open a photo or drawing…\tCtrl+Shift+O"},
    MenuRow{K::Item, 40107, -1, "Redresser la page…", "Redresser la page…", "Straighten the page…"},
    MenuRow{K::Item, 40103, -1, "Tracer le contour…\tCtrl+T", "Tracer le contour…\tCtrl+T",
            "Trace the outline…\tCtrl+T"},
    MenuRow{K::Item, 104, -1, "&Fermer l'image", "&Fermer l'image", "&Close bitmap"},
    MenuRow{K::Item, 107, -1, "Ouvrir un fichier &TVL", "Ouvrir un .&TVL", "Open .&TVL file"},
    MenuRow{K::Item, 40101, -1, "&Enregistrer le projet\tCtrl+S", "&Enregistrer le projet\tCtrl+S",
            "&Save project\tCtrl+S"},
    MenuRow{K::Item, 40102, -1, "Enregistrer le projet &sous…", "Enregistrer le projet &sous…", "Save project &as…"},
    MenuRow{K::Item, 116, -1, "Ouvrir un fichier &WNG et générer un .DAT", "Ouvrir un .&WNG et générer le .DAT",
            "Open .&WNG file and generate a .DAT file"},
    MenuRow{K::Item, 117, -1, "Ouvrir un fichier &DAT (Kelmora) et générer un .DAT",
            "Ouvrir un .&DAT (Kelmora) et générer le .DAT", "Open .&DAT file (Kelmora) and generate a .DAT file"},
    MenuRow{K::Item, 120, -1, "Ouvrir un fichier &KOO (WinFoil) et générer un .DAT",
            "Ouvrir un .&KOO (WinFoil) et générer le .DAT", "Open .&KOO file (WinFoil) and generate a .DAT file"},
    MenuRow{K::Item, 118, -1, "Ouvrir un fichier &DXF (AutoCad) et générer un .DAT",
            "Ouvrir un .&DXF (AutoCad) et générer le .DAT", "Open .&DXF file (AutoCad) and generate a .DAT file"},
    MenuRow{K::Item, 115, -1, "Ouvrir un fichier &DAT", "Ouvrir un .&DAT", "Open .&DAT file"},
    MenuRow{K::Item, 40104, -1, "Faire correspondre les points d'un .DAT…", "Faire correspondre les points d'un .DAT…",
            "Match the points of a .DAT…"},
    MenuRow{K::Item, 40106, -1, "Nervures entre deux .DAT…", "Nervures entre deux .DAT…", "Ribs between two .DATs…"},
    MenuRow{K::Item, 108, -1, "&Générer le fichier .DAT", "Générer le .DAT", "Generate .DAT file"},
    MenuRow{K::Item, 121, -1, "Générer le fichier .WNG", "Générer un .WNG", "Generate .WNG file"},
    MenuRow{K::Item, 40105, -1, "Exporter la nervure (DXF/SVG)…", "Exporter la nervure (DXF/SVG)…",
            "Export the rib (DXF/SVG)…"},
    MenuRow{K::Item, 102, -1, "&Remise à Zéro des coordonnées", "Remise à zéro des coordonnées", "Reset coo&rdinates"},
    MenuRow{K::Separator, 0, -1, "", "", ""},
    MenuRow{K::Item, 106, -1, "&Quitter", "Exit", "Exit"},
    MenuRow{K::Item, 40005, -1, "Undo\tCtrl+Z", "", ""},

    MenuRow{K::Popup, 0, 1, "&Affichage", "&Affichage", "&View"},
    MenuRow{K::Item, 40122, -1, "Zoom x0,0&625", "", "Zoom x0.0&625"},
    MenuRow{K::Item, 40121, -1, "Zoom x0,&125", "", "Zoom x0.&125"},
    MenuRow{K::Item, 40120, -1, "Zoom x0,2&5", "", "Zoom x0.2&5"},
    MenuRow{K::Item, 113, -1, "Zoom x&0,5", "", ""},
    MenuRow{K::Item, 109, -1, "&Taille réelle", "Zoom Normal", "Normal view", true},
    MenuRow{K::Item, 202, -1, "Zoom x&2", "", ""},
    MenuRow{K::Item, 203, -1, "Zoom x&4", "", ""},
    MenuRow{K::Separator, 0, -1, "", "", ""},
    MenuRow{K::Item, 101, -1, "&Liste des coordonnées\tCtrl+L", "&Liste des coordonnées\tCtrl+L",
            "Coordinates &List\tCtrl+L"},
    MenuRow{K::Item, 123, -1, "&Déformations\tCtrl+D", "Déformations\tCtrl+D", "Stretching\tCtrl+D"},
    MenuRow{K::Item, 122, -1, "&Centrer le dessin", "&Centrer le dessin", "&Center drawing"},
    MenuRow{K::Separator, 0, -1, "", "", ""},
    MenuRow{K::Item, 40032, -1, "Barre d'outils", "Affichage barre d'outils", "Show tool bar", true},
    MenuRow{K::Item, 40033, -1, "Barre d'état", "Affichage barre d'état", "Show status bar", true},
    MenuRow{K::Separator, 0, -1, "", "", ""},
    MenuRow{K::Item, 40034, -1, "Astuces au démarrage", "Astuces au démarrage", "Tips at startup"},

    MenuRow{K::Popup, 0, 2, "&Grille", "&Grille", "&Grid"},
    MenuRow{K::Item, 105, -1, "&Pas de grille", "Pas de grille", "No grid", true},
    MenuRow{K::Item, 111, -1, "Grille au pas de &20", "Grille au pas de 20", "20 steps grid"},
    MenuRow{K::Item, 112, -1, "Grille au pas de &50", "Grille au pas de 50", "50 steps grid"},
    MenuRow{K::Item, 110, -1, "Grille au pas de &100", "Grille au pas de 100", "100 steps grid"},

    MenuRow{K::Popup, 0, 3, "&Paramètres", "&Paramètres", "&Parameters"},
    MenuRow{K::Item, 301, -1, "Paramètres graphiques", "&Paramètres graphiques", "&Graphics parameters"},
    MenuRow{K::Item, 40007, -1, "Autres paramètres", "&Autres paramètres", "&Other parameters"},

    MenuRow{K::TopCommand, 119, 4, "A propos", "&A propos", "&About"},
};

} // namespace

// Gives the whole table as a read-only view, with nothing copied. The rows are flat: a popup row
// comes first and its items follow it up to the next popup or top command, so a row moved past
// such a boundary lands in another menu. RelabelMenu walks the same rows, so an added row needs no
// second list.
std::span<const MenuRow> MenuTemplate()
{
    // Rows has static storage, so the span stays valid for the whole run; a view of a local array
    // would dangle on return.
    return Rows;
}

// Sets one label and reports a refusal to the user as well as to the caller. The meaning of item
// depends on byPosition: a place in the menu bar when true, a command id when false.
bool SetMenuItemLabel(MenuLabelTarget& menu, UserInterface& ui, int item, bool byPosition, const std::string& text)
{
    if (menu.SetLabel(item, byPosition, text))
        return true;
    // The text is the same in every language, as no language is passed in here. Each refused label
    // brings up its own box.
    ui.ShowMessageBox("TORVELIN", "Erreur Texte Menu", MessageButtons::Ok, MessageIcon::None);
    return false;
}

// Puts the labels of one language on an existing menu, row by row. An empty text means "leave the
// label as it is": command 113 has none in either language, so it keeps the label it had.
void RelabelMenu(MenuLabelTarget& menu, UserInterface& ui, int language)
{
    // Only 1 (French) and 2 (English) have a column in the table; for any other value the menu
    // stays untouched.
    if (language != 1 && language != 2)
        return;
    for (const MenuRow& row : Rows) {
        // French is relabelled too, since its column can differ from the row's first text: command
        // 107 goes from "Ouvrir un fichier &TVL" to "Ouvrir un .&TVL". A label carries its
        // shortcut text after the tab, so Ctrl+Maj+O becomes Ctrl+Shift+O along with the words.
        const std::string_view label = language == 1 ? row.french : row.english;
        // Separators share id 0 and have no label to set.
        if (label.empty() || row.kind == MenuRowKind::Separator)
            continue;
        // Popups all have id 0, so only their position tells them apart; items have position -1
        // and go by id. The top command 119 has both and goes by its position, 4. In English,
        // position 1 gets "&View" and id 103 gets "&Open bitmap". A new entry in the menu bar
        // therefore means renumbering the positions after it.
        const bool byPosition = row.kind != MenuRowKind::Item;
        // The result is not used: a refused label does not stop the rows after it.
        SetMenuItemLabel(menu, ui, byPosition ? row.position : row.id, byPosition, std::string(label));
    }
}

} // namespace tv
