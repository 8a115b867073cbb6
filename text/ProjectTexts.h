// The texts of the project commands, the recent files and the recovery offer, in both languages.
#pragma once

#include <string>

namespace tv {

// The offer made at start for the outline of a run that ended without
// closing: its number of points and the time of its newest snapshot
// ("HH:MM"). French for language 1, English otherwise, as every message.
std::string RecoveryQuestionText(int language, int points, const std::string& savedAt);

// The note shown when a recent file has gone: it is taken off the list.
std::string RecentFileGoneText(int language, const std::string& path);

} // namespace tv
