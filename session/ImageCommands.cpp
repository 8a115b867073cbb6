// Opening a .BMP as the run's picture, with the project file beside it.
#include "session/ImageCommands.h"

#include "core/Drawing.h"
#include "files/ImageDib.h"
#include "files/ProjectFile.h"
#include "history/Snapshots.h"
#include "session/RecentFiles.h"
#include "state/AppState.h"
#include "text/Messages.h"

#include <algorithm>

namespace tv {

void OpenImageFile(AppState& state, const Messenger& messenger, std::string& name)
{
    FreeImageDib(state.image);
    state.tracePicture.reset();
    ImageChanged(state);
    // The picture shown until now has gone, whatever comes of this one.
    state.picturePath.clear();
    RecordRunPicture(state.doc.journal, state.picturePath);
    if (!LoadImageDib(state.image, name))
        messenger.ui.FileNotFound(name);
    if (!state.image) {
        ShowMessage(messenger, MsgCannotOpen);
        return;
    }
    const ImageDib& image = *state.image;
    // Plain ranges from the picture; the stored scroll positions stay as they are.
    const std::int32_t vMax = std::max<std::int32_t>(state.client.height, ImageDibHeight(image));
    const std::int32_t hMax = std::max<std::int32_t>(state.client.width, ImageDibWidth(image));
    state.scrollRanges.vertical = {0, vMax, vMax / 2};
    state.scrollRanges.horizontal = {0, hMax, hMax / 2};

    if (ImageDibBitCount(image) > 1) {
        ShowMessage(messenger, MsgNeedBlackAndWhite);
        FreeImageDib(state.image);
        return;
    }
    const std::int32_t imageHeight = ImageDibHeight(image);
    const std::string chosen = name; // the project reader makes it end in TVL
    ClearDrawing(state.doc.drawing);
    state.doc.imageOffset = {state.doc.view.originX, imageHeight / 2};
    AddRecentFile(state.recentFiles, name);
    LoadProjectFile(state.doc, messenger, name);
    state.projectName = name; // what the load read is where Save project writes
    PictureOpened(state, messenger, chosen);
}

void PictureOpened(AppState& state, const Messenger& messenger, const std::string& picture)
{
    state.picturePath = RecentFilePath(picture);
    RecordRunPicture(state.doc.journal, state.picturePath);
    // The outline the picture came with is the work as saved, and one
    // change: Undo puts back the outline from before it.
    RecordSnapshot(state.doc, messenger);
    state.unsavedChanges = false;
}

bool CloseImageFile(AppState& state)
{
    if (!state.image)
        return false;
    FreeImageDib(state.image);
    state.tracePicture.reset();
    ImageChanged(state);
    state.picturePath.clear();
    RecordRunPicture(state.doc.journal, state.picturePath);
    state.unsavedChanges = false;
    return true;
}

} // namespace tv
