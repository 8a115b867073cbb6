// Everything the engine asks of the user goes through this narrow interface.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tv {

// YesNoCancel: the question asked before work is replaced; Cancel (and
// Escape) keeps everything as it is.
enum class MessageButtons { Ok, YesNo, YesNoCancel };
enum class MessageIcon { None, Exclamation };
enum class MessageAnswer { Ok, Yes, No, Cancel };

// The platform sounds the engine plays (recognition end, hover sound).
enum class SystemSound { SimpleBeep, Asterisk, Exclamation, Hand, Question, Default };

// One pair of a file dialog's filter: the description and its pattern.
struct FileFilter {
    std::string description;
    std::string pattern;
    friend bool operator==(const FileFilter&, const FileFilter&) = default;
};

// What an open or save dialog starts with: the name field (folder + pattern,
// or the last name used), the filter and the suffix added to a name typed
// without one.
struct FileDialogRequest {
    std::string startName;
    std::vector<FileFilter> filters;
    std::string defaultSuffix = "bmp";
    // Save dialogs: the name the writer will write for a chosen name (it
    // forces its extension), so the dialog asks about replacing that file.
    std::function<std::string(const std::string&)> writtenName = {};
};

class UserInterface {
public:
    virtual ~UserInterface() = default;
    // A modal box; returns the button pressed.
    virtual MessageAnswer ShowMessageBox(const std::string& text, const std::string& caption, MessageButtons buttons,
                                         MessageIcon icon) = 0;
    virtual void PlaySound(SystemSound sound) = 0;
    // A note that asks nothing and is no failure (the command line does not
    // count it as a message).
    virtual void ShowNote(const std::string& text) { (void)text; }

    // The chosen file's path, or nullopt when the dialog is cancelled. The
    // save dialog asks before replacing an existing file. Without a dialog to
    // show, nothing is chosen.
    virtual std::optional<std::string> PickOpenFile(const FileDialogRequest&) { return std::nullopt; }
    virtual std::optional<std::string> PickSaveFile(const FileDialogRequest&) { return std::nullopt; }
    // The colour chooser, fully expanded, opened on initial (0x00BBGGRR) with
    // the run's 16 custom colours, which it may change. Returns the colour it
    // holds when it closes: the chosen one, or initial when it was cancelled.
    virtual std::uint32_t ChooseColour(std::uint32_t initial, std::array<std::uint32_t, 16>& customColours)
    {
        (void)customColours;
        return initial;
    }
    // The folder browser: the chosen folder's path, or nullopt when cancelled.
    virtual std::optional<std::string> BrowseForFolder() { return std::nullopt; }
    // A Yes/No question over a list of choices, the first one chosen at the
    // start: the index chosen when the answer is Yes, nullopt for No. Without
    // a list to show, the question alone is asked about the first choice.
    virtual std::optional<std::size_t> ChooseFromList(const std::string& text, const std::string& caption,
                                                      const std::vector<std::string>& choices)
    {
        if (choices.empty())
            return std::nullopt;
        if (ShowMessageBox(text + "\n\n" + choices.front(), caption, MessageButtons::YesNo, MessageIcon::Exclamation) ==
            MessageAnswer::Yes)
            return 0;
        return std::nullopt;
    }
    // An open command's reader found no regular file at name, as it looked
    // for it (extension forced); told before any message of the command. The
    // readers are silent about it, and so is the desktop program.
    virtual void FileNotFound(const std::string& name) { (void)name; }
};

} // namespace tv
