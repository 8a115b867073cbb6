// Message boxes of the command-line front end, one line each.
#include "cli/StreamUi.h"

#include "text/Messages.h"

#include <string>

namespace tv::cli {

MessageAnswer StreamUi::ShowMessageBox(const std::string& text, const std::string& caption, MessageButtons buttons,
                                       MessageIcon)
{
    const std::string line = caption + ": " + text + "\n";
    // Written by length, not as a format string, so a % in a file name or message comes out
    // unchanged.
    std::fwrite(line.data(), 1, line.size(), m_out);
    std::fflush(m_out);
    ++m_shown;
    // Every button set other than Ok gets No, without waiting for input.
    return buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::No;
}

void StreamUi::ShowNote(const std::string& text)
{
    const std::string line = "torvelin-cli: " + text + "\n";
    std::fwrite(line.data(), 1, line.size(), m_out);
    // No counter changes here, unlike in the other two methods.
    std::fflush(m_out);
}

void StreamUi::FileNotFound(const std::string& name)
{
    const std::string line = "torvelin-cli: " + name + ": cannot open\n";
    std::fwrite(line.data(), 1, line.size(), m_out);
    std::fflush(m_out);
    // One missing file is enough for main to return 1, even when later actions succeed.
    ++m_missing;
}

} // namespace tv::cli
