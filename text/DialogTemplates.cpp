// The French dialog templates; the English captions are laid over them at opening.
#include "text/DialogTemplates.h"

#include <array>

namespace tv {
namespace {

using K = ControlKind;

// Describes each dialog as constant data: a table of controls with id, kind, French text,
// position, size and style, then one Templates entry that joins the table to the dialog's id,
// title, font, frame and own rectangle. FindDialogTemplate is the way in and hands out pointers to
// those entries. Control ids tie these tables to the English captions, so renumbering a control
// here means renumbering it there too. Button 115 spans 105 to 205 across and 128 to 138 down,
// which clears 112 (ending at 90), 114 (ending at 126) and the OK row (starting at 146).
constexpr ControlTemplate DeformationsControls[] = {
    {1030, K::Static, "Déformation verticale", 1, 17, 40, 17, AlignCentre},
    {101, K::VScrollBar, "", 64, 1, 10, 47, StyleNone},
    {1031, K::Static, "Déformation horizontale", 1, 56, 40, 17, AlignCentre},
    {102, K::HScrollBar, "", 41, 55, 45, 12, StyleNone},
    {1032, K::Static, "Zoom", 4, 87, 33, 16, AlignCentre},
    {103, K::HScrollBar, "", 40, 87, 46, 12, StyleNone},
    {104, K::PushButton, "Miroir horizontal", 14, 102, 77, 10, StyleNone},
    {1033, K::Static, "Projection en degrés", 92, 3, 48, 16, AlignCentre},
    {105, K::Edit, "", 105, 21, 21, 15, AlignCentre | Bordered},
    {106, K::PushButton, "Valider", 90, 37, 47, 13, StyleNone},
    {107, K::Edit, "", 105, 54, 21, 15, AlignCentre | Bordered},
    {108, K::PushButton, "Valider", 90, 70, 47, 13, StyleNone},
    {1034, K::Static, "Déplacement du dessin", 143, 2, 57, 16, AlignCentre},
    {109, K::VScrollBar, "", 204, 3, 10, 47, StyleNone},
    {110, K::HScrollBar, "", 158, 55, 45, 12, StyleNone},
    {111, K::PushButton, "Recentrage dessin", 14, 114, 77, 10, StyleNone},
    {1035, K::Static, "Rotation", 161, 88, 42, 10, AlignCentre},
    {113, K::Edit, "", 172, 97, 21, 15, AlignCentre | Bordered},
    {114, K::PushButton, "Valider", 158, 113, 47, 13, StyleNone},
    {119, K::PushButton, "OK", 55, 146, 47, 21, StyleNone},
    {120, K::PushButton, "Cancel", 111, 146, 47, 21, StyleNone},
    {112, K::PushButton, "Inversion de sens", 13, 127, 77, 10, StyleNone},
    // Ours, after the described controls, in the free band right of them.
    {115, K::PushButton, "Mettre la corde sur l'axe", 105, 128, 100, 10, StyleNone},
};

// Insert, Delete and Edit are already English in the template, so only 401 "Fin" needs an entry in
// the caption table.
constexpr ControlTemplate CoordinatesListControls[] = {
    {401, K::PushButton, "Fin", 114, 85, 20, 9, StyleNone},
    {402, K::ListBox, "", 2, 0, 136, 83, Bordered},
    {403, K::PushButton, "Insert", 4, 85, 32, 9, StyleNone},
    {404, K::PushButton, "Delete", 71, 85, 32, 9, StyleNone},
    {1009, K::PushButton, "Edit", 45, 85, 19, 9, DefaultButton},
};

// The X and Y labels share NoControlId, so that value does not identify a single control and a
// caption keyed by id cannot single one out. The vertical bar 1007 covers 47 to 61 across and fits
// between the two edits, which end at 36 and begin at 73.
constexpr ControlTemplate PointCoordinatesControls[] = {
    {103, K::PushButton, "OK", 15, 75, 38, 12, DefaultButton},
    {101, K::Edit, "", 5, 18, 31, 12, AlignCentre | Bordered},
    {102, K::Edit, "", 73, 18, 31, 12, AlignCentre | Bordered},
    {104, K::PushButton, "CANCEL", 55, 75, 38, 12, StyleNone},
    {NoControlId, K::Static, "X", 5, 7, 31, 11, AlignCentre},
    {NoControlId, K::Static, "Y", 73, 7, 31, 11, AlignCentre},
    {1007, K::VScrollBar, "", 47, 2, 14, 68, StyleNone},
    {1008, K::HScrollBar, "", 3, 34, 102, 15, StyleNone},
};

// Each scroll bar has a disabled edit to its right, in the pairs 103/113, 108/109, 110/111,
// 112/114 and 115/116; move both when moving a row. Labels 1027 and 1028 each serve two rows: 1027
// runs from 92 to 102 down, straddling the bars that start at 85 and 100. The black frame, 70 to
// 140 across and 1 to 60 down, encloses the three colour buttons.
constexpr ControlTemplate GraphicsParametersControls[] = {
    {1029, K::Static, "Taille des croix", 35, 66, 52, 11, AlignCentre},
    {103, K::HScrollBar, "", 91, 65, 46, 12, TabStop},
    {113, K::Edit, "", 141, 65, 21, 11, AlignCentre | Bordered | Disabled},
    {NoControlId, K::BlackFrame, "", 70, 1, 70, 59, StyleNone},
    {106, K::PushButton, "Couleur croix fin", 73, 10, 65, 10, StyleNone},
    {105, K::PushButton, "Couleur des points", 73, 27, 65, 10, StyleNone},
    {107, K::PushButton, "Couleur du tracé", 73, 44, 65, 10, StyleNone},
    {1027, K::Static, "Valeur du zoom", 9, 92, 78, 10, AlignRight},
    {108, K::HScrollBar, "", 90, 85, 46, 12, TabStop},
    {109, K::Edit, "", 142, 86, 66, 12, AlignCentre | Bordered | Disabled},
    {110, K::HScrollBar, "", 90, 100, 46, 12, TabStop},
    {111, K::Edit, "", 142, 101, 66, 12, AlignCentre | Bordered | Disabled},
    {1028, K::Static, "Valeur déplacement", 8, 125, 79, 10, AlignRight},
    {112, K::HScrollBar, "", 90, 118, 46, 12, TabStop},
    {114, K::Edit, "", 142, 119, 66, 11, AlignCentre | Bordered | Disabled},
    {115, K::HScrollBar, "", 90, 132, 46, 12, TabStop},
    {116, K::Edit, "", 142, 134, 66, 11, AlignCentre | Bordered | Disabled},
    {104, K::PushButton, "VOIR", 9, 17, 26, 26, StyleNone},
    {119, K::PushButton, "FIN", 98, 149, 26, 26, DefaultButton},
};

// The order of the radio buttons matters. GroupStart on 1014 opens the language pair 1014 and
// 1015, and GroupStart on 1017 opens the seven sound choices 1017 to 1023. A radio button inserted
// between them, or a lost GroupStart, would change which buttons belong together.
constexpr ControlTemplate OtherParametersControls[] = {
    {1011, K::PushButton, "CANCEL", 97, 158, 55, 16, DefaultButton},
    {102, K::Edit, "", 3, 19, 236, 13, Bordered},
    {1026, K::GroupBox, "Répertoire par défaut", 0, 10, 327, 29, StyleNone},
    {1010, K::PushButton, "Recherche", 250, 19, 71, 12, StyleNone},
    {120, K::PushButton, "OK", 185, 158, 55, 16, StyleNone},
    {1016, K::GroupBox, "Langue", 3, 120, 334, 22, StyleNone},
    {1014, K::RadioButton, "Français", 29, 129, 48, 10, GroupStart},
    {1015, K::RadioButton, "English", 91, 129, 48, 10, StyleNone},
    {1025, K::GroupBox, "Son", 5, 77, 330, 37, StyleNone},
    {1017, K::RadioButton, "Pas de son", 13, 86, 54, 8, GroupStart},
    {1018, K::RadioButton, "Bip", 77, 86, 40, 8, StyleNone},
    {1019, K::RadioButton, "Astérisque", 127, 86, 52, 8, StyleNone},
    {1020, K::RadioButton, "Exclamation", 189, 86, 54, 8, StyleNone},
    {1021, K::RadioButton, "Hand", 13, 100, 40, 8, StyleNone},
    {1022, K::RadioButton, "OK", 77, 100, 51, 8, StyleNone},
    {1023, K::RadioButton, "Question", 127, 99, 40, 8, StyleNone},
    {1024, K::PushButton, "Test", 263, 88, 50, 18, StyleNone},
};

// The heading 1026 and the text box 101 share their left edge, 56, and their width, 202, which
// leaves the icon its own column from 13 to 33; keep the two aligned when resizing.
constexpr ControlTemplate TipOfTheDayControls[] = {
    {1, K::PushButton, "&OK", 255, 96, 50, 14, DefaultButton},
    {1012, K::PushButton, "&Astuce suivante", 188, 96, 63, 14, StyleNone},
    {1013, K::CheckBox, "Montrer les astuces au démarrage", 13, 99, 133, 11, StyleNone},
    {NoControlId, K::Icon, "", 13, 7, 20, 20, StyleNone},
    {1026, K::Static, "Saviez-vous...", 56, 7, 202, 19, Bordered},
    {101, K::Edit, "", 56, 33, 202, 52, MultiLine | Bordered},
};

// This dialog has no English table, so its texts and its title are the same whatever the language.
constexpr ControlTemplate AboutControls[] = {
    {1, K::PushButton, "OK", 34, 29, 50, 14, DefaultButton},
    {NoControlId, K::Static, "Version 2.5", 33, 14, 53, 10, AlignCentre},
    {NoControlId, K::Static, "TORVELIN", 23, 3, 74, 10, AlignCentre},
    {NoControlId, K::Icon, "", 10, 6, 20, 20, StyleNone},
};

// The array's length is deduced from its entries, so a new dialog needs only another line here.
// Ids must stay distinct, because the search stops at the first match. The two empty titles belong
// to dialogs without a DialogCaptionId caption, so they stay untitled in English as well.
constexpr std::array Templates = {
    DialogTemplate{DeformationsTemplate, "Déformations", DialogFont::SansSerif, 8, DialogFrame::Caption, 11, 11, 214, 167,
                   DeformationsControls},
    DialogTemplate{CoordinatesListTemplate, "", DialogFont::FixedPitch, 10, DialogFrame::SizingBorder, 49, 19, 138, 94,
                   CoordinatesListControls},
    DialogTemplate{PointCoordinatesTemplate, "", DialogFont::SansSerif, 8, DialogFrame::ThinBorder, 0, 0, 108, 90,
                   PointCoordinatesControls},
    DialogTemplate{GraphicsParametersTemplate, "Paramètres", DialogFont::SansSerif, 8, DialogFrame::Caption, 11, 11, 214,
                   181, GraphicsParametersControls},
    DialogTemplate{OtherParametersTemplate, "Répertoires", DialogFont::SansSerif, 8, DialogFrame::Caption, 11, 11, 340,
                   181, OtherParametersControls},
    DialogTemplate{TipOfTheDayTemplate, "Astuce du jour", DialogFont::SansSerif, 8, DialogFrame::CaptionAndClose, 0, 0,
                   312, 117, TipOfTheDayControls},
    DialogTemplate{AboutTemplate, "A PROPOS", DialogFont::SansSerif, 10, DialogFrame::CaptionAndClose, 6, 15, 119, 58,
                   AboutControls},
};

} // namespace

// The result points into constant static storage: it stays valid for the whole run and the caller
// must not free it.
const DialogTemplate* FindDialogTemplate(int templateId)
{
    // The loop variable has to be a reference: with a copy, the address returned below would
    // dangle as soon as the function ended.
    for (const DialogTemplate& t : Templates) {
        if (t.id == templateId)
            return &t;
    }
    // An unknown id gives null rather than a default dialog, so callers must test the result
    // before using it.
    return nullptr;
}

} // namespace tv
