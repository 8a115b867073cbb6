// The wing commands over the run's state.
#include "session/WingCommands.h"

#include "core/AsciiCase.h"
#include "core/Numeric.h"
#include "files/CoordinateFile.h"
#include "files/FileNames.h"
#include "files/ProfilePairs.h"
#include "history/Snapshots.h"
#include "session/DialogStart.h"
#include "session/FileCommands.h"
#include "session/ProjectCommands.h"
#include "state/AppState.h"
#include "text/Messages.h"
#include "text/UserInterface.h"
#include "text/WingTexts.h"
#include "transform/StationMatch.h"

namespace tv {
namespace {

// The callers below pass a file name with NoProfile only.
void ShowWingProblem(const Messenger& messenger, WingProblem problem, const std::string& fileName = {})
{
    messenger.ui.ShowMessageBox(WingProblemText(messenger.language, problem, fileName), ProgramName,
                                MessageButtons::Ok, MessageIcon::Exclamation);
}

} // namespace

// Replaces the outline by its match to the profile in the named file. All checks come before the
// first snapshot, so a false result leaves the outline and the journal alone. The name is passed
// by reference because reading the profile may change it, and messages then show the changed name.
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
        // NoOutline blames the run's own Drawing, so no file is named; otherwise the profile that
        // was read is at fault.
        if (matched.problem == StationProblem::NoOutline)
            ShowWingProblem(messenger, WingProblem::NoOutline);
        else
            ShowWingProblem(messenger, WingProblem::NoProfile, name);
        return false;
    }
    // Recorded before and after the change, as in ApplyTrace, so that one Undo brings the old
    // outline back.
    RecordSnapshot(state.doc, messenger);
    state.doc.drawing = *matched.drawing;
    RecordSnapshot(state.doc, messenger);
    state.unsavedChanges = true;
    // The highlight is an index into the old outline and would point at an unrelated point of the
    // new one.
    state.highlightedPoint = -1;
    RefreshScrollRanges(state);
    return true;
}

// Checks the chord and then the outline, and writes the file last. The run's file name is set
// before the checks, so it keeps the new path even when the export is refused.
bool ExportRibCommand(AppState& state, const Messenger& messenger, const std::string& path, RibFormat format,
                      double chordMm)
{
    state.fileName = path;
    ForceExtension(state.fileName, RibExtension(format));
    // Written as a negated range so that a NaN chord, for which every comparison is false, is
    // refused too.
    if (!(chordMm >= MinRibChordMm && chordMm <= MaxRibChordMm)) {
        ShowWingProblem(messenger, WingProblem::BadChord);
        return false;
    }
    const XExtent e = ScanXExtent(state.doc.drawing);
    // An outline of fewer than two points or without any width in x has no chord that could be
    // scaled to chordMm.
    if (state.doc.drawing.count < 2 || e.min == e.max) {
        ShowWingProblem(messenger, WingProblem::NoOutline);
        return false;
    }
    return ExportRibFile(state.doc.drawing, messenger, state.fileName, format, chordMm);
}

bool RunMatchStationsCommand(AppState& state, const Messenger& messenger, std::string_view defaultFolder)
{
    // The buffer keeps the work's name: the profile matched to is another
    // rib's file, which the next export must not offer to overwrite.
    const std::optional<std::string> chosen =
        messenger.ui.PickOpenFile({OpenStartName(defaultFolder, "*.DAT"), FiltersFor(FilterKind::Dat, messenger.language)});
    if (!chosen)
        return false;
    // A copy, so that a change made by the read stays out of the run's file name.
    std::string name = *chosen;
    return MatchStationsCommand(state, messenger, name);
}

RibFormat RibFormatOfName(std::string_view name)
{
    const std::size_t start = FileNameStart(name);
    const std::size_t dot = name.rfind('.');
    // The dot must lie after the first character of the file name: "wing.SVG" is Svg, while ".svg"
    // alone, "wing" and "ribs.svg/wing" are Dxf. Anything that is not svg falls to Dxf.
    const bool svg = dot != std::string_view::npos && dot > start && EqualNoCase(name.substr(dot + 1), "svg");
    return svg ? RibFormat::Svg : RibFormat::Dxf;
}

