// A modal dialog built from its template: the controls placed in dialog
// units, the frame the template asks for, and Enter, Escape and the close
// request doing only what the dialog says.
#pragma once

#include "desktop/dialogs/DialogUnits.h"
#include "session/DialogSteps.h"
#include "text/DialogTemplates.h"

#include <QDialog>
#include <QHash>

#include <functional>

class QPushButton;

namespace tv {

class StepBar;

class TemplateDialog : public QDialog {
    Q_OBJECT
public:
    // owner: the window the dialog belongs to (may be null).
    TemplateDialog(const DialogTemplate& dialogTemplate, QWidget* owner);

    // The control of that id, or nullptr; each control's object name is its id.
    QWidget* Control(int id) const { return m_controls.value(id, nullptr); }
    template <class T>
    T* ControlAs(int id) const
    {
        return qobject_cast<T*>(Control(id));
    }
    QPushButton* Button(int id) const;
    StepBar* Bar(int id) const;

    // The text of a static, button, box or field.
    void SetControlText(int id, const QString& text);
    QString ControlText(int id) const;

    const DialogUnits& Units() const { return m_units; }
    const DialogTemplate& Template() const { return m_template; }

    // The English captions of the template when the language calls for them.
    void ApplyLanguage(int language);

    // Puts the dialog's client area at the template's position from the top-left
    // corner of ownerClient (the owner's client area), or of the screen.
    void PlaceFromOwnerClient(const QWidget* ownerClient);

    // The dialog's outer rectangle on the screen.
    QRect OuterRect() const { return frameGeometry(); }

    // Runs fn when the button of that id is clicked.
    void OnClicked(int id, std::function<void()> fn);
    // Escape clicks this button (the dialog's Cancel, or the one way out of a
    // dialog that has none), as a desktop's dialogs close on Escape.
    void SetEscapeButton(int id) { m_escapeButton = id; }

protected:
    // Escape: the escape button's click, else the cancel command.
    void reject() override;
    // The close box and the window manager's close request never close by
    // themselves: CloseRequested decides.
    void closeEvent(QCloseEvent* event) override;

    virtual void CancelCommand() {}
    virtual void CloseRequested() {}

private:
    void BuildControls();

    const DialogTemplate& m_template;
    DialogUnits m_units;
    QHash<int, QWidget*> m_controls;
    int m_escapeButton = NoControlId;
};

} // namespace tv
