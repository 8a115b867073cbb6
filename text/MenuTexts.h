// The main window's menu: the French template with its check marks, the
// French and English labels laid over it, and the relabelling.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace tv {

class UserInterface;

enum class MenuRowKind {
    Popup,      // opens a top-level pop-up; the rows up to the next Popup are its items
    Item,       // a command of the current pop-up
    Separator,  // in the current pop-up
    TopCommand, // a command on the menu bar itself
};

// One row of the menu in the order the menu shows it. Top-level entries are
// addressed by position, items by command id. An empty french or english
// label means the row is not relabelled in that language. "\t" separates a
// label from its accelerator text.
struct MenuRow {
    MenuRowKind kind;
    int id;       // command id (Item, TopCommand), 0 otherwise
    int position; // top-level position (Popup, TopCommand), -1 otherwise
    std::string_view templateLabel;
    std::string_view french;
    std::string_view english;
    bool checked = false; // initial check mark of the template
};

std::span<const MenuRow> MenuTemplate();

// What relabelling needs of a built menu: replace one label, keeping the
// item's check mark, enabled state and pop-up. False when there is no such item.
class MenuLabelTarget {
public:
    virtual ~MenuLabelTarget() = default;
    virtual bool SetLabel(int item, bool byPosition, const std::string& text) = 0;
};

// Replaces one label; on failure shows "TORVELIN" under "Erreur Texte Menu"
// (OK, no icon) and returns false.
bool SetMenuItemLabel(MenuLabelTarget& menu, UserInterface& ui, int item, bool byPosition, const std::string& text);

// Language 1 applies the French column, 2 the English one, in table order; a
// failed item does not stop the others. Any other language leaves the
// template labels.
void RelabelMenu(MenuLabelTarget& menu, UserInterface& ui, int language);

} // namespace tv