bool RunExportRibCommand(AppState& state, const Messenger& messenger, double chordMm)
{
    FileDialogRequest request{SaveDialogStartName(state, "DXF", CurrentFolder()),
                              FiltersFor(FilterKind::Rib, messenger.language)};
    request.defaultSuffix = "dxf";
    // Tells the dialog which name the export will really write. It uses the same format rule as
    // the call below, so a name typed with a foreign extension is shown to the dialog with the one
    // ExportRibCommand forces.
    request.writtenName = [](const std::string& chosen) {
        return WithExtension(chosen, RibExtension(RibFormatOfName(chosen)));
    };
    const std::optional<std::string> chosen = messenger.ui.PickSaveFile(request);
    if (!chosen)
        return false;
    return ExportRibCommand(state, messenger, *chosen, RibFormatOfName(*chosen), chordMm);
}

// Writes count ribs blended between two profiles and returns the names of those written. It stops
// at the first failure, after a message for the cases checked here; ribs already exported stay on
// disk and in the result. Both names are copies, because the read forces their extension.
std::vector<std::string> WriteRibsBetween(const Messenger& messenger, std::string first, std::string second,
                                          int count)
{
    std::vector<std::string> written;
    const std::optional<ProfilePairs> a = ReadProfilePairs(first);
    if (!a) {
        messenger.ui.FileNotFound(first);
        return written;
    }
    const std::optional<ProfilePairs> b = ReadProfilePairs(second);
    if (!b) {
        messenger.ui.FileNotFound(second);
        return written;
    }
    if (a->tooMany || b->tooMany) {
        ShowPointLimitMessage(messenger);
        return written;
    }
    // The first profile as an outline a million units long: its own
    // rounding is then a millionth of the chord.
    Drawing outline;
    // The tooMany check above has to come first, as this loop fills the Drawing without a bound of
    // its own. An x of 0.25 becomes 250000.
    for (const ProfilePair& p : a->pairs)
        outline[outline.count++] = {RoundHalfUp(static_cast<double>(p.x) * MatchedChord),
                                    RoundHalfUp(static_cast<double>(p.y) * MatchedChord)};
    const std::string stem = first.substr(0, first.rfind('.')); // less the ".DAT" the read forced
    for (int k = 1; k <= count; ++k) {
        // The blends are evenly spaced and leave out both ends: a count of 3 gives 0.25, 0.5 and
        // 0.75. The division is done in double, since integers would give 0 each time. A count
        // below 1 writes nothing.
        const MatchedOutline rib = MatchStations(outline, b->pairs, static_cast<double>(k) / (count + 1));
        if (!rib.drawing) {
            // The first profile plays the outline here, so NoOutline means that its file is at
            // fault, not the run's Drawing.
            ShowWingProblem(messenger, WingProblem::NoProfile, rib.problem == StationProblem::NoOutline ? first : second);
            return written;
        }
        Drawing drawing = *rib.drawing;
        std::string name = stem + "-rib" + std::to_string(k);
        if (!ExportDatFile(drawing, messenger, name))
            return written;
        // The name is built again from the stem instead of reusing the variable handed to the
        // export, so the list does not depend on what the export does to it.
        written.push_back(DatExportName(stem + "-rib" + std::to_string(k)));
    }
    return written;
}

std::vector<std::string> RunRibsBetweenCommand(const Messenger& messenger, std::string_view defaultFolder, int count)
{
    // As the match, the buffer keeps the work's name.
    std::vector<std::string> chosen;
    for (int i = 0; i < 2; ++i) {
        // The second dialog starts at the file picked first, so a neighbouring rib is close at
        // hand.
        const std::string start = i == 0 ? OpenStartName(defaultFolder, "*.DAT") : chosen[0];
        const std::optional<std::string> name = messenger.ui.PickOpenFile({start, FiltersFor(FilterKind::Dat, messenger.language)});
        // Cancelling either dialog ends the command before anything is read or written.
        if (!name)
            return {};
        chosen.push_back(*name);
    }
    std::vector<std::string> written = WriteRibsBetween(messenger, chosen[0], chosen[1], count);
    // Also shown when the writing stopped partway: the note then gives the number really written,
    // with the first and last of their names. With nothing written there is no note.
    if (!written.empty())
        ShowNote(messenger, RibsWrittenText(messenger.language, static_cast<int>(written.size()), written.front(),
                                            written.back()));
    return written;
}

} // namespace tv
