// The closing question and the save its Yes makes.
#include "session/ClosingQuestion.h"

#include "files/CoordinateFile.h"
#include "session/CommandIds.h"
#include "session/DialogStart.h"
#include "session/FileCommands.h"
#include "session/ImageCommands.h"
#include "session/ProjectCommands.h"
#include "state/AppState.h"
#include "text/Messages.h"

namespace tv {

bool SaveWorkBeforeLeaving(AppState& state, const Messenger& messenger)
{
    // The work is the project when it has one: the outline with its place
    // on the picture, which reopening the picture brings back.
    if (!state.projectName.empty())
        return SaveProject(state, messenger);
    // The dialog writes a .DAT, so it offers one (the buffer may end in TVL).
    FileDialogRequest request{SaveDialogStartName(state, "DAT", CurrentFolder()), FiltersFor(FilterKind::Dat, messenger.language)};
    request.writtenName = DatExportName;
    const std::optional<std::string> chosen = messenger.ui.PickSaveFile(request);
    return chosen && ExportNamedFile(state, messenger, CmdExportDat, *chosen);
}

bool ConfirmClose(AppState& state, const Messenger& messenger)
{
    if (!state.unsavedChanges)
        return true;
    if (ShowMessage(messenger, MsgSaveChanges, std::nullopt, MessageButtons::YesNo) != MessageAnswer::Yes)
        return true;
    return SaveWorkBeforeLeaving(state, messenger);
}

bool AskBeforeDiscarding(AppState& state, const Messenger& messenger)
{
    if (!state.unsavedChanges)
        return true;
    switch (ShowMessage(messenger, MsgSaveChanges, std::nullopt, MessageButtons::YesNoCancel)) {
    case MessageAnswer::Yes: return SaveWorkBeforeLeaving(state, messenger);
    case MessageAnswer::No: return true;
    case MessageAnswer::Ok:
    case MessageAnswer::Cancel: break;
    }
    return false;
}

bool CloseImageCommand(AppState& state, const Messenger& messenger)
{
    if (!state.image || !AskBeforeDiscarding(state, messenger))
        return false;
    return CloseImageFile(state);
}

} // namespace tv
