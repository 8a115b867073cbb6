// The texts of the wing commands: matching a profile's stations, the profiles between two, the rib at its real size.
#pragma once

#include <string>

namespace tv {

enum class WingText {
    RibCaption,     // the chord dialog's caption (the menu's labels are in the menu table)
    RibChord,       // its label
    RibsCaption,    // the number of ribs between two .DATs: caption
    RibsCount,      // and label
    PageCaption,    // the page corners dialog: caption
    PageHint,       // the line over the photo
    PageStraighten, // the check box
    PageClickHint,  // the line over the photo when no page was found
    PagePlaceAgain, // the button that takes the corners away to place them again
    PageCornersBad, // the corners make no quadrilateral
    PaperLabel,     // the paper's proportions: the list's label
    PaperAsSeen,    // its first entry: A4, Letter or their own, as the corners show
    PaperOwn,       // its last: the corners' own proportions
    Ok,
    Cancel,
    Straightening,      // the status bar's note while the page is straightened, before its percentage
    StraighteningBusy,  // a command refused meanwhile
    StraightenCancelled,
    StraightenFailed,   // a message: the page could not be made
};

// French for language 1, English otherwise.
std::string WingTextFor(int language, WingText text);

// The line under the photo while corners are placed: which one to click
// next (corner 0 top left ... 3 bottom left, clockwise as seen).
std::string PageNextCornerText(int language, int corner);

// The line under the photo once four corners are placed: the paper they
// make, paper 0 A4, 1 Letter, 2 its own proportions (aspect: long side over
// short).
std::string PagePaperText(int language, int paper, double aspect);

// The status bar's note while the page is straightened.
std::string StraighteningNote(int language, int percent);

enum class WingProblem {
    NoOutline,   // nothing to match or export: no outline with a chord
    NoProfile,   // the .DAT holds no profile to take stations from
    BadChord,    // a chord outside 0.01 ... 100000 mm
};

// The message; fileName is the .DAT for NoProfile. French for language 1,
// English otherwise.
std::string WingProblemText(int language, WingProblem problem, const std::string& fileName = {});

// The note after ribs were written: how many, the first and the last name.
std::string RibsWrittenText(int language, int count, const std::string& first, const std::string& last);

} // namespace tv
