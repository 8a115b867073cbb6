// The wing commands: the outline at another profile's stations, the profiles between two, the rib at its real size.
#pragma once

#include "files/RibExport.h"

#include <string>
#include <string_view>
#include <vector>

namespace tv {

struct AppState;
struct Messenger;

// Re-stations the outline at the stations of the .DAT at name (its
// extension forced, found as the readers find theirs) and, with blend above
// 0, takes each height that share of the way to the .DAT's (MatchStations).
// The result replaces the Drawing as one journalled change (the outline
// before it recorded first, so that one Undo brings it back), marks the work
// unsaved and refreshes the scroll ranges. A .DAT that cannot be opened is
// told to the interface (FileNotFound); one that holds no profile, or more
// points than a Drawing, and an outline without a chord are shown as
// messages. Those leave the state as it was and return false.
bool MatchStationsCommand(AppState& state, const Messenger& messenger, std::string& name, double blend = 0.0);

// Writes the outline as a rib of chordMm millimetres (ExportRibFile) at
// path, which goes into the file-name buffer first and takes the format's
// extension there. An outline without a chord and a chord outside
// MinRibChordMm ... MaxRibChordMm are shown as messages and write nothing.
// The unsaved-changes state is left alone: a rib is a drawing made from the
// work, not the work itself. Returns whether the file was written.
bool ExportRibCommand(AppState& state, const Messenger& messenger, const std::string& path, RibFormat format,
                      double chordMm);

// The window's command: the open dialog for a .DAT, starting in
// defaultFolder, then MatchStationsCommand on the chosen file; the
// file-name buffer keeps the work's name. Returns whether the outline
// changed.
bool RunMatchStationsCommand(AppState& state, const Messenger& messenger, std::string_view defaultFolder);

// The format a chosen rib name asks for: SVG for a name ending in ".svg"
// (any case), DXF for any other.
RibFormat RibFormatOfName(std::string_view name);

// The window's command, once the chord is asked: the save dialog with the DXF
// and SVG filters (asking before it replaces the file that will be written),
// then ExportRibCommand in the format of the chosen name.
bool RunExportRibCommand(AppState& state, const Messenger& messenger, double chordMm);

// The ribs of a built-up panel between two .DATs: rib k of count (k = 1 ...
// count) is the profile k / (count + 1) of the way from the first to the
// second, at the second's stations (MatchStations on the first, held to a
// millionth of its chord), written beside the first as NAME-ribK.DAT (its
// extension forced, as every .DAT is written). A .DAT that cannot be
// opened (FileNotFound), one that holds no profile, and a rib that cannot be
// written stop it with their message. Returns the names written, in order.
std::vector<std::string> WriteRibsBetween(const Messenger& messenger, std::string first, std::string second,
                                          int count);

// The most ribs one command writes.
constexpr int MaxRibsBetween = 99;

// The window's command once the number of ribs is asked: the open dialog
// for the first .DAT, then for the second, then WriteRibsBetween; a note
// says how many were written and where. Neither the Drawing nor the
// file-name buffer is touched.
std::vector<std::string> RunRibsBetweenCommand(const Messenger& messenger, std::string_view defaultFolder, int count);

} // namespace tv
