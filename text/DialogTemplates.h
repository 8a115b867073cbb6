// The dialog templates as data: each dialog's controls with their French
// texts, positions and sizes in dialog units, in tab order.
#pragma once

#include <span>
#include <string_view>

namespace tv {

enum class ControlKind { Static, PushButton, Edit, HScrollBar, VScrollBar, ListBox, GroupBox, RadioButton, CheckBox, Icon, BlackFrame };

// Style bits of a control; each kind reads the ones that apply to it.
enum ControlStyle : unsigned {
    StyleNone = 0,
    AlignCentre = 1u << 0,
    AlignRight = 1u << 1,
    Bordered = 1u << 2,
    Disabled = 1u << 3,
    DefaultButton = 1u << 4,
    GroupStart = 1u << 5, // the first radio button of a group
    TabStop = 1u << 6,    // for the kinds that take no focus otherwise (scroll bars)
    MultiLine = 1u << 7,
};

constexpr int NoControlId = -1;

struct ControlTemplate {
    int id;
    ControlKind kind;
    std::string_view text;
    int x, y, width, height; // dialog units
    unsigned style;
};

// How the dialog's frame looks: a caption without system menu or close box,
// a caption with system menu and close box, or no caption at all (with a
// thin or a sizing border).
enum class DialogFrame { Caption, CaptionAndClose, ThinBorder, SizingBorder };

enum class DialogFont { SansSerif, FixedPitch };

struct DialogTemplate {
    int id;
    std::string_view caption;
    DialogFont font;
    int pointSize;
    DialogFrame frame;
    int x, y, width, height; // dialog units; x, y from the owner's client area
    std::span<const ControlTemplate> controls;
};

// Template numbers.
enum : int {
    AboutTemplate = 103,
    GraphicsParametersTemplate = 104,
    DeformationsTemplate = 105,
    CoordinatesListTemplate = 106,
    PointCoordinatesTemplate = 107,
    OtherParametersTemplate = 108,
    TipOfTheDayTemplate = 152,
};

// The template of that number, or nullptr.
const DialogTemplate* FindDialogTemplate(int templateId);

} // namespace tv
