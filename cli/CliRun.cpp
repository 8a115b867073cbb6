// torvelin-cli's actions, each calling what the desktop program's command calls.
#include "cli/CliRun.h"

#include "cli/PictureModule.h"

#include "core/Drawing.h"
#include "core/UndoJournal.h"
#include "files/CoordinateFile.h"
#include "files/DxfImport.h"
#include "files/FileNames.h"
#include "files/ForeignProfile.h"
#include "files/ImageDib.h"
#include "files/ProjectFile.h"
#include "files/WngFile.h"
#include "history/PointEdits.h"
#include "history/Snapshots.h"
#include "recognition/Recognition.h"
#include "session/ImageCommands.h"
#include "session/PictureCommands.h"
#include "session/TraceCommands.h"
#include "text/Messages.h"
#include "transform/Transformations.h"

#include <optional>
#include <string_view>

namespace tv::cli {
namespace {

// What every open command does after its reader, whether the dialog was
// confirmed or not.
void UpdateRanges(AppState& state)
{
    state.scrollRanges = UpdateScrollRanges(state.doc.drawing, state.doc.view, state.choices, state.client.width,
                                            state.client.height);
}

bool IndexInRange(const AppState& state, const Action& action, RunResult& result)
{
    const int count = state.doc.drawing.count;
    if (action.a >= 0 && action.a < count)
        return true;
    result.usageError = true;
    result.error = action.option + ": point index " + std::to_string(action.a) +
                   (count == 0 ? " but the drawing has no points"
                               : " outside 0 ... " + std::to_string(count - 1));
    return false;
}

// One step of the Deformations dialog, as its control calls it.
void RunStep(Document& doc, const Messenger& messenger, const StepOp& step)
{
    switch (step.kind) {
    case StepKind::Scale:
        ScaleDrawing(doc.drawing, step.axes, step.page ? PageFactor : LineFactor, step.enlarge);
        break;
    case StepKind::Move:
        MoveDrawing(doc.drawing, step.dx, step.dy);
        break;
    case StepKind::Mirror:
        MirrorDrawing(doc, messenger);
        break;
    case StepKind::Recentre:
        RecentreDrawing(doc.drawing);
        break;
    case StepKind::Reverse:
        ReverseCuttingOrder(doc.drawing);
        break;
    case StepKind::Rotate:
        RotateDrawing(doc.drawing, step.degrees);
        break;
    case StepKind::ProjectX:
        ProjectDrawing(doc.drawing, Axis::X, step.degrees);
        break;
    case StepKind::ProjectY:
        ProjectDrawing(doc.drawing, Axis::Y, step.degrees);
        break;
    case StepKind::ChordOnAxis:
        PutChordOnAxis(doc.drawing);
        break;
    }
}

// The extension each open action's reader forces, empty for the bitmap,
// which is read by the name given; nullopt for the other actions.
std::optional<std::string_view> ReaderExtension(ActionKind kind)
{
    switch (kind) {
    case ActionKind::OpenTvl:
        return "TVL";
    case ActionKind::OpenDat:
    case ActionKind::OpenKelmora:
        return "DAT";
    case ActionKind::OpenWng:
        return "WNG";
    case ActionKind::OpenKoo:
        return "KOO";
    case ActionKind::OpenDxf:
        return "DXF";
    case ActionKind::OpenImage:
    case ActionKind::OpenPicture:
        return "";
    default:
        return std::nullopt;
    }
}

// The readers say nothing of a missing file, as the desktop program's must;
// a script needs to know, so the front end looks for the file the way the
// reader will.
bool ReportMissingInput(const Action& action, std::FILE* errors)
{
    const std::optional<std::string_view> ext = ReaderExtension(action.kind);
    if (!ext)
        return false;
    std::string lookedFor = action.file;
    const std::string path = ext->empty() ? lookedFor : ForcedReadPath(lookedFor, *ext);
    if (CanOpenForReading(path))
        return false;
    const std::string line = "torvelin-cli: " + lookedFor + ": cannot open\n";
    std::fwrite(line.data(), 1, line.size(), errors);
    std::fflush(errors);
    return true;
}

void WriteLine(std::FILE* stream, const std::string& line)
{
    std::fwrite(line.data(), 1, line.size(), stream);
    std::fflush(stream);
}

// The picture command with the dialog's choices given on the command line;
// the automatic threshold is a note for the user, not a message box.
void RunOpenPicture(AppState& state, const Messenger& messenger, const Action& action, std::FILE* errors,
                    RunResult& result)
{
    std::string why;
    const std::optional<DecodedPicture> decoded = DecodeWithPictureModule(action.file, why);
    if (!decoded) {
        WriteLine(errors, "torvelin-cli: --open-picture needs the picture module: " + why + "\n");
        result.moduleMissing = true;
        return;
    }
    state.fileName = action.file;
    const std::optional<int> threshold =
        OpenPictureFile(state, messenger, state.fileName, *decoded, action.picture);
    if (threshold && !action.picture.threshold)
        WriteLine(errors, "torvelin-cli: " + action.file + ": threshold " + std::to_string(*threshold) +
                              " (automatic)\n");
}

} // namespace

void InitialiseState(AppState& state, int interfaceLanguage)
{
    state.client = ClientSize{800, 600};
    state.doc.view.originX = 10;
    state.doc.view.originY = state.client.height / 2; // where the first paint puts it
    ApplyZoomCommand(state.doc.view, state.choices, CmdZoomOne);
    state.interfaceLanguage = interfaceLanguage;
}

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
    Document& doc = state.doc;
    for (const Action& action : actions) {
        if (ReportMissingInput(action, errors))
            result.inputMissing = true;
        switch (action.kind) {
        case ActionKind::Client:
            state.client = ClientSize{static_cast<std::int16_t>(action.a), static_cast<std::int16_t>(action.b)};
            break;
        case ActionKind::Origin:
            doc.view.originX = action.a;
            doc.view.originY = action.b;
            break;
        case ActionKind::Zoom:
            ApplyZoomCommand(doc.view, state.choices, action.zoomCommand);
            break;
        case ActionKind::ImageOffset:
            doc.imageOffset = {action.a, action.b};
            break;
        case ActionKind::Language:
            state.interfaceLanguage = action.a;
            break;
        case ActionKind::OpenTvl:
            state.fileName = action.file;
            LoadProjectFile(doc, messenger, state.fileName);
            UpdateRanges(state);
            break;
        case ActionKind::OpenDat:
            state.fileName = action.file;
            ImportDatFile(doc.drawing, doc.view, messenger, state.fileName, state.client.width);
            UpdateRanges(state);
            break;
        case ActionKind::OpenImage:
            state.fileName = action.file;
            OpenImageFile(state, messenger, state.fileName);
            break;
        case ActionKind::OpenPicture:
            RunOpenPicture(state, messenger, action, errors, result);
            break;
        case ActionKind::PictureThreshold:
        case ActionKind::PictureDespeckle:
        case ActionKind::PictureKeepAll:
        case ActionKind::PictureNoThin:
            break; // folded into their --open-picture by the parser
        case ActionKind::OpenWng:
            state.fileName = action.file;
            ImportWngFile(doc.drawing, doc.view, messenger, state.fileName, state.client.width);
            UpdateRanges(state);
            break;
        case ActionKind::OpenKelmora:
        case ActionKind::OpenKoo:
            state.fileName = action.file;
            ImportForeignProfile(doc.drawing, doc.view, messenger, state.fileName, state.client.width,
                                 action.kind == ActionKind::OpenKoo ? "KOO" : "DAT");
            UpdateRanges(state);
            break;
        case ActionKind::OpenDxf:
            state.fileName = action.file;
            ImportDxfFile(doc.drawing, doc.view, messenger, state.fileName, state.client.width);
            UpdateRanges(state);
            break;
        case ActionKind::Append:
            AppendPoint(doc, messenger, action.a, action.b);
            state.unsavedChanges = true;
            break;
        case ActionKind::Move:
            if (!IndexInRange(state, action, result))
                return result;
            MovePoint(doc, messenger, action.a, action.b, action.c);
            state.unsavedChanges = true;
            break;
        case ActionKind::Delete:
            if (!IndexInRange(state, action, result))
                return result;
            DeletePoint(doc, messenger, action.a);
            state.unsavedChanges = true;
            break;
        case ActionKind::Insert:
            if (!IndexInRange(state, action, result))
                return result;
            InsertPointAfter(doc.drawing, action.a, action.b, action.c);
            break;
        case ActionKind::Centre:
            CentreDrawing(doc.drawing);
            break;
        case ActionKind::Prune:
            PruneCollinearPoints(doc.drawing);
            break;
        case ActionKind::Clear:
            ClearDrawing(doc.drawing);
            state.unsavedChanges = false;
            break;
        case ActionKind::Undo:
            UndoLastChange(doc, messenger);
            break;
        case ActionKind::Recognise:
            RunRecognitionCommand(state, messenger); // places the painted rectangle itself
            break;
        case ActionKind::Trace:
            // A script must not go on to write a drawing the trace did not make.
            if (!RunTraceCommand(state, messenger, action.trace))
                return result;
            break;
        case ActionKind::TraceSpacing:
            break; // folded into its --trace by the parser
        case ActionKind::Step:
            RunStep(doc, messenger, action.step);
            break;
        case ActionKind::ExportDat:
            state.fileName = action.file;
            if (ExportDatFile(doc.drawing, messenger, state.fileName))
                state.unsavedChanges = false;
            break;
        case ActionKind::SaveTvl:
            state.fileName = action.file;
            SaveProjectFile(doc, messenger, state.fileName);
            break;
        case ActionKind::ExportWng:
            state.fileName = action.file;
            if (ExportWngFile(doc.drawing, doc.view, messenger, state.fileName, state.client.width))
                state.unsavedChanges = false;
            break;
        case ActionKind::Print: {
            const std::string text = PrintText(state);
            std::fwrite(text.data(), 1, text.size(), out);
            std::fflush(out);
            break;
        }
        }
    }
    return result;
}

} // namespace tv::cli
