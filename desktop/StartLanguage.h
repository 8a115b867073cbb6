// The interface language the desktop program starts in.
#pragma once

namespace tv {

class SettingsStore;

// The stored Langue when the key is there; else the language of the user's
// locale (its variables, or where a platform keeps it elsewhere and none is
// set, the languages Qt lists for the user). Writes nothing.
int DesktopStartLanguage(SettingsStore& store);

} // namespace tv
