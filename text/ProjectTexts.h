// The texts of the project commands, the recent files and the recovery offer, in both languages.
#pragma once

#include <cstddef>
#include <string>

namespace tv {

// One run that ended without closing, as the offer names it: its picture's
// file name (when it showed one), its number of points and the time of its
// newest snapshot ("HH:MM"): "rib.jpg, 160 points, saved at 14:05".
std::string RecoveryOfferLine(int language, const std::string& picture, int points, const std::string& savedAt);
// The offer made at start for one such run, named by its line. French for
// language 1, English otherwise, as every message.
std::string RecoveryQuestionText(int language, const std::string& offerLine);
// The same for a run without a picture.
std::string RecoveryQuestionText(int language, int points, const std::string& savedAt);
// The question above the list when several runs ended without closing.
std::string RecoveryListText(int language, std::size_t runs);

// The note shown when a recent file has gone: it is taken off the list.
std::string RecentFileGoneText(int language, const std::string& path);

} // namespace tv
