// torvelin-cli: the headless front end over the engine, for scripts and batch conversion.
#include "cli/CliOptions.h"
#include "cli/CliRun.h"
#include "cli/ProcessSetup.h"
#include "cli/StreamUi.h"
#include "core/NativeFile.h"
#include "files/IniFile.h"
#include "files/SettingsLocation.h"
#include "files/SettingsKeys.h"
#include "text/Messages.h"

#include <clocale>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

void WriteText(std::FILE* f, const std::string& text)
{
    std::fwrite(text.data(), 1, text.size(), f);
    std::fflush(f);
}

// As GNU programs do: the fault in one line, then where to read more.
int UsageError(const std::string& error)
{
    WriteText(stderr, "torvelin-cli: " + error + "\nTry 'torvelin-cli --help' for more information.\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    // As the desktop program's toolkit does at start-up: the writers must not
    // depend on the user's locale, and this makes sure they are run under it.
    // The numeric category is the one printf and scanf would follow; taking
    // only it spares a start the loading of every other category's files.
    std::setlocale(LC_NUMERIC, "");
    tv::cli::UseBinaryStandardStreams();
    // Past the file size limit a write fails with the writer's message and the
    // old file kept, instead of the process being killed half-way.
    tv::ReportFileSizeLimitAsError();

    const std::vector<std::string> args = tv::cli::Utf8Arguments(argc, argv);
    const tv::cli::ParsedCommandLine line = tv::cli::ParseCommandLine(args);
    switch (line.mode) {
    case tv::cli::ParsedCommandLine::Mode::Help:
        WriteText(stdout, tv::cli::UsageText());
        return 0;
    case tv::cli::ParsedCommandLine::Mode::Version:
        WriteText(stdout, "torvelin-cli " TORVELIN_VERSION "\n");
        return 0;
    case tv::cli::ParsedCommandLine::Mode::UsageError:
        return UsageError(line.error);
    case tv::cli::ParsedCommandLine::Mode::Run:
        break;
    }

    // The one setting the front end reads, through the engine's own parser:
    // no toolkit is loaded on the way to the first action.
    const std::string settingsPath = tv::UserSettingsFilePath();
    const tv::IniFileContent settings = tv::ReadIniFile(settingsPath);
    const int language = tv::SettingsNumberIn(settings.entries, tv::SettingLangue);

    auto state = std::make_unique<tv::AppState>();
    tv::cli::InitialiseState(*state, language);
    tv::cli::StreamUi ui(stderr);
    const tv::Messenger messenger{ui, state->interfaceLanguage};
    if (settings.status == tv::IniFileContent::Status::TooLarge)
        tv::ShowNote(messenger, tv::SettingsTroubleText(language, tv::SettingsTrouble::TooLarge, settingsPath));

    const tv::cli::RunResult result = tv::cli::RunActions(*state, messenger, line.actions, stdout, stderr);
    if (result.usageError)
        return UsageError(result.error);
    // A script must not take a --print lost on a full disk or a closed pipe for success.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        WriteText(stderr, "torvelin-cli: cannot write the standard output\n");
        return 1;
    }
    return ui.Shown() > 0 || ui.Missing() > 0 || result.moduleMissing ? 1 : 0;
}
