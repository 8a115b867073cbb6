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

// Why a trace left the Drawing as it was.
enum class TraceProblem {
    NoPicture,   // no image open
    NoInk,       // nothing dark enough
    NotClosed,   // the line does not close: a gap too wide
    TooMuchWork, // the bound on time or memory, or memory ran out
    NotProfileShaped, // ink, but nothing shaped as a profile
    TouchesEdge,      // the profile is cut by the picture's border
    SeveralProfiles,  // several profiles and none chosen (count: how many)
    TooManyPoints,    // more points asked than the outline holds (count: how many fit)
    ProfilesTouch,    // outlines drawn touching one another
    LineAlongOutline, // a line along the outline, or something large joined to it
};

// The message of the trace command, naming the cause and what to do;
// count is the number the problem names, if any. French for language 1,
// English otherwise.
std::string TraceProblemText(int language, TraceProblem problem, int count = 0);

// The texts of the trace dialog, its progress bar and its notes.
enum class TraceText {
    DialogCaption, // also the menu item, with "…", and the toolbar tooltip
    PointCount,
    Spacing,
    Cosine,
    Even,
    Progress,
    Ok,
    Cancel,
    PickRib,   // when the page holds several profiles
    Busy,      // a command refused while the trace dialog is open
};

std::string TraceTextFor(int language, TraceText text);

// The status bar's note after a trace: how many points it put in the Drawing.
std::string TracedPointsNote(int language, int count);

} // namespace tv
