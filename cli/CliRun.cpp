// torvelin-cli's actions: one row per action, each calling the session
// function the desktop program's command calls.
#include "cli/CliRun.h"

#include "cli/PictureModule.h"

#include "core/Drawing.h"
#include "core/RunFolder.h"
#include "files/ProjectFile.h"
#include "recognition/Recognition.h"
#include "session/CommandIds.h"
#include "session/DeformationSteps.h"
#include "session/EditCommands.h"
#include "session/FileCommands.h"
#include "session/PictureCommands.h"
#include "session/TraceCommands.h"
#include "session/StraightenCommands.h"
#include "session/WingCommands.h"
#include "files/NumberFormat.h"
#include "text/Messages.h"
#include "text/PictureTexts.h"

#include <array>
#include <cstddef>
#include <optional>
#include <utility>

namespace tv::cli {
namespace {

struct Run {
    AppState& state;
    const Messenger& messenger;
    std::FILE* out;
    std::FILE* errors;
    RunResult& result;
    const std::vector<Action>& actions;
    std::size_t next = 0; // the action after the one running
    // A run of --step actions is one session, journalled as one change when
    // the next action (or the end) comes.
    std::optional<DeformationsEdit> steps;
};

void EndSteps(Run& run)
{
    if (run.steps) {
        run.steps->Confirm(run.messenger);
        run.steps.reset();
    }
}

void Step(Run& run, const Action& action)
{
    if (!run.steps)
        run.steps.emplace(run.state.doc, run.state.unsavedChanges);
    run.steps->Apply(action.step);
}

// Whether the action may read the pixels of the picture's one-bit bitmap
// (an action not named here is taken to).
bool ReadsTheBitmap(ActionKind kind)
{
    switch (kind) {
    case ActionKind::Client:
    case ActionKind::Origin:
    case ActionKind::Zoom:
    case ActionKind::ImageOffset:
    case ActionKind::Language:
    case ActionKind::Append:
    case ActionKind::Move:
    case ActionKind::Delete:
    case ActionKind::Insert:
    case ActionKind::Centre:
    case ActionKind::Prune:
    case ActionKind::Clear:
    case ActionKind::Undo:
    case ActionKind::Trace:
    case ActionKind::TraceSpacing:
    case ActionKind::TracePick:
    case ActionKind::Step:
    case ActionKind::ExportDat:
    case ActionKind::SaveTvl:
    case ActionKind::ExportWng:
    case ActionKind::MatchStations:
    case ActionKind::Blend:
    case ActionKind::ExportDxf:
    case ActionKind::ExportSvg:
    case ActionKind::Print:
        return false;
    default:
        return true;
    }
}

// A picture opened to be traced (the trace reads its evened grey) and whose
// bitmap nothing else in the run reads, up to the action that replaces it,
// is opened without its one-bit cut.
PictureCut CutForTheRestOfTheRun(const Run& run)
{
    bool traced = false;
    for (std::size_t k = run.next; k < run.actions.size(); ++k) {
        const ActionKind kind = run.actions[k].kind;
        if (kind == ActionKind::OpenImage || kind == ActionKind::OpenPicture)
            break;
        if (ReadsTheBitmap(kind))
            return PictureCut::Needed;
        traced = traced || kind == ActionKind::Trace;
    }
    return traced ? PictureCut::NotNeeded : PictureCut::Needed;
}

// Adds no newline, so the caller's text must end in one. Flushing each time keeps output and error
// lines in the order of the actions when both streams go to the same place.
void WriteLine(std::FILE* stream, const std::string& line)
{
    std::fwrite(line.data(), 1, line.size(), stream);
    std::fflush(stream);
}

// The front end's own check before an edit of point a: a script's index
// outside the outline stops the run as a usage error.
bool IndexInRange(Run& run, const Action& action)
{
    // Counted at the moment the action runs, so earlier actions of the script matter: with 5
    // points 0 to 4 pass, and after one is deleted 4 no longer does. An empty drawing has no valid
    // index, so even --insert is refused there.
    const int count = run.state.doc.drawing.count;
    if (action.a >= 0 && action.a < count)
        return true;
    run.result.usageError = true;
    run.result.error = action.option + ": point index " + std::to_string(action.a) +
                       (count == 0 ? " but the drawing has no points"
                                   : " outside 0 ... " + std::to_string(count - 1));
    return false;
}

// The command number selects the kind of file; the name is passed on exactly as it was typed.
void Open(Run& run, int command, const Action& action)
{
    OpenNamedFile(run.state, run.messenger, command, action.file);
}

void Export(Run& run, int command, const Action& action)
{
    ExportNamedFile(run.state, run.messenger, command, action.file);
}

// What the straightening did, as a note for the user; empty when it was off.
std::string PageNote(const StraightenOutcome& page)
{
    switch (page.kind) {
    case StraightenOutcome::Kind::Off:
    case StraightenOutcome::Kind::Cancelled: return {}; // nothing here cancels
    case StraightenOutcome::Kind::NoPage: return "no page found";
    case StraightenOutcome::Kind::BadCorners: return "the corners given make no page";
    case StraightenOutcome::Kind::NoMemory: return "not enough memory to straighten the page; used as it is";
    case StraightenOutcome::Kind::Straightened: break;
    }
    std::string note = std::string("page found (") +
                       (page.paper == PaperShape::A4 ? "A4" : page.paper == PaperShape::Letter ? "Letter" : "own proportions") +
                       "), straightened: corners";
    for (const PicturePoint& c : page.quad.corners)
        note += " " + FormatFixed(c.x, 0, 1) + "," + FormatFixed(c.y, 0, 1);
    return note;
}

// The picture command with the dialog's choices given on the command line;
// the automatic threshold is a note for the user, not a message box.
void OpenPicture(Run& run, const Action& action)
{
    std::string why;
    std::optional<DecodedPicture> decoded = DecodeWithPictureModule(action.file, why);
    if (!decoded) {
        WriteLine(run.errors, "torvelin-cli: --open-picture needs the picture module: " + why + "\n");
        run.result.moduleMissing = true;
        return;
    }
    const StraightenOutcome page = StraightenPicture(*decoded, action.straighten);
    const std::string pageNote = PageNote(page);
    if (page.kind == StraightenOutcome::Kind::BadCorners) {
        // A page asked for and not made: nothing is traced from the photo as taken.
        run.result.usageError = true;
        run.result.error = "--straighten: " + pageNote + " in " + action.file;
        return;
    }
    AppState& state = run.state;
    state.fileName = action.file;
    const std::optional<int> threshold =
        OpenPictureFile(state, run.messenger, state.fileName, std::move(*decoded), action.picture,
                        CutForTheRestOfTheRun(run));
    if (threshold && !action.picture.threshold)
        WriteLine(run.errors, "torvelin-cli: " + action.file + ": threshold " + std::to_string(*threshold) +
                                  " (automatic)\n");
    if (threshold && !pageNote.empty())
        WriteLine(run.errors, "torvelin-cli: " + action.file + ": " + pageNote + "\n");
}

// A script must not go on to write a drawing the trace did not make: a
// trace that fails stops the run there.
void Trace(Run& run, const Action& action)
{
    if (!RunTraceCommand(run.state, run.messenger, action.trace))
        run.result.stopped = true;
}

// As a trace: a script must not go on to write an outline that was not
// matched.
void MatchStations(Run& run, const Action& action)
{
    std::string name = action.file;
    if (!MatchStationsCommand(run.state, run.messenger, name, action.kind == ActionKind::Blend ? action.number : 0.0))
        run.result.stopped = true;
}

void Print(Run& run, const Action&)
{
    // Shows the state at this point of the script, so several --print actions give successive
    // snapshots.
    WriteLine(run.out, PrintText(run.state));
}

using ActionFn = void (*)(Run&, const Action&);
// A row without the third value counts as not acting on a point. An action whose first number is
// an existing point's index must set onAPoint, or the index reaches the session function
// unchecked.
struct ActionRow {
    ActionKind kind;
    ActionFn run;
    bool onAPoint = false; // its first number is a point index, checked first
};

// In the order of ActionKind, one row each.
constexpr std::array ActionRows{
    ActionRow{ActionKind::Client,
              [](Run& r, const Action& a) {
                  // The parser lets only 0 to 32767 through for both numbers, so narrowing to 16
                  // bits loses nothing. The view is left alone, so the origin does not follow a
                  // new height.
                  r.state.client = ClientSize{static_cast<std::int16_t>(a.a), static_cast<std::int16_t>(a.b)};
              }},
    ActionRow{ActionKind::Origin,
              [](Run& r, const Action& a) {
                  r.state.doc.view.originX = a.a;
                  r.state.doc.view.originY = a.b;
              }},
    ActionRow{ActionKind::Zoom,
              [](Run& r, const Action& a) { ApplyZoomCommand(r.state.doc.view, r.state.choices, a.zoomCommand); }},
    ActionRow{ActionKind::ImageOffset, [](Run& r, const Action& a) { r.state.doc.imageOffset = {a.a, a.b}; }},
    ActionRow{ActionKind::Language, [](Run& r, const Action& a) { r.state.interfaceLanguage = a.a; }},
    ActionRow{ActionKind::OpenTvl, [](Run& r, const Action& a) { Open(r, CmdOpenProject, a); }},
    ActionRow{ActionKind::OpenDat, [](Run& r, const Action& a) { Open(r, CmdOpenDat, a); }},
    ActionRow{ActionKind::OpenImage, [](Run& r, const Action& a) { Open(r, CmdOpenImage, a); }},
    ActionRow{ActionKind::OpenWng, [](Run& r, const Action& a) { Open(r, CmdOpenWng, a); }},
    ActionRow{ActionKind::OpenKelmora, [](Run& r, const Action& a) { Open(r, CmdOpenKelmora, a); }},
    ActionRow{ActionKind::OpenKoo, [](Run& r, const Action& a) { Open(r, CmdOpenKoo, a); }},
    ActionRow{ActionKind::OpenDxf, [](Run& r, const Action& a) { Open(r, CmdOpenDxf, a); }},
    ActionRow{ActionKind::OpenPicture, OpenPicture},
    // Folded into their --open-picture by the parser.
    ActionRow{ActionKind::PictureThreshold, [](Run&, const Action&) {}},
    ActionRow{ActionKind::PictureDespeckle, [](Run&, const Action&) {}},
    ActionRow{ActionKind::PictureKeepAll, [](Run&, const Action&) {}},
    ActionRow{ActionKind::PictureNoThin, [](Run&, const Action&) {}},
    ActionRow{ActionKind::PictureStraighten, [](Run&, const Action&) {}},
    ActionRow{ActionKind::Append,
              [](Run& r, const Action& a) { AppendPointCommand(r.state, r.messenger, a.a, a.b); }},
    ActionRow{ActionKind::Move, [](Run& r, const Action& a) { MovePointCommand(r.state, r.messenger, a.a, a.b, a.c); },
              true},
    ActionRow{ActionKind::Delete, [](Run& r, const Action& a) { DeletePointCommand(r.state, r.messenger, a.a); }, true},
    ActionRow{ActionKind::Insert, [](Run& r, const Action& a) { InsertPointCommand(r.state, r.messenger, a.a, a.b, a.c); }, true},
    ActionRow{ActionKind::Centre,
              [](Run& r, const Action&) { RunEditCommand(r.state, r.messenger, CmdCentreDrawing); }},
    ActionRow{ActionKind::Prune,
              [](Run& r, const Action&) {
                  const int before = r.state.doc.drawing.count;
                  PruneCollinearPoints(r.state.doc.drawing);
                  if (r.state.doc.drawing.count != before)
                      JournalOutlineChange(r.state, r.messenger);
              }},
    ActionRow{ActionKind::Clear, [](Run& r, const Action&) { ResetCoordinates(r.state, r.messenger); }},
    ActionRow{ActionKind::Undo, [](Run& r, const Action&) { RunEditCommand(r.state, r.messenger, CmdUndo); }},
    ActionRow{ActionKind::Recognise,
              [](Run& r, const Action&) {
                  // Places the painted rectangle itself; a chain that did not
                  // close is a note, as the status bar's in the window.
                  const RecognitionOutcome outcome = RunRecognitionCommand(r.state, r.messenger);
                  if (outcome.notClosed)
                      WriteLine(r.errors,
                                "torvelin-cli: " + OpenOutlineNote(r.state.interfaceLanguage, outcome.endGap) + "\n");
              }},
    ActionRow{ActionKind::Trace, Trace},
    ActionRow{ActionKind::TraceSpacing, [](Run&, const Action&) {}}, // folded into its --trace
    ActionRow{ActionKind::TracePick, [](Run&, const Action&) {}},    // folded into its --trace
    ActionRow{ActionKind::Step, Step},
    ActionRow{ActionKind::ExportDat, [](Run& r, const Action& a) { Export(r, CmdExportDat, a); }},
    ActionRow{ActionKind::SaveTvl, [](Run& r, const Action& a) { SaveNamedProject(r.state, r.messenger, a.file); }},
    ActionRow{ActionKind::ExportWng, [](Run& r, const Action& a) { Export(r, CmdExportWng, a); }},
    ActionRow{ActionKind::MatchStations, MatchStations},
    ActionRow{ActionKind::Blend, MatchStations},
    ActionRow{ActionKind::ExportDxf,
              [](Run& r, const Action& a) { ExportRibCommand(r.state, r.messenger, a.file, RibFormat::Dxf, a.number); }},
    ActionRow{ActionKind::ExportSvg,
              [](Run& r, const Action& a) { ExportRibCommand(r.state, r.messenger, a.file, RibFormat::Svg, a.number); }},
    ActionRow{ActionKind::RibChord, [](Run&, const Action&) {}}, // folded into its export
    ActionRow{ActionKind::Print, Print},
};

// Evaluated while compiling. The loop finds rows that are swapped or missing in the middle,
// because a row's kind then differs from its position; the size test finds rows missing at the
// end. It relies on Print being the last enumerator.
constexpr bool RowsFollowTheActions()
{
    for (std::size_t i = 0; i < ActionRows.size(); ++i)
        if (static_cast<std::size_t>(ActionRows[i].kind) != i)
            return false;
    return ActionRows.size() == static_cast<std::size_t>(ActionKind::Print) + 1;
}
// RunActions indexes the table by kind without searching, so a misplaced row would run the wrong
// action; here it stops the build instead.
static_assert(RowsFollowTheActions(), "one row per ActionKind, in its order");

} // namespace

void InitialiseState(AppState& state, int interfaceLanguage)
{
    state.client = ClientSize{800, 600};
    state.doc.view.originX = 10;
    state.doc.view.originY = state.client.height / 2; // where the first paint puts it
    ApplyZoomCommand(state.doc.view, state.choices, CmdZoomOne);
    state.interfaceLanguage = interfaceLanguage;
    // A script's undo steps are never offered back by a window, and what
    // killed scripts left is cleared here.
    state.doc.journal.KeepApart();
    RemoveAbandonedKeptApartFolders();
}

// Takes the project file's own lines and drops the carriage returns, so CR LF becomes a plain
// newline. The result is never longer than the source, so the reserved space is enough.
std::string PrintText(const AppState& state)
{
    std::string text = ProjectStateText(state.doc);
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c != '\r')
            out += c;
    }
    return out;
}

RunResult RunActions(AppState& state, const Messenger& messenger, const std::vector<Action>& actions,
                     std::FILE* out, std::FILE* errors)
{
    RunResult result;
    Run run{state, messenger, out, errors, result, actions, 0, std::nullopt};
    for (const Action& action : actions) {
        ++run.next;
        const ActionRow& row = ActionRows[static_cast<std::size_t>(action.kind)];
        if (action.kind != ActionKind::Step)
            EndSteps(run);
        if (row.onAPoint && !IndexInRange(run, action))
            break;
        row.run(run, action);
        if (result.stopped)
            break;
    }
    EndSteps(run);
    return result;
}

} // namespace tv::cli
