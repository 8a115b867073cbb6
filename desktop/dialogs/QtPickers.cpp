// Qt's colour and folder dialogs, as the dialogs need them.
#include "desktop/dialogs/QtPickers.h"

#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>

namespace tv {

// Converts between stored colour numbers and QColor, and runs Qt's colour and folder dialogs
// modally. The colour chooser uses the two conversions for its starting colour, the custom colours
// and its result. For example, 0x00FF8000 becomes red 0, green 128, blue 255.
QColor ColourFromSetting(std::uint32_t bgr)
{
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF), static_cast<int>((bgr >> 16) & 0xFF));
}

std::uint32_t SettingFromColour(const QColor& colour)
{
    // Alpha is dropped and the top byte stays 0: red 255, green 128, blue 0 gives 0x000080FF.
    return static_cast<std::uint32_t>(colour.red()) | static_cast<std::uint32_t>(colour.green()) << 8 |
           static_cast<std::uint32_t>(colour.blue()) << 16;
}

std::uint32_t RunColourChooser(QWidget* owner, std::uint32_t initial, std::array<std::uint32_t, 16>& customColours)
{
    // Qt keeps custom colours for the whole application, not per dialog, so they are set before
    // the dialog is built.
    for (int i = 0; i < 16; ++i)
        QColorDialog::setCustomColor(i, ColourFromSetting(customColours[static_cast<std::size_t>(i)]));
    QColorDialog dialog(ColourFromSetting(initial), owner);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    const bool chosen = dialog.exec() == QDialog::Accepted;
    // This runs after Cancel too, so edited custom colours are kept even when the colour itself is
    // not.
    for (int i = 0; i < 16; ++i)
        customColours[static_cast<std::size_t>(i)] = SettingFromColour(QColorDialog::customColor(i));
    return chosen ? SettingFromColour(dialog.selectedColor()) : initial;
}

std::optional<std::string> RunFolderBrowser(QWidget* owner)
{
    const QString start = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    const QString folder = QFileDialog::getExistingDirectory(owner, QString(), start,
                                                             QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    // Qt returns an empty path when the user cancels.
    if (folder.isEmpty())
        return std::nullopt;
    return QDir::toNativeSeparators(folder).toStdString();
}

} // namespace tv
