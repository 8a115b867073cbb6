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
    Ok,
    Cancel,
};

// French for language 1, English otherwise.
std::string WingTextFor(int language, WingText text);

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
