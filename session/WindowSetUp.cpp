// The last creation steps of the main window.
#include "session/WindowSetUp.h"

#include "state/AppState.h"
#include "text/Messages.h"

namespace tv {

// Drives the last creation steps through the WindowSetUpSteps interface and stores the two
// settings read in the shared state. The first bar that fails ends the run, so nothing is read
// after it.
void RunWindowSetUp(AppState& state, const Messenger& messenger, WindowSetUpSteps& steps)
{
    if (!steps.CreateToolbar()) {
        ShowMessage(messenger, MsgNoToolbar);
        return;
    }
    if (!steps.CreateStatusBar()) {
        ShowMessage(messenger, MsgNoStatusBar);
        return;
    }
    state.startupTipsFlag = steps.ReadTipsSetting();
    steps.RelabelMenu();
    // Any nonzero setting checks the mark, 2 as well as 1, while the state keeps the number as
    // read.
    steps.SetTipsCheckMark(state.startupTipsFlag != 0);
    state.hoverSound = steps.ReadSoundSetting();
}

TipsToggle ToggleTips(bool wasChecked)
{
    return wasChecked ? TipsToggle{false, 0} : TipsToggle{true, 1};
}

} // namespace tv
