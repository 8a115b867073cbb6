// The texts of the picture command: its messages and its threshold dialog (its menu label is in the menu table).
#pragma once

#include <cstdint>
#include <string>

namespace tv {

enum class PictureProblem { CannotOpen, Unsupported, Damaged, TooLarge, Empty, NoMemory, TooMuchInk };

// The message for a picture that cannot be opened, naming the file (and the
// size where the size is the fault). French for language 1, English
// otherwise, as every message.
std::string PictureProblemText(int language, PictureProblem problem, const std::string& fileName,
                               std::int64_t width = 0, std::int64_t height = 0);

// The note after an automatic recognition whose chain did not come back to
// its start (endGap: how far its end lies from its start, in drawing units):
// the Drawing is a piece of an outline, not a whole one.
std::string OpenOutlineNote(int language, std::int64_t endGap);

enum class PictureText {
    DialogCaption,
    Threshold,       // label of the slider and its number field
    Automatic,       // the button that puts the automatic threshold back
    SpecksBefore,    // "remove specks smaller than" [N] "pixels"
    SpecksAfter,
    Thin,
    KeepLargest,
    Ok,
    Cancel,
};

// French for language 1, English otherwise.
std::string PictureTextFor(int language, PictureText text);

} // namespace tv
