// Parsing of torvelin-cli's actions and its usage text.
#include "cli/CliOptions.h"

#include "core/ViewTransform.h"
#include "files/FileNames.h"
#include "files/RibExport.h"
#include "files/ScanFormat.h"
#include "session/DialogSteps.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <optional>

namespace tv::cli {
namespace {

// Turns the command line of torvelin-cli into a checked list of actions, or into a help, version
// or usage-error result. One table ties each option name to an action kind, an argument form and
// its help text, and both the parser and the usage text read it. The parser walks the arguments
// from left to right, converts each argument by its form, and either appends an action or folds a
// modifier into the action last appended. So a modifier counts only right after the action it
// changes. Nothing is run here: the first malformed argument ends the parse with one message.
enum class ArgForm {
    None, File, Int, Pair, Triple, Size, Zoom, Step, Threshold, Count, TracePoints, Spacing, FileShare, Millimetres,
    Straighten
};

// One row of the option table. The views point at string literals, so a row owns nothing and can
// be built at compile time.
struct OptionInfo {
    // The full name with its two dashes, compared exactly; a value joined with an equals sign has
    // been cut off before the comparison.
    std::string_view name;
    ActionKind kind;
    // Picks the branch of ParseArgument that reads the value; None also makes the parser refuse a
    // value given with an equals sign.
    ArgForm form;
    std::string_view argument; // for the usage text
    // Printed after the padded name and argument, so it carries no line break of its own.
    std::string_view help;
};

// A new option needs a row here, and a new case in ParseArgument if no present form fits its
// value. The order of the rows is the order of the usage text; the lookup does not depend on it.
// An option that modifies an earlier action also has to be folded in ParseCommandLine, or it would
// be appended as an action of its own.
constexpr std::array Options = {
    OptionInfo{"--client", ActionKind::Client, ArgForm::Size, "W,H", "client size (the origin stays)"},
    OptionInfo{"--origin", ActionKind::Origin, ArgForm::Pair, "X,Y", "view origin in client pixels"},
    OptionInfo{"--zoom", ActionKind::Zoom, ArgForm::Zoom, "Z", "zoom: 0.0625, 0.125, 0.25, 0.5, 1, 2 or 4"},
    OptionInfo{"--image-offset", ActionKind::ImageOffset, ArgForm::Pair, "X,Y", "where the image's corner is shown"},
    OptionInfo{"--language", ActionKind::Language, ArgForm::Int, "N", "interface language: 1 French, 2 English"},
    OptionInfo{"--open-tvl", ActionKind::OpenTvl, ArgForm::File, "F", "read a project file"},
    OptionInfo{"--open-dat", ActionKind::OpenDat, ArgForm::File, "F", "read a coordinate file"},
    OptionInfo{"--open-image", ActionKind::OpenImage, ArgForm::File, "F", "open a bitmap and the project file beside it"},
    OptionInfo{"--open-wng", ActionKind::OpenWng, ArgForm::File, "F", "read a WNG file, write the .DAT beside it"},
    OptionInfo{"--open-kelmora", ActionKind::OpenKelmora, ArgForm::File, "F", "read a Kelmora .DAT, write a .DAT"},
    OptionInfo{"--open-koo", ActionKind::OpenKoo, ArgForm::File, "F", "read a WinFoil .KOO, write a .DAT"},
    OptionInfo{"--open-dxf", ActionKind::OpenDxf, ArgForm::File, "F", "read an AutoCad .DXF"},
    OptionInfo{"--open-picture", ActionKind::OpenPicture, ArgForm::File, "F",
               "open a picture (PNG, JPEG, TIFF, BMP...) as a black-and-white bitmap"},
    OptionInfo{"--threshold", ActionKind::PictureThreshold, ArgForm::Threshold, "N|auto",
               "after --open-picture: ink at or below grey N (default auto)"},
    OptionInfo{"--despeckle", ActionKind::PictureDespeckle, ArgForm::Count, "N",
               "after --open-picture: remove ink specks under N pixels (the bitmap, not --trace)"},
    OptionInfo{"--keep-all", ActionKind::PictureKeepAll, ArgForm::None, "",
               "after --open-picture: keep every ink island in the bitmap (not --trace)"},
    OptionInfo{"--no-thin", ActionKind::PictureNoThin, ArgForm::None, "",
               "after --open-picture: keep the bitmap's lines as thick (not --trace)"},
    OptionInfo{"--straighten", ActionKind::PictureStraighten, ArgForm::Straighten, "auto|X1,Y1,...,X4,Y4|off",
               "after --open-picture: the page of a photo mapped square (default auto)"},
    OptionInfo{"--append", ActionKind::Append, ArgForm::Pair, "X,Y", "append a point, as a click does"},
    OptionInfo{"--move", ActionKind::Move, ArgForm::Triple, "I,X,Y", "move point I"},
    OptionInfo{"--delete", ActionKind::Delete, ArgForm::Int, "I", "delete point I"},
    OptionInfo{"--insert", ActionKind::Insert, ArgForm::Triple, "I,X,Y", "insert a point after point I"},
    OptionInfo{"--centre", ActionKind::Centre, ArgForm::None, "", "centre the drawing"},
    OptionInfo{"--prune", ActionKind::Prune, ArgForm::None, "", "thin out collinear points, as the window's recognition does once"},
    OptionInfo{"--clear", ActionKind::Clear, ArgForm::None, "", "remove every point"},
    OptionInfo{"--undo", ActionKind::Undo, ArgForm::None, "", "undo the last journalled change"},
    OptionInfo{"--recognise", ActionKind::Recognise, ArgForm::None, "", "trace the outline of the image"},
    OptionInfo{"--trace", ActionKind::Trace, ArgForm::TracePoints, "N",
               "trace the picture opened before into N points (20 ... 3000)"},
    OptionInfo{"--spacing", ActionKind::TraceSpacing, ArgForm::Spacing, "cosine|even",
               "after --trace: closer at the edges (cosine, the default) or even steps"},
    OptionInfo{"--pick", ActionKind::TracePick, ArgForm::Pair, "X,Y",
               "after --trace: trace the profile at or nearest picture pixel X,Y"},
    OptionInfo{"--step", ActionKind::Step, ArgForm::Step, "OP", "one deformation step (below)"},
    OptionInfo{"--export-dat", ActionKind::ExportDat, ArgForm::File, "F", "write the coordinate file (F.DAT)"},
    OptionInfo{"--save-tvl", ActionKind::SaveTvl, ArgForm::File, "F", "write the project file (F.TVL)"},
    OptionInfo{"--export-wng", ActionKind::ExportWng, ArgForm::File, "F", "write the WNG file (F.WNG)"},
    OptionInfo{"--match-stations", ActionKind::MatchStations, ArgForm::File, "F",
               "re-station the outline at the stations of F.DAT (same count, same x/c)"},
    OptionInfo{"--blend", ActionKind::Blend, ArgForm::FileShare, "F,T",
               "the profile T (0 ... 1) of the way from the outline to F.DAT, at its stations"},
    OptionInfo{"--export-dxf", ActionKind::ExportDxf, ArgForm::File, "F", "write the rib as a DXF drawing in mm (F.DXF)"},
    OptionInfo{"--export-svg", ActionKind::ExportSvg, ArgForm::File, "F", "write the rib as an SVG picture in mm (F.SVG)"},
    OptionInfo{"--chord-mm", ActionKind::RibChord, ArgForm::Millimetres, "N",
               "after --export-dxf or --export-svg: the rib's chord in mm (required)"},
    OptionInfo{"--print", ActionKind::Print, ArgForm::None, "", "print the state as project-file lines"},
};

// Returns a pointer into the static table, valid for the whole run, or null for an unknown name.
// Abbreviations do not match: the whole name has to be equal.
const OptionInfo* FindOption(std::string_view name)
{
    for (const OptionInfo& o : Options) {
        if (o.name == name)
            return &o;
    }
    return nullptr;
}

// The kinds whose file name ParseCommandLine tests with HasFilePart, so that a folder given as the
// output is refused before the first action runs.
bool IsOutput(ActionKind kind)
{
    return kind == ActionKind::ExportDat || kind == ActionKind::SaveTvl || kind == ActionKind::ExportWng;
}

// "--open-dat --print" lacks its file rather than naming one "--print".
bool IsActionName(std::string_view arg)
{
    // Cutting at the equals sign recognises the joined form too: in "--open-dat --zoom=2" the
    // second word is an action, not the file. Without an equals sign find gives npos and substr
    // keeps the whole word. The last two names are compared by hand because they have no row in
    // the table.
    return FindOption(arg.substr(0, arg.find('='))) || arg == "--help" || arg == "--version";
}

// A whole decimal integer with an optional sign, within the int32 range.
std::optional<std::int32_t> ParseStrictInt(std::string_view text)
{
    // from_chars takes a minus sign but no plus, so a leading plus is removed by hand.
    const bool plus = !text.empty() && text.front() == '+';
    if (plus)
        text.remove_prefix(1);
    // After the plus is gone, "+-5" would read as a valid -5; this test refuses it, along with an
    // empty text and a lone "+".
    if (text.empty() || (plus && text.front() == '-'))
        return std::nullopt;
    std::int32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A number outside the int32 range sets ec, and trailing text as in "12x" stops end short of
    // the end; both are refused rather than cut down.
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Exactly count comma-separated integers.
template <std::size_t N>
bool ParseInts(std::string_view text, std::size_t count, std::array<std::int32_t, N>& out)
{
    // The caller keeps count at or below N, since out is indexed without a check. On failure the
    // leading elements may already be overwritten, so out is of use only after true.
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t comma = text.find(',');
        const bool last = i + 1 == count;
        // A comma must follow each number but the last. With count 2, "7" fails at the first
        // number for want of a comma, and "7,8,9" fails at the second because one is left over.
        if (last != (comma == std::string_view::npos))
            return false;
        const std::optional<std::int32_t> v = ParseStrictInt(text.substr(0, comma));
        if (!v)
            return false;
        out[i] = *v;
        // The rest starts after the comma, so "7," leaves an empty second number, which
        // ParseStrictInt refuses.
        text = last ? std::string_view() : text.substr(comma + 1);
    }
    return true;
}

// Digits with an optional fraction ("1", "0.5", "2.0"): no sign, blank,
// exponent or hex form sneaks a zoom past the four values.
bool PlainDecimal(std::string_view text)
{
    const std::size_t dot = text.find('.');
    const auto digits = [](std::string_view part) {
        return !part.empty() && part.find_first_not_of("0123456789") == std::string_view::npos;
    };
    // Both sides of the first dot need at least one digit, so ".5" and "1." are refused. In
    // "1.2.3" the part after the first dot is "2.3", whose dot is not a digit, so that fails too.
    return digits(text.substr(0, dot)) && (dot == std::string_view::npos || digits(text.substr(dot + 1)));
}

// A plain decimal (PlainDecimal) as a double; nullopt for anything else.
std::optional<double> ParsePlainDouble(std::string_view text)
{
    double value = 0.0;
    // Checked before the conversion because from_chars alone would take a minus sign, an exponent,
    // "inf" or "nan". The result is therefore never negative, and callers may leave out a test for
    // that.
    if (!PlainDecimal(text))
        return std::nullopt;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Digits alone can still be too large for a double; ec then reports the range error and the
    // text is refused.
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Returns 0 for a text that is not a plain decimal read to its end; ParseArgument takes 0 as a
// malformed zoom.
int ZoomCommandFor(std::string_view text)
{
    float z = 0.0f;
    if (!PlainDecimal(text) || ParseFloat(text, z) != text.size())
        return 0;
    return ZoomCommandOf(z);
}

// Splits the text at its first colon into a name and an argument, then tries the steps without an
// argument, the angles, the move and the scales in turn. A wrong name, a missing argument or a
// needless one gives nullopt.
std::optional<Deformation> ParseStep(std::string_view text)
{
    const std::size_t colon = text.find(':');
    const std::string_view name = text.substr(0, colon);
    // Kept apart from an empty argument: "mirror:" has a colon, so it skips the plain names below,
    // matches nothing else and is refused.
    const bool hasArgument = colon != std::string_view::npos;
    const std::string_view argument = hasArgument ? text.substr(colon + 1) : std::string_view();
    Deformation op;

    // This block always returns, so a step that needs an argument, such as "rotate" on its own,
    // ends here as nullopt.
    if (!hasArgument) {
        if (name == "mirror")
            op.kind = DeformationKind::Mirror;
        else if (name == "recentre")
            op.kind = DeformationKind::Recentre;
        else if (name == "reverse")
            op.kind = DeformationKind::Reverse;
        else if (name == "chord-on-axis")
            op.kind = DeformationKind::ChordOnAxis;
        else
            return std::nullopt;
        return op;
    }
    if (name == "rotate" || name == "project-x" || name == "project-y") {
        op.kind = name == "rotate" ? DeformationKind::Rotate : name == "project-x" ? DeformationKind::ProjectX : DeformationKind::ProjectY;
        // The angle goes through the dialog's reader and not ParseStrictInt, so no angle text
        // makes this step malformed.
        op.degrees = ReadDialogAngle(argument);
        return op;
    }
    if (name == "move") {
        std::array<std::int32_t, 3> v{};
        // v has three elements but two are read: "move:10,-5" gives dx 10 and dy -5, while
        // "move:10" and "move:10,-5,0" are refused.
        if (!ParseInts(argument, 2, v))
            return std::nullopt;
        op.kind = DeformationKind::Move;
        op.dx = v[0];
        op.dy = v[1];
        return op;
    }
    // Maps a scale name to its direction and axes, so the six names share one check of the
    // argument. For example "shrink-x:page" gives enlarge false, axes X and page true.
    struct ScaleName {
        std::string_view name;
        bool enlarge;
        ScaleAxes axes;
    };
    constexpr ScaleName scales[] = {
        {"enlarge", true, ScaleAxes::Both},  {"shrink", false, ScaleAxes::Both}, {"enlarge-x", true, ScaleAxes::X},
        {"shrink-x", false, ScaleAxes::X},   {"enlarge-y", true, ScaleAxes::Y},  {"shrink-y", false, ScaleAxes::Y},
    };
    for (const ScaleName& s : scales) {
        if (s.name != name)
            continue;
        // The name has matched by now, so a wrong size word ends the search at once; no later row
        // could accept it.
        if (argument != "line" && argument != "page")
            return std::nullopt;
        op.kind = DeformationKind::Scale;
        op.enlarge = s.enlarge;
        op.axes = s.axes;
        op.page = argument == "page";
        return op;
    }
    return std::nullopt;
}

// Fills the action's fields from its argument; false when it is malformed.
bool ParseArgument(const OptionInfo& option, std::string_view argument, Action& action)
{
    // Scratch space for the forms of up to three integers; Straighten needs eight and has its own
    // array.
    std::array<std::int32_t, 3> v{};
    switch (option.form) {
    case ArgForm::None:
        return true;
    case ArgForm::File:
        action.file = std::string(argument);
        // An empty name is refused, as in "--open-dat=", where the equals sign is there but
        // nothing follows it.
        return !argument.empty();
    case ArgForm::Int:
        if (!ParseInts(argument, 1, v))
            return false;
        action.a = v[0];
        return true;
    case ArgForm::Pair:
    case ArgForm::Size:
        if (!ParseInts(argument, 2, v))
            return false;
        // Pair and Size share the parsing, but only Size is bounded: 0 to 32767 on each side. An
        // origin or a picked pixel may be negative here.
        if (option.form == ArgForm::Size &&
            (v[0] < 0 || v[1] < 0 || v[0] > std::numeric_limits<std::int16_t>::max() ||
             v[1] > std::numeric_limits<std::int16_t>::max()))
            return false; // the client size is two 16-bit values, never negative
        action.a = v[0];
        action.b = v[1];
        return true;
    case ArgForm::Triple:
        if (!ParseInts(argument, 3, v))
            return false;
        action.a = v[0];
        action.b = v[1];
        action.c = v[2];
        return true;
    case ArgForm::Zoom:
        action.zoomCommand = ZoomCommandFor(argument);
        return action.zoomCommand != 0;
    case ArgForm::Threshold:
        if (argument == "auto") {
            // An empty threshold stands for the automatic choice, so it stays distinct from every
            // number, 0 included.
            action.picture.threshold.reset();
            return true;
        }
        if (!ParseInts(argument, 1, v) || v[0] < 0 || v[0] > 255)
            return false;
        action.picture.threshold = v[0];
        return true;
    case ArgForm::Count:
        // Zero is accepted; only negative counts are refused.
        if (!ParseInts(argument, 1, v) || v[0] < 0)
            return false;
        action.a = v[0];
        return true;
    case ArgForm::TracePoints:
        if (!ParseInts(argument, 1, v) || v[0] < MinTracePoints || v[0] > MaxTracePoints)
            return false;
        action.trace.pointCount = v[0];
        return true;
    case ArgForm::Spacing:
        if (argument != "cosine" && argument != "even")
            return false;
        action.trace.spacing = argument == "even" ? PointSpacing::Even : PointSpacing::Cosine;
        return true;
    case ArgForm::FileShare: {
        // The share after the last comma: a file's name may hold commas.
        const std::size_t comma = argument.rfind(',');
        // Refuses a text without a comma and one that starts with its only comma, which would
        // leave no file name. "a,b.dat,0.25" splits into the file "a,b.dat" and the share 0.25.
        if (comma == std::string_view::npos || comma == 0)
            return false;
        const std::optional<double> share = ParsePlainDouble(argument.substr(comma + 1));
        // Only the upper end needs a test, as ParsePlainDouble yields no negative number. Both 0
        // and 1 are allowed.
        if (!share || *share > 1.0)
            return false;
        action.file = std::string(argument.substr(0, comma));
        action.number = *share;
        return true;
    }
    case ArgForm::Straighten: {
        if (argument == "auto" || argument == "off") {
            action.straighten.mode = argument == "auto" ? StraightenMode::Auto : StraightenMode::Off;
            return true;
        }
        // Eight whole pixel numbers: the four corners, in any order.
        std::array<std::int32_t, 8> xy{};
        if (!ParseInts(argument, 8, xy))
            return false;
        // The numbers go in pairs: corner 0 takes xy[0] and xy[1], corner 3 takes xy[6] and xy[7].
        for (std::size_t i = 0; i < 4; ++i)
            action.straighten.corners[i] = {static_cast<double>(xy[2 * i]), static_cast<double>(xy[2 * i + 1])};
        action.straighten.mode = StraightenMode::Corners;
        return true;
    }
    case ArgForm::Millimetres: {
        const std::optional<double> mm = ParsePlainDouble(argument);
        // Both limits are themselves allowed. The chord is kept in number, the same field that
        // holds the share of --blend; the action's kind tells which one it is.
        if (!mm || *mm < MinRibChordMm || *mm > MaxRibChordMm)
            return false;
        action.number = *mm;
        return true;
    }
    case ArgForm::Step:
        if (const std::optional<Deformation> op = ParseStep(argument)) {
            action.step = *op;
            return true;
        }
        return false;
    }
    return false;
}

// These kinds never become entries of the action list: ParseCommandLine uses this test to leave
// them out once they have been folded. A new picture option has to be named here and in the switch
// of FoldPictureChoice.
bool IsPictureChoice(ActionKind kind)
{
    return kind == ActionKind::PictureThreshold || kind == ActionKind::PictureDespeckle ||
           kind == ActionKind::PictureKeepAll || kind == ActionKind::PictureNoThin ||
           kind == ActionKind::PictureStraighten;
}

// A picture choice changes the --open-picture just before it (other
// choices may come between); false when there is none.
bool FoldPictureChoice(std::vector<Action>& actions, const Action& choice)
{
    // True for other kinds means "nothing to fold", which lets the caller pass each action through
    // here without asking its kind first.
    if (!IsPictureChoice(choice.kind))
        return true;
    // Since picture choices are not appended, the --open-picture stays last in the list through a
    // whole run of them. Any action appended in between ends that run.
    if (actions.empty() || actions.back().kind != ActionKind::OpenPicture)
        return false;
    PictureChoices& picture = actions.back().picture;
    switch (choice.kind) {
    case ActionKind::PictureThreshold:
        // Copies an empty value as well, so the later option wins: "--threshold 90 --threshold
        // auto" ends as automatic.
        picture.threshold = choice.picture.threshold;
        break;
    case ActionKind::PictureDespeckle:
        picture.minSpeck = choice.a;
        break;
    case ActionKind::PictureKeepAll:
        picture.keepLargest = false;
        break;
    case ActionKind::PictureNoThin:
        picture.thin = false;
        break;
    case ActionKind::PictureStraighten:
        // The straightening sits beside the picture choices in the action, not among them, hence
        // the direct access to the last action.
        actions.back().straighten = choice.straighten;
        break;
    default:
        break;
    }
    return true;
}

// --spacing and --pick change the --trace just before them; false when
// there is none.
bool FoldTraceChoice(std::vector<Action>& actions, const Action& choice)
{
    // The caller passes only --spacing and --pick, and the else branch below relies on that: any
    // other kind would be stored as a pick. Neither is appended, so both may follow the same
    // --trace, in either order.
    if (actions.empty() || actions.back().kind != ActionKind::Trace)
        return false;
    if (choice.kind == ActionKind::TraceSpacing)
        actions.back().trace.spacing = choice.trace.spacing;
    else // the pixel's centre, x right and y down from the picture's top-left corner
        actions.back().trace.curve.pick = PicturePoint{choice.a + 0.5, choice.b + 0.5};
    return true;
}

// Shared by the fold of the chord and by the last check of ParseCommandLine, so the two agree on
// which actions need a chord.
bool IsRibExport(ActionKind kind)
{
    return kind == ActionKind::ExportDxf || kind == ActionKind::ExportSvg;
}

// --chord-mm gives the rib export just before it its chord; false when there
// is none.
bool FoldRibChord(std::vector<Action>& actions, const Action& chord)
{
    if (actions.empty() || !IsRibExport(actions.back().kind))
        return false;
    // A second --chord-mm replaces the first. With two exports in a row the chord goes to the
    // later one alone, and each needs its own.
    actions.back().number = chord.number;
    return true;
}

// Builds a fresh result, so the actions parsed before the error are not handed on and a faulty
// line does not run in part.
ParsedCommandLine UsageError(std::string message)
{
    ParsedCommandLine result;
    result.mode = ParsedCommandLine::Mode::UsageError;
    result.error = std::move(message);
    return result;
}

} // namespace

// Hands the text to the dialog's own integer reader, so a step given on the command line and one
// typed in the window take the same angle from the same text.
std::int32_t ReadDialogAngle(std::string_view text)
{
    return ReadDialogInteger(text);
}

// Handles one option per turn: split off a joined value, look up the name, find the argument,
// convert it, then fold or append. The steps keep this order because folding needs the converted
// value. The first fault returns at once, so later arguments are not looked at.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args)
{
    ParsedCommandLine result;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        // Takes effect where it stands: a fault further left is reported first, and whatever
        // follows is ignored.
        if (arg == "--help" || arg == "-h") {
            result.mode = ParsedCommandLine::Mode::Help;
            return result;
        }
        if (arg == "--version") {
            result.mode = ParsedCommandLine::Mode::Version;
            return result;
        }
        // --name=value is accepted as well as --name value.
        std::optional<std::string_view> inlineArgument;
        // Only the first equals sign splits, so "--open-dat=a=b.dat" names the file "a=b.dat". The
        // test for the dashes leaves other words whole for the error message.
        if (const std::size_t eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            inlineArgument = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
        }
        const OptionInfo* option = FindOption(arg);
        if (!option)
            return UsageError("unknown action: " + args[i]);
        Action action;
        action.kind = option->kind;
        action.option = std::string(option->name);
        std::string_view argument;
        if (option->form == ArgForm::None) {
            // Tests that a value is present, not its length, so "--print=" is refused as well.
            if (inlineArgument)
                return UsageError(std::string(option->name) + " takes no argument");
        } else if (inlineArgument) {
            // A joined value is not compared with the action names, so a file whose name looks
            // like an option can be given this way, as in "--open-dat=--print".
            argument = *inlineArgument;
        } else if (i + 1 < args.size() && !IsActionName(args[i + 1])) {
            // Moves the loop's index past the value, so that the next turn starts at the following
            // option. A negative number such as -5 is no action name and is taken as a value.
            argument = args[++i];
        } else {
            return UsageError(std::string(option->name) + " needs " + std::string(option->argument));
        }
        if (!ParseArgument(*option, argument, action))
            return UsageError("malformed argument of " + std::string(option->name) + ": " + std::string(argument));
        // Runs after ParseArgument, which has filled in the file and refused an empty one; what is
        // caught here is a path without a name at its end.
        if (IsOutput(action.kind) && !HasFilePart(action.file))
            return UsageError(std::string(option->name) + " needs a file name, not a folder: " + std::string(argument));
        if (!FoldPictureChoice(result.actions, action))
            return UsageError(std::string(option->name) + " must follow --open-picture F");
        if (action.kind == ActionKind::TraceSpacing || action.kind == ActionKind::TracePick) {
            if (!FoldTraceChoice(result.actions, action))
                return UsageError(std::string(option->name) + " must follow --trace N");
            // The choice now lives in the --trace action; appending it too would put a modifier in
            // the list and cut off a second one after it.
            continue;
        }
        if (action.kind == ActionKind::RibChord) {
            if (!FoldRibChord(result.actions, action))
                return UsageError("--chord-mm must follow --export-dxf F or --export-svg F");
            continue;
        }
        // A picture choice was folded above and is dropped here; anything else joins the list in
        // the order given.
        if (!IsPictureChoice(action.kind))
            result.actions.push_back(std::move(action));
    }
    // Each option that gets through the loop is appended or folded into an action already there,
    // so the list is empty only when there were no arguments.
    if (result.actions.empty())
        return UsageError("no action given");
    // Has to wait for the end of the line, as the chord comes after its export. A number of 0.0 is
    // read as no chord given.
    for (const Action& action : result.actions) {
        if (IsRibExport(action.kind) && action.number == 0.0)
            return UsageError(action.option + " needs --chord-mm N after it");
    }
    return result;
}

// Builds the option list from the table, then adds the fixed text on steps, files and exit status.
// That fixed text is written by hand and has to be kept in step with the parser.
std::string UsageText()
{
    std::string out = "usage: torvelin-cli ACTION...\n"
                      "Runs the actions in order on a fresh drawing (client 800,600, origin 10,300, zoom 1).\n"
                      "Numbers are decimal integers; point indices count from 0.\n\n";
    for (const OptionInfo& o : Options) {
        // Appended piece by piece: GCC 12 sees a false overlap in `" " + string`.
        std::string left = "  ";
        left += o.name;
        if (!o.argument.empty()) {
            left += ' ';
            left += o.argument;
        }
        // Help texts start at column 24: "  --zoom Z" has 10 characters and gets 14 blanks. A left
        // part of 24 or more gets a single blank instead, so the name never runs into its help.
        if (left.size() < 24)
            left.resize(24, ' ');
        else
            left += ' ';
        out += left + std::string(o.help) + "\n";
    }
    // These two are written out because ParseCommandLine handles them before the table lookup;
    // their blanks are set by hand to the same column of 24.
    out += "  --help                print this text\n"
           "  --version             print the version\n\n"
           "Deformation steps (--step OP):\n"
           "  enlarge:line|page, shrink:line|page   both axes, by 1.1 (line) or 1.5 (page)\n"
           "  enlarge-x:..., shrink-x:..., enlarge-y:..., shrink-y:...   one axis\n"
           "  move:DX,DY, mirror, recentre, reverse\n"
           "  chord-on-axis   turn and move the outline: leading edge at 0,0, trailing edge on +x\n"
           "  rotate:DEG, project-x:DEG, project-y:DEG   DEG as the dialog reads it (not a number: 0)\n\n"
           "Every file name F takes its format's extension in upper case: the part after\n"
           "the last dot of the file's own name is replaced (wing.mirrored.dat becomes\n"
           "wing.mirrored.DAT), and a name without one gets it appended (rib1 becomes\n"
           "rib1.TVL). An import that finds no point writes no coordinate file.\n"
           "--print writes the OffsetZero line, the OffsetImage line and one ECRAN line per\n"
           "point to standard output, each ending in a plain newline (files get CR LF).\n"
           "Each message box the desktop program would show is written to standard error\n"
           "as \"CAPTION: TEXT\"; questions are answered No.\n"
           "--trace follows the whole outline of the picture opened before it, at the\n"
           "picture's full resolution whatever the client size and zoom, and puts N points\n"
           "into the drawing from the trailing edge round and back, as the window's\n"
           "\"Trace the outline\" does. It refuses, in one line that says why and what to\n"
           "do, leaves the drawing as it was and stops the run (the actions after it do\n"
           "not run) when the picture holds no profile-shaped outline (letters, specks,\n"
           "grain), when the profile touches the picture's edge or another outline, when\n"
           "its line does not close, when it holds several profiles and none is picked\n"
           "(--pick X,Y after it: the pixel X columns from the left and Y rows from the\n"
           "top, in or near the one to trace), or when N is more than the outline holds\n"
           "(it names the most that fit).\n"
           "--despeckle, --keep-all and --no-thin change the black-and-white bitmap the\n"
           "window shows and --recognise reads; --trace reads the picture's evened grey\n"
           "and its threshold, so they change nothing in a trace.\n"
           "\"Trace the outline\" does. When it finds no closed outline it says so in one\n"
           "line, leaves the drawing as it was and stops: the actions after it do not run.\n"
           "--open-picture first looks for the sheet of paper in the photo (the largest bright\n"
           "quadrilateral on a darker ground) and, when it finds one with confidence, maps it\n"
           "to a rectangle of the paper's proportions (A4, Letter or its own) before the cut\n"
           "and the trace, saying \"torvelin-cli: FILE: page found (A4), straightened\" with\n"
           "the corners; else \"torvelin-cli: FILE: no page found\" and the picture is used as\n"
           "it is. --straighten X1,Y1,...,X4,Y4 gives the corners (picture pixels, any\n"
           "order), --straighten off leaves the photo as it is.\n"
           "--open-picture writes the automatic threshold it chose to standard error as\n"
           "\"torvelin-cli: FILE: threshold N (automatic)\"; it needs the picture module\n"
           "(libtorvelin_picture) beside torvelin-cli or in its library folder.\n"
           "An open action whose file cannot be found or read writes\n"
           "\"torvelin-cli: FILE: cannot open\" to standard error (FILE with the extension\n"
           "its reader forces) and the remaining actions still run.\n"
           "A tapered wing: --match-stations ROOT.DAT puts the outline (a tip) at the root's\n"
           "stations: as many points, each surface at the same x/c, leading and trailing\n"
           "edges matched, the chord on the axis and a million drawing units long, so that\n"
           "the two .DATs written agree station for station. --blend ROOT.DAT,T gives the\n"
           "rib T of the way from the outline to ROOT.DAT's shape (0: the outline at its\n"
           "stations, 1: ROOT.DAT itself). Either is one change, as a trace; when the\n"
           "outline or the .DAT holds no profile it says so and stops the run.\n"
           "--export-dxf and --export-svg write the outline as the .DAT holds it, scaled to\n"
           "the chord given: one closed polyline (DXF R12) or one closed path (SVG, viewBox\n"
           "in mm), the leading edge at 0,0; the outline itself does not change.\n"
           "Notes are lines \"torvelin-cli: TEXT\" on standard error that say what the run\n"
           "did and leave the exit status as it is: the automatic threshold, \"Outline not\n"
           "closed\", \"The state folder cannot be used: the undo steps go to ...\", a\n"
           "settings file too large to be read.\n"
           "Exit status: 0 no message (notes do not count), 1 at least one message, a file\n"
           "that cannot be opened, or standard output lost; 2 usage error (an output name\n"
           "that names no file, such as dir/ or ., is one).\n";
    return out;
}

} // namespace tv::cli
