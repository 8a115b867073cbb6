// Opening a picture of any format as the run's one-bit bitmap.
#include "session/PictureCommands.h"

#include "core/AsciiCase.h"
#include "core/Drawing.h"
#include "files/FileNames.h"
#include "files/ProjectFile.h"
#include "picture/Thinning.h"
#include "session/CommandIds.h"
#include "session/FileCommands.h"
#include "session/ImageCommands.h"
#include "session/RecentFiles.h"
#include "state/AppState.h"
#include "text/Messages.h"
#include "text/PictureTexts.h"
#include "text/UserInterface.h"

#include <algorithm>
#include <array>
#include <new>
#include <utility>

namespace tv {
namespace {

// Translates the decoder's refusal into the problem the message names. The one caller has already
// turned Ok away, so Ok shares the Damaged case only to keep the switch complete.
PictureProblem ProblemOf(PictureReadStatus status)
{
    switch (status) {
    case PictureReadStatus::CannotOpen:
        return PictureProblem::CannotOpen;
    case PictureReadStatus::Unsupported:
        return PictureProblem::Unsupported;
    case PictureReadStatus::TooLarge:
        return PictureProblem::TooLarge;
    case PictureReadStatus::Empty:
        return PictureProblem::Empty;
    case PictureReadStatus::NoMemory:
        return PictureProblem::NoMemory;
    case PictureReadStatus::Ok:
    case PictureReadStatus::Damaged:
        break;
    }
    return PictureProblem::Damaged;
}

void ShowPictureProblem(const Messenger& messenger, PictureProblem problem, const std::string& name,
                        std::int64_t width, std::int64_t height)
{
    messenger.ui.ShowMessageBox(PictureProblemText(messenger.language, problem, name, width, height), ProgramName,
                                MessageButtons::Ok, MessageIcon::Exclamation);
}

// The picture's bitmap (none when its cut is not needed), and the ranges
// and offset of its size.
void PutImage(AppState& state, std::optional<ImageDib> bitmap, std::int32_t width, std::int32_t height)
{
    state.image = std::move(bitmap);
    // The trace picture belongs to the image that was there before, so it goes with it.
    // KeepTracePicture must therefore run after PutImage, or its result would be dropped here.
    state.tracePicture.reset();
    ImageChanged(state);
    // The ranges the bitmap open sets; the stored positions stay.
    const std::int32_t vMax = std::max<std::int32_t>(state.client.height, height);
    const std::int32_t hMax = std::max<std::int32_t>(state.client.width, width);
    // The range covers the larger of window and picture, and the third value is its middle: a
    // 401-pixel-high picture in a 600-pixel client gives {0, 600, 300}.
    state.scrollRanges.vertical = {0, vMax, vMax / 2};
    state.scrollRanges.horizontal = {0, hMax, hMax / 2};
    // The offset takes half the picture's own height, not half the range: 200 for that 401-pixel
    // picture. The halving is integer division.
    state.doc.imageOffset = {state.doc.view.originX, height / 2};
}

void PutImage(AppState& state, ImageDib bitmap)
{
    // Both sizes are read before the bitmap is moved. Inside the call's argument list the move
    // could come first, since the order of arguments is not fixed.
    const std::int32_t width = ImageDibWidth(bitmap);
    const std::int32_t height = ImageDibHeight(bitmap);
    PutImage(state, std::move(bitmap), width, height);
}

// The open's steps after the image is put.
void OpenPutPicture(AppState& state, const Messenger& messenger, std::string& name)
{
    // Emptied before the load, so a picture with no project file beside it does not keep the
    // previous picture's outline.
    ClearDrawing(state.doc.drawing);
    // Recorded while name is still the picture's own, before the project reader changes its
    // extension.
    AddRecentFile(state.recentFiles, name);
    const std::string picture = name; // the project reader makes it end in TVL
    LoadProjectFile(state.doc, messenger, name);
    state.projectName = name; // what the load read is where Save project writes
    // Comes last because it journals the Drawing as it stands, which must already hold the
    // project's outline, and then marks the work as saved.
    PictureOpened(state, messenger, picture);
}

void KeepTracePicture(AppState& state, PreparedPicture prepared, const PictureChoices& choices)
{
    // The tracer reads the evened grey itself, not the cut: a thinned or
    // despeckled bitmap has lost the line's width and the filled shapes.
    auto picture = std::make_shared<TracePicture>();
    // The threshold is worked out while prepared is still whole; the next line moves the grey out
    // of it.
    picture->threshold = ChosenThreshold(prepared, choices);
    picture->grey = std::move(prepared.evened);
    // Published only once it is filled in. The state holds it as shared and const, so a saved
    // state can keep the same picture without copying its pixels.
    state.tracePicture = std::move(picture);
}

} // namespace

void OpenPictureBitmap(AppState& state, const Messenger& messenger, std::string& name, ImageDib bitmap)
{
    PutImage(state, std::move(bitmap));
    OpenPutPicture(state, messenger, name);
}

FileDialogRequest PictureOpenRequest(std::string_view defaultFolder, int language)
{
    FileDialogRequest request;
    request.startName = OpenStartName(defaultFolder, "*.*");
    request.filters = {{"Images", "*.png *.jpg *.jpeg *.tif *.tiff *.webp *.bmp *.dib *.gif *.pbm *.pgm *.ppm"},
                       {language == 1 ? "Tous les fichiers" : "All files", "*"}};
    return request;
}

constexpr std::array<const char*, 10> PictureExtensions{"png", "jpg", "jpeg", "tif", "tiff",
                                                         "webp", "gif", "pbm", "pgm", "ppm"};

bool IsPictureFileName(std::string_view path)
{
    const std::string_view file = path.substr(FileNameStart(path));
    // The last dot of the file name alone counts: "scan.v2.PNG" gives "PNG", while a dot in a
    // folder's name is ignored. A name without a dot, or ending in one, is no picture.
    const std::size_t dot = file.rfind('.');
    if (dot == std::string_view::npos)
        return false;
    const std::string_view ext = file.substr(dot + 1);
    for (const char* known : PictureExtensions)
        if (EqualNoCase(ext, known))
            return true;
    return false;
}

StateBeforePicture SaveStateBeforePicture(const AppState& state)
{
    // The values follow the member order of StateBeforePicture, so a member added there needs its
    // place here too. Everything PutImage sets directly is among them, which is what lets a
    // preview be undone.
    return {state.image,        state.tracePicture, state.doc.drawing,  state.doc.view,
            state.choices,      state.doc.imageOffset, state.scrollRanges, state.fileName};
}

void RestoreStateBeforePicture(AppState& state, StateBeforePicture before)
{
    state.image = std::move(before.image);
    state.tracePicture = std::move(before.tracePicture);
    // Announced after both the image and the trace picture are back, as PutImage does after
    // replacing them.
    ImageChanged(state);
    state.doc.drawing = before.drawing;
    state.doc.view = before.view;
    state.choices = before.choices;
    state.doc.imageOffset = before.imageOffset;
    state.scrollRanges = before.scrollRanges;
    state.fileName = std::move(before.fileName);
}

bool CheckDecodedPicture(const Messenger& messenger, const std::string& name, const DecodedPicture& decoded)
{
    // The decoder's own verdict comes first, as the grey image is only examined after an Ok. The
    // later checks do not rely on that Ok: they test for an empty size, then the accepted size,
    // then the pixel count.
    if (decoded.status != PictureReadStatus::Ok) {
        if (decoded.status == PictureReadStatus::CannotOpen)
            messenger.ui.FileNotFound(name);
        ShowPictureProblem(messenger, ProblemOf(decoded.status), name, decoded.width, decoded.height);
        return false;
    }
    const GreyImage& grey = decoded.grey;
    if (grey.width == 0 || grey.height == 0) {
        ShowPictureProblem(messenger, PictureProblem::Empty, name, grey.width, grey.height);
        return false;
    }
    if (!PictureSizeAccepted(grey.width, grey.height)) {
        ShowPictureProblem(messenger, PictureProblem::TooLarge, name, grey.width, grey.height);
        return false;
    }
    // One grey value per pixel is required: 100 by 50 needs exactly 5000. The sides are widened
    // before multiplying so that the product is not formed in 32 bits.
    if (grey.pixels.size() != static_cast<std::size_t>(grey.width) * static_cast<std::size_t>(grey.height)) {
        ShowPictureProblem(messenger, PictureProblem::Damaged, name, grey.width, grey.height);
        return false;
    }
    return true;
}

std::optional<PreparedPicture> PreparePictureFor(const Messenger& messenger, const std::string& name, GreyImage grey)
{
    // Kept aside because grey is moved into the call, and the message for a failed allocation
    // still needs the size.
    const std::int32_t width = grey.width, height = grey.height;
    try {
        return PreparePicture(std::move(grey));
    } catch (const std::bad_alloc&) {
        ShowPictureProblem(messenger, PictureProblem::NoMemory, name, width, height);
        return std::nullopt;
    }
}

std::optional<ImageDib> CutPictureFor(const Messenger& messenger, const std::string& name,
                                      const PreparedPicture& prepared, const PictureChoices& choices)
{
    try {
        // An empty result means the thinning refused the ink. Building the bitmap is inside the
        // try as well, so running short there gives the memory message, and both failures end at
        // the nullopt below.
        if (std::optional<InkMask> cut = CutPicture(prepared, choices))
            return MakeBlackAndWhiteDib(*cut);
        ShowPictureProblem(messenger, PictureProblem::TooMuchInk, name, prepared.evened.width, prepared.evened.height);
    } catch (const std::bad_alloc&) {
        ShowPictureProblem(messenger, PictureProblem::NoMemory, name, prepared.evened.width, prepared.evened.height);
    }
    return std::nullopt;
}

void ShowPictureMemoryProblem(const Messenger& messenger, const std::string& name)
{
    // The size is passed as 0 by 0 because this caller has none to give.
    ShowPictureProblem(messenger, PictureProblem::NoMemory, name, 0, 0);
}

std::optional<PreviewLayers> PreviewCut(const PreparedPicture& prepared, const PictureChoices& choices)
{
    try {
        // Works on a copy of the choices with thinning off, so the full ink is obtained first and
        // the caller's choices stay as they are.
        PictureChoices unthinned = choices;
        unthinned.thin = false;
        const std::optional<InkMask> ink = CutPicture(prepared, unthinned); // never refused unthinned
        if (!choices.thin)
            return PreviewLayers{MakeBlackAndWhiteDib(*ink), std::nullopt};
        // ThinLines works in place, so it gets a copy. The untouched ink serves as the layer
        // beneath, or as the whole preview when the thinning refuses.
        InkMask lines = *ink;
        if (!ThinLines(lines))
            return PreviewLayers{MakeBlackAndWhiteDib(*ink), std::nullopt};
        return PreviewLayers{MakeBlackAndWhiteDib(lines), MakeBlackAndWhiteDib(*ink)};
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

void PreviewPictureBitmap(AppState& state, ImageDib bitmap)
{
    // Neither the Drawing, the recent files nor the journal is involved, so
    // RestoreStateBeforePicture can take the preview back completely.
    PutImage(state, std::move(bitmap));
}

std::optional<int> OpenPictureFile(AppState& state, const Messenger& messenger, std::string& name,
                                   DecodedPicture decoded, const PictureChoices& choices, PictureCut cut)
{
    // Every step that can refuse the picture comes before the first change to the state, so an
    // early nullopt leaves the previous picture open.
    if (!CheckDecodedPicture(messenger, name, decoded))
        return std::nullopt;
    std::optional<PreparedPicture> prepared = PreparePictureFor(messenger, name, std::move(decoded.grey));
    if (!prepared)
        return std::nullopt;
    if (cut == PictureCut::NotNeeded) {
        // Read before prepared is moved away below; the return value needs it afterwards.
        const int threshold = ChosenThreshold(*prepared, choices);
        PutImage(state, std::nullopt, prepared->evened.width, prepared->evened.height);
        OpenPutPicture(state, messenger, name);
        // Has to follow PutImage, which clears the trace picture.
        KeepTracePicture(state, std::move(*prepared), choices);
        return threshold;
    }
    std::optional<ImageDib> bitmap = CutPictureFor(messenger, name, *prepared, choices);
    if (!bitmap)
        return std::nullopt;
    // Taken now because the next call moves prepared away.
    const int threshold = ChosenThreshold(*prepared, choices);
    OpenPreparedPicture(state, messenger, name, std::move(*bitmap), std::move(*prepared), choices);
    return threshold;
}

void OpenPreparedPicture(AppState& state, const Messenger& messenger, std::string& name, ImageDib bitmap,
                         PreparedPicture prepared, const PictureChoices& choices)
{
    OpenPictureBitmap(state, messenger, name, std::move(bitmap));
    // Kept after the open, since opening the bitmap resets the trace picture on its way.
    KeepTracePicture(state, std::move(prepared), choices);
}

std::optional<std::string> PictureBesideProject(const std::string& project)
{
    std::string stem = project;
    const std::size_t start = FileNameStart(stem);
    // Cuts only an extension of the file name itself: "wing.v2.TVL" becomes "wing.v2", a dot in a
    // folder's name is left alone, and a name that merely starts with a dot stays whole.
    if (const std::size_t dot = stem.rfind('.'); dot != std::string::npos && dot > start)
        stem.resize(dot);
    std::vector<std::string> extensions{"BMP", "DIB"};
    for (const char* ext : PictureExtensions)
        extensions.emplace_back(ext);
    for (const std::string& ext : extensions) {
        // For "wing.TVL" this tries wing.BMP, wing.DIB, wing.png and so on, and the first that can
        // be opened wins.
        const std::string found = ResolveReadPath(stem + "." + ext);
        if (CanOpenForReading(found))
            return found;
    }
    return std::nullopt;
}

bool OpenPictureWithoutDialog(AppState& state, const Messenger& messenger, const std::string& path,
                              TvDecodeGreyPictureFn decode)
{
    if (!IsPictureFileName(path)) {
        // A bitmap the bitmap open takes: one bit per pixel. Any other goes
        // to the decoder, which reads every .BMP.
        std::optional<ImageDib> peek;
        // The file is loaded into a local first because OpenImageFile frees the current picture
        // before it reads anything. A file it would turn down must be found out while that picture
        // is still there.
        if (LoadImageDib(peek, path) && peek && ImageDibBitCount(*peek) == 1) {
            // Releases the trial copy so that two copies of the bitmap are not held during the
            // real load.
            peek.reset();
            state.fileName = path;
            OpenImageFile(state, messenger, state.fileName);
            // The file is read a second time by the open, so success is judged by whether an image
            // is there now.
            return state.image.has_value();
        }
    }
    // Without a decoder there is nothing left to try, and the caller is told so without a message.
    if (!decode)
        return false;
    // The open rewrites its name buffer, so it works on a local one; the state's file name changes
    // only after success, and then carries the TVL extension.
    std::string name = path;
    if (!OpenPictureFile(state, messenger, name, DecodePictureFile(path, decode), PictureChoices{},
                         PictureCut::Needed))
        return false;
    state.fileName = name;
    return true;
}

CommandEffects OpenProjectWithPicture(AppState& state, const Messenger& messenger, const std::string& path,
                                      TvDecodeGreyPictureFn decode)
{
    if (const std::optional<std::string> picture = PictureBesideProject(path)) {
        // The picture's open has already loaded the project beside it, so nothing more is read
        // here. If the picture is refused, control falls through to opening the project alone.
        if (OpenPictureWithoutDialog(state, messenger, *picture, decode)) {
            AddRecentFile(state.recentFiles, path); // what was opened, after the picture
            return {true, true};
        }
    }
    return OpenNamedFile(state, messenger, CmdOpenProject, path);
}

} // namespace tv
