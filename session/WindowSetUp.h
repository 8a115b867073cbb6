// The set-up steps that end the creation of the main window, in their order,
// with what a bar that cannot be made leaves undone.
#pragma once

namespace tv {

struct AppState;
struct Messenger;

// What the steps need of the window and of the settings.
class WindowSetUpSteps {
public:
    virtual ~WindowSetUpSteps() = default;
    virtual bool CreateToolbar() = 0;
    virtual bool CreateStatusBar() = 0;
    virtual int ReadTipsSetting() = 0; // Tips, default 1
    virtual void RelabelMenu() = 0;
    virtual void SetTipsCheckMark(bool checked) = 0;
    virtual int ReadSoundSetting() = 0; // SON, default 1
};

// Toolbar, status bar, start-up tips flag, menu labels, the tips item's check
// mark, hover sound. A bar that cannot be made shows MsgNoToolbar or
// MsgNoStatusBar and ends the set-up there: the menu keeps the template
// labels, the tips flag stays 1 and the hover sound 0.
void RunWindowSetUp(AppState& state, const Messenger& messenger, WindowSetUpSteps& steps);

// The tips item (40034): the check mark is the state. Returns the new mark
// and the Tips value to write ("0" when the mark was there, else "1").
struct TipsToggle {
    bool checked;
    int tipsValue;
};
TipsToggle ToggleTips(bool wasChecked);

} // namespace tv
