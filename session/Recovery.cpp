// Finding what a run that ended without closing left, and offering it back.
#include "session/Recovery.h"

#include "core/Document.h"
#include "core/RunFolder.h"
#include "core/ViewTransform.h"
#include "files/FileNames.h"
#include "files/ProjectFile.h"
#include "history/Snapshots.h"
#include "state/AppState.h"
#include "text/Messages.h"
#include "text/ProjectTexts.h"
#include "text/SilentUi.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace tv {

namespace {

// The snapshot's Document, read without a word (it is our own file).
std::optional<Document> ReadSnapshot(const std::string& path)
{
    const std::optional<std::string> text = ReadWholeFile(path);
    if (!text)
        return std::nullopt;
    SilentUi silent;
    const int language = 2;
    Document doc;
    // Whatever the parse put into doc is returned; nullopt stands only for a file that could not
    // be read. FindRecoveryOffers then drops a Document without points.
    ParseProjectFile(doc, Messenger{silent, language}, *text);
    return doc;
}

} // namespace

std::vector<RecoveryOffer> FindRecoveryOffers()
{
    std::vector<RecoveryOffer> offers;
    for (const std::string& folder : FindAbandonedRunFolders()) {
        const std::optional<SnapshotOnDisk> newest = NewestSnapshotIn(folder);
        const std::optional<Document> doc = newest ? ReadSnapshot(newest->path) : std::nullopt;
        // An absent snapshot and an unreadable one both arrive here as an empty doc, so past this
        // test newest holds a value too.
        if (!doc || doc->drawing.count == 0) {
            RemoveRunFolder(folder);
            continue;
        }
        offers.push_back({folder, newest->path, doc->drawing.count, newest->modified});
    }
    // Folders with equal times keep the order in which they were found.
    std::stable_sort(offers.begin(), offers.end(),
                     [](const RecoveryOffer& a, const RecoveryOffer& b) { return a.modified > b.modified; });
    return offers;
}

std::string LocalClockTime(std::int64_t secondsSince1970)
{
    const std::time_t t = static_cast<std::time_t>(secondsSince1970);
    std::tm local{};
#ifdef _WIN32
    // The two platform calls take their arguments in opposite order and report failure
    // differently: a nonzero code here, a null pointer from localtime_r.
    if (localtime_s(&local, &t) != 0)
        return "--:--";
#else
    if (!localtime_r(&t, &local))
        return "--:--";
#endif
    char text[8];
    // The remainders hold each number to two digits, so the five characters and the terminating
    // zero fit in text.
    std::snprintf(text, sizeof text, "%02d:%02d", local.tm_hour % 100, local.tm_min % 100);
    return text;
}

bool OfferRecovery(AppState& state, const Messenger& messenger, const std::vector<RecoveryOffer>& offers)
{
    // A No goes on to the next, older offer; a Yes ends the loop, and the folders of the offers
    // not yet put to the user stay on disk.
    for (const RecoveryOffer& offer : offers) {
        const std::string question =
            RecoveryQuestionText(messenger.language, offer.points, LocalClockTime(offer.modified));
        const bool yes = messenger.ui.ShowMessageBox(question, ProgramName, MessageButtons::YesNo,
                                                     MessageIcon::Exclamation) == MessageAnswer::Yes;
        // Read before the folder goes, which it does whatever the answer.
        const std::optional<Document> doc = yes ? ReadSnapshot(offer.snapshot) : std::nullopt;
        RemoveRunFolder(offer.folder);
        if (!yes)
            continue;
        if (!doc)
            return false;
        // Only the outline, the origin and the picture offset are taken over; the zoom and the
        // rest of the document stay as this run has them.
        state.doc.drawing = doc->drawing;
        state.doc.view.originX = doc->view.originX;
        state.doc.view.originY = doc->view.originY;
        state.doc.imageOffset = doc->imageOffset;
        // projectName is not set from the snapshot, so in a run without a project the next
        // SaveProject opens the save dialog.
        state.unsavedChanges = true;
        // Undo after the next edit comes back to the recovered outline.
        RecordSnapshot(state.doc, messenger);
        // Comes after the drawing and the origin are replaced, since the ranges are computed from
        // both.
        state.scrollRanges = UpdateScrollRanges(state.doc.drawing, state.doc.view, state.choices, state.client.width,
                                                state.client.height);
        return true;
    }
    return false;
}

} // namespace tv
