// The project file (.TVL): a Drawing in drawing pixels with the origin and the ImageOffset.
#pragma once

#include "files/SafeWriter.h"

#include <string>
#include <string_view>

namespace tv {

struct Document;
struct Messenger;

// The file's text for the current state (CR LF lines); empty for an empty Drawing.
std::string ProjectFileText(const Document& doc);
// The same lines also for an empty Drawing (its chord is 0): the OffsetZero
// and OffsetImage lines, then one ECRAN line per point.
std::string ProjectStateText(const Document& doc);

// Writes the project file; name takes the extension "TVL" (ForceExtension).
// An empty Drawing writes nothing and says nothing; a failure shows
// MsgCannotCreate or MsgCannotWrite with the name and leaves any earlier
// file of that name intact.
void SaveProjectFile(const Document& doc, const Messenger& messenger, std::string& name);

// The name Save project writes for a chosen name: its extension becomes
// "TVL" (rib -> rib.TVL, wing.bmp -> wing.TVL), as ForceExtension gives.
std::string ProjectSaveName(const std::string& chosen);
// The user's Save project: writes ProjectStateText, an empty Drawing too (so
// that reopening gives back exactly what was saved), at path as given,
// through the safe writer. Returns whether the whole file is in place; a
// failure shows MsgCannotCreate or MsgCannotWrite and leaves any earlier file
// of that name intact.
bool WriteProjectFile(const Document& doc, const Messenger& messenger, const std::string& path);

// Replaces the Drawing by the file's ECRAN points and, where the file has the
// lines, the origin and the ImageOffset. The zoom is never touched.
void ParseProjectFile(Document& doc, const Messenger& messenger, std::string_view text);
// The same from a file; name takes the extension "TVL" (ForceExtension). A
// file that cannot be opened changes nothing and says nothing. Returns
// whether the file was opened and read.
bool LoadProjectFile(Document& doc, const Messenger& messenger, std::string& name);

} // namespace tv
