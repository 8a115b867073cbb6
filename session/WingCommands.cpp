// The wing commands over the run's state.
#include "session/WingCommands.h"

#include "files/FileNames.h"
#include "files/ProfilePairs.h"
#include "history/Snapshots.h"
#include "core/AsciiCase.h"
#include "session/FileCommands.h"
#include "session/ProjectCommands.h"
#include "state/AppState.h"
#include "text/Messages.h"
#include "text/UserInterface.h"
#include "text/WingTexts.h"
#include "transform/StationMatch.h"

#include <cmath>

namespace tv {
namespace {

void ShowWingProblem(const Messenger& messenger, WingProblem problem, const std::string& fileName = {})
{
    messenger.ui.ShowMessageBox(WingProblemText(messenger.language, problem, fileName), ProgramName,
                                MessageButtons::Ok, MessageIcon::Exclamation);
}

} // namespace

bool MatchStationsCommand(AppState& state, const Messenger& messenger, std::string& name, double blend)
{
    const std::optional<ProfilePairs> profile = ReadProfilePairs(name);
    if (!profile) {
        messenger.ui.FileNotFound(name);
        return false;
    }
    if (profile->tooMany) {
        ShowPointLimitMessage(messenger);
        return false;
    }
    const MatchedOutline matched = MatchStations(state.doc.drawing, profile->pairs, blend);
    if (!matched.drawing) {
        if (matched.problem == StationProblem::NoOutline)
            ShowWingProblem(messenger, WingProblem::NoOutline);
        else
            ShowWingProblem(messenger, WingProblem::NoProfile, name);
        return false;
    }
    RecordSnapshot(state.doc, messenger);
    state.doc.drawing = *matched.drawing;
    RecordSnapshot(state.doc, messenger);
    state.unsavedChanges = true;
    state.highlightedPoint = -1;
    RefreshScrollRanges(state);
    return true;
}

bool ExportRibCommand(AppState& state, const Messenger& messenger, const std::string& path, RibFormat format,
                      double chordMm)
{
    state.fileName = path;
    ForceExtension(state.fileName, RibExtension(format));
    if (!(chordMm >= MinRibChordMm && chordMm <= MaxRibChordMm)) {
        ShowWingProblem(messenger, WingProblem::BadChord);
        return false;
    }
    const XExtent e = ScanXExtent(state.doc.drawing);
    if (state.doc.drawing.count < 2 || e.min == e.max) {
        ShowWingProblem(messenger, WingProblem::NoOutline);
        return false;
    }
    return ExportRibFile(state.doc.drawing, messenger, state.fileName, format, chordMm);
}

bool RunMatchStationsCommand(AppState& state, const Messenger& messenger, std::string_view defaultFolder)
{
    state.fileName = OpenStartName(defaultFolder, "*.DAT");
    const std::optional<std::string> chosen = messenger.ui.PickOpenFile({state.fileName, FiltersFor(FilterKind::Dat)});
    if (!chosen)
        return false;
    state.fileName = *chosen;
    return MatchStationsCommand(state, messenger, state.fileName);
}

RibFormat RibFormatOfName(std::string_view name)
{
    const std::size_t start = FileNameStart(name);
    const std::size_t dot = name.rfind('.');
    const bool svg = dot != std::string_view::npos && dot > start && EqualNoCase(name.substr(dot + 1), "svg");
    return svg ? RibFormat::Svg : RibFormat::Dxf;
}

bool RunExportRibCommand(AppState& state, const Messenger& messenger, double chordMm)
{
    FileDialogRequest request{SaveDialogStartName(state, "DXF", CurrentFolder()),
                              {{"Fichiers DXF (*.DXF)", "*.dxf"}, {"Fichiers SVG (*.SVG)", "*.svg"}}};
    request.defaultSuffix = "dxf";
    request.writtenName = [](const std::string& chosen) {
        return WithExtension(chosen, RibExtension(RibFormatOfName(chosen)));
    };
    const std::optional<std::string> chosen = messenger.ui.PickSaveFile(request);
    if (!chosen)
        return false;
    return ExportRibCommand(state, messenger, *chosen, RibFormatOfName(*chosen), chordMm);
}

} // namespace tv
