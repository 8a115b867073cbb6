// The picture command: any picture the decoder reads, cut to the one-bit bitmap and opened as the bitmap open does.
#pragma once

#include "core/Document.h"
#include "core/ViewTransform.h"
#include "files/ImageDib.h"
#include "picture/DecodedPicture.h"
#include "picture/PictureDecoder.h"
#include "session/FileCommands.h"
#include "picture/trace/OutlineTracer.h"
#include "picture/PictureToBitmap.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tv {

struct AppState;
struct FileDialogRequest;
struct Messenger;

// The open dialog of the picture command: the default folder and "*.*",
// the picture formats, then every file.
FileDialogRequest PictureOpenRequest(std::string_view defaultFolder, int language);

// Whether a file named on the command line is opened by the picture command:
// the picture formats other than .BMP and .DIB, which stay with the bitmap
// open. By extension, without regard to case.
bool IsPictureFileName(std::string_view path);

// What the picture command may change, kept so that Cancel puts it back.
struct StateBeforePicture {
    std::optional<ImageDib> image;
    std::shared_ptr<const TracePicture> tracePicture;
    Drawing drawing;
    ViewTransform view;
    ViewChoices choices; // the preview may have fitted the zoom
    ImageOffset imageOffset;
    ScrollRanges scrollRanges;
    std::string fileName;
};
StateBeforePicture SaveStateBeforePicture(const AppState& state);
void RestoreStateBeforePicture(AppState& state, StateBeforePicture before);

// When the picture cannot be used, shows the message naming the file (and
// the size when the size is the fault) and returns false; the state is not
// touched either way. A file the decoder could not open is told to the user
// interface first (FileNotFound).
bool CheckDecodedPicture(const Messenger& messenger, const std::string& name, const DecodedPicture& decoded);

// The picture's evening-out (in the picture's own memory) and automatic
// threshold; nullopt, with the message naming the file, when memory runs short.
std::optional<PreparedPicture> PreparePictureFor(const Messenger& messenger, const std::string& name, GreyImage grey);

// The cut of the choices as the one-bit bitmap; nullopt, with the message
// naming the file, when the thinning refuses the ink or memory runs short.
std::optional<ImageDib> CutPictureFor(const Messenger& messenger, const std::string& name,
                                      const PreparedPicture& prepared, const PictureChoices& choices);

// The message for memory that ran short while a picture was opened.
void ShowPictureMemoryProblem(const Messenger& messenger, const std::string& name);

// The cut shown while the user chooses: cut is as CutPictureFor's but
// silent, the unthinned cut where the thinning refuses the ink; with the
// thinning, ink is the cut before it, which the window shows beneath the
// thinned lines so that a filled rib still looks filled. nullopt when memory
// runs short.
struct PreviewLayers {
    ImageDib cut;
    std::optional<ImageDib> ink;
};
std::optional<PreviewLayers> PreviewCut(const PreparedPicture& prepared, const PictureChoices& choices);

// Shows bitmap as the run's picture while the threshold is chosen: the
// image, the scroll ranges and the ImageOffset as opening it would set them;
// the Drawing is left alone.
void PreviewPictureBitmap(AppState& state, ImageDib bitmap);

// Opens bitmap as the run's picture after the checks, as the bitmap open
// does: the image, the scroll ranges, an empty Drawing, the ImageOffset in
// the middle of the picture, then the project file beside the picture. name
// is the dialogs' file-name buffer; its extension, whatever its length,
// becomes "TVL" (wing.jpeg reads wing.TVL).
void OpenPictureBitmap(AppState& state, const Messenger& messenger, std::string& name, ImageDib bitmap);

// The end of the command once the choices are made: opens bitmap (the cut
// of prepared by choices) as OpenPictureBitmap does and keeps the evened
// grey with the chosen threshold as the picture the trace command reads.
void OpenPreparedPicture(AppState& state, const Messenger& messenger, std::string& name, ImageDib bitmap,
                         PreparedPicture prepared, const PictureChoices& choices);

// Whether the one-bit cut is made: a run that only traces the picture (the
// trace reads the evened grey) and never shows or reads its bitmap is
// spared the cut's time and a byte per pixel of memory.
enum class PictureCut { Needed, NotNeeded };

// The command without a dialog: checks the decoded picture, cuts it with the
// choices and opens the bitmap. Returns the threshold used, or nullopt when
// the picture was refused (the state is then as it was). The picture is
// evened out in its own memory: a large one is not copied. With NotNeeded
// the picture opens with no bitmap (no image; the trace picture, the
// ranges and the offset of its size), and the cut's refusals (too much ink
// to thin) do not arise.
std::optional<int> OpenPictureFile(AppState& state, const Messenger& messenger, std::string& name,
                                   DecodedPicture decoded, const PictureChoices& choices,
                                   PictureCut cut = PictureCut::Needed);

// The picture a project file belongs to: the file of the same name beside
// it, found without regard to case, the one-bit .BMP (or .DIB) first, then
// the picture formats in turn. nullopt when there is none.
std::optional<std::string> PictureBesideProject(const std::string& project);

// Opens the picture at path without a dialog, with the project file beside
// it, as its own command would: a one-bit .BMP or .DIB by the bitmap open,
// any other picture through decode (nullptr: none), cut at its automatic
// threshold. Returns whether it was opened; otherwise the state is as
// before, a refusal told as the command tells it.
bool OpenPictureWithoutDialog(AppState& state, const Messenger& messenger, const std::string& path,
                              TvDecodeGreyPictureFn decode);

// Opening a project file in the window (File ▸ Open, a recent file, a drop,
// a file given at start): its picture beside it opened first, which reads
// the project; without one, the project alone. An opened project is the
// work as saved, journalled as one change.
CommandEffects OpenProjectWithPicture(AppState& state, const Messenger& messenger, const std::string& path,
                                      TvDecodeGreyPictureFn decode);

} // namespace tv
