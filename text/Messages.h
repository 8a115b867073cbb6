// The localised message boxes and the fixed point-limit message.
#pragma once

#include "text/UserInterface.h"

#include <optional>
#include <string>

namespace tv {

enum MessageBoxId : int {
    MsgTooManyPoints = 1,
    MsgCannotCreate = 2,
    MsgCannotWrite = 3,
    MsgSaveChanges = 4,
    MsgTooltipProblem = 5,
    MsgDisplayProblem = 6,
    MsgWon = 7,
    MsgNeedBlackAndWhite = 8,
    MsgCannotOpen = 9,
    MsgNoStatusBar = 10,
    MsgNoToolbar = 11,
};

constexpr const char* ProgramName = "TorVelin";

// Where the engine's messages go, and in which language (1 French, anything
// else English), read at the moment a message is shown.
struct Messenger {
    UserInterface& ui;
    const int& language;
};

// The text of a message in a language: exactly 1 is French, any other value
// English; an id outside the language's table gives "err # <id>". The file
// name is appended for MsgCannotCreate and MsgCannotWrite only.
std::string MessageText(int language, int id, const std::optional<std::string>& fileName = std::nullopt);

MessageAnswer ShowMessage(const Messenger& messenger, int id, const std::optional<std::string>& fileName = std::nullopt,
                          MessageButtons buttons = MessageButtons::Ok);
void ShowNote(const Messenger& messenger, const std::string& text);
// The note that the snapshots went to folder, the state folder being unusable.
std::string SnapshotFolderFallbackText(int language, const std::string& folder);

// What can keep a change of the settings from their file.
enum class SettingsTrouble {
    Busy,        // another program holds its lock: the change waits in memory
    TooLarge,    // the file is too large to be settings: not read, not written
    CannotWrite, // the file cannot be written: the change holds for this run
};

// The note about the settings file at path.
std::string SettingsTroubleText(int language, SettingsTrouble trouble, const std::string& path);
// The same, short enough for the status bar's first part.
std::string SettingsTroubleStatusText(int language, SettingsTrouble trouble);

// "Pas plus de 3000 points" under "Erreur", French in both languages.
void ShowPointLimitMessage(const Messenger& messenger);

} // namespace tv
