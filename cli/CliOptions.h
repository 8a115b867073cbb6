// The actions of torvelin-cli as parsed from its command line, before any of them runs.
#pragma once

#include "picture/trace/OutlineTracer.h"
#include "picture/PictureToBitmap.h"
#include "session/DeformationSteps.h"
#include "session/StraightenCommands.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tv::cli {

enum class ActionKind {
    Client,
    Origin,
    Zoom,
    ImageOffset,
    Language,
    OpenTvl,
    OpenDat,
    OpenImage,
    OpenWng,
    OpenKelmora,
    OpenKoo,
    OpenDxf,
    OpenPicture,
    // The choices of the picture command, folded into the --open-picture before them.
    PictureThreshold,
    PictureDespeckle,
    PictureKeepAll,
    PictureNoThin,
    PictureStraighten,
    Append,
    Move,
    Delete,
    Insert,
    Centre,
    Prune,
    Clear,
    Undo,
    Recognise,
    Trace,
    // The spacing of the --trace before it, folded into it.
    TraceSpacing,
    // The profile the --trace before it takes, folded into it.
    TracePick,
    Step,
    ExportDat,
    SaveTvl,
    ExportWng,
    MatchStations,
    Blend,
    ExportDxf,
    ExportSvg,
    // The chord of the --export-dxf or --export-svg before it, folded into it.
    RibChord,
    Print, // stays last: CliRun.cpp has one row per action, in this order
};

struct Action {
    ActionKind kind = ActionKind::Print;
    std::string option; // as typed, for messages
    std::int32_t a = 0; // first number (x, width, index or language)
    std::int32_t b = 0;
    std::int32_t c = 0;
    int zoomCommand = 0;
    std::string file;
    Deformation step; // --step
    PictureChoices picture; // --open-picture only
    StraightenChoice straighten; // --open-picture only
    TraceRequest trace;     // --trace only
    double number = 0.0;    // --blend's share, the chord of --export-dxf and --export-svg (mm)
};

struct ParsedCommandLine {
    enum class Mode { Run, Help, Version, UsageError };
    Mode mode = Mode::Run;
    std::vector<Action> actions;
    std::string error; // for UsageError
};

// Parses every argument; nothing is run. The first unknown action, missing
// or malformed argument makes the whole line a usage error; --help or
// --version met before any error wins.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args);

// The usage summary printed by --help and after a usage error.
std::string UsageText();

// An angle field of the Deformations dialog: leading blanks, then an
// optional minus sign and decimal digits within the int32 range; anything
// else (empty, "+5", "12a", "5 ", too large) reads as 0.
std::int32_t ReadDialogAngle(std::string_view text);

} // namespace tv::cli
