// The command-line front end's user interface: message boxes become lines on a stream.
#pragma once

#include "text/UserInterface.h"

#include <cstdio>

namespace tv::cli {

// Writes each box as one line "CAPTION: TEXT" and answers a Yes/No question
// No, each file a reader did not find as "torvelin-cli: FILE: cannot open",
// and each note as "torvelin-cli: TEXT", the prefix of every line the front
// end itself writes; sounds are not played.
class StreamUi : public UserInterface {
public:
    explicit StreamUi(std::FILE* out) : m_out(out) {}

    MessageAnswer ShowMessageBox(const std::string& text, const std::string& caption, MessageButtons buttons,
                                 MessageIcon icon) override;
    void PlaySound(SystemSound) override {}
    // A note leaves the exit status as it is: it is not counted.
    void ShowNote(const std::string& text) override;
    void FileNotFound(const std::string& name) override;

    // Boxes shown so far.
    int Shown() const { return m_shown; }
    // Files not found so far.
    int Missing() const { return m_missing; }

private:
    std::FILE* m_out;
    int m_shown = 0;
    int m_missing = 0;
};

} // namespace tv::cli
