// The engine's user interface on Qt Widgets: message boxes, file, colour and
// folder dialogs, and the event sounds.
#pragma once

#include "text/UserInterface.h"

#include <QPointer>
#include <QWidget>

namespace tv {

class QtUserInterface : public UserInterface {
public:
    // owner parents the file and colour dialogs (message boxes have none).
    void SetOwner(QWidget* owner) { m_owner = owner; }

    MessageAnswer ShowMessageBox(const std::string& text, const std::string& caption, MessageButtons buttons,
                                 MessageIcon icon) override;
    void PlaySound(SystemSound sound) override;
    void ShowNote(const std::string& text) override;
    std::optional<std::string> PickOpenFile(const FileDialogRequest& request) override;
    std::optional<std::string> PickSaveFile(const FileDialogRequest& request) override;
    std::uint32_t ChooseColour(std::uint32_t initial, std::array<std::uint32_t, 16>& custom) override;
    std::optional<std::string> BrowseForFolder() override;
    std::optional<std::size_t> ChooseFromList(const std::string& text, const std::string& caption,
                                              const std::vector<std::string>& choices) override;

private:
    std::optional<std::string> PickFile(const FileDialogRequest& request, bool save);
    QPointer<QWidget> m_owner;
};

} // namespace tv
