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
#include <limits>
#include <string_view>

namespace tv {

namespace {

// The numbers of one line "WORD n n ..." with exactly count of them, as the
// journal writes it; nullopt for anything else.
std::optional<std::vector<long long>> LineNumbers(std::string_view line, std::string_view word, int count)
{
    // The word must be followed by a space, so a longer word that merely begins with it is
    // refused, as is the word alone.
    if (!line.starts_with(word) || line.size() <= word.size() || line[word.size()] != ' ')
        return std::nullopt;
    std::vector<long long> numbers;
    std::size_t i = word.size();
    // Each pass takes exactly one space and one number. A doubled or trailing space therefore
    // leaves no digits to read and refuses the line.
    while (i < line.size()) {
        if (line[i] != ' ')
            return std::nullopt;
        ++i;
        const bool negative = i < line.size() && line[i] == '-';
        if (negative)
            ++i;
        long long n = 0;
        const std::size_t first = i;
        // At most 11 digits are read, which long long holds easily. A twelfth stops the loop, and
        // the next pass refuses it because it is not a space.
        for (; i < line.size() && line[i] >= '0' && line[i] <= '9' && i - first < 11; ++i)
            n = n * 10 + (line[i] - '0');
        if (i == first)
            return std::nullopt;
        numbers.push_back(negative ? -n : n);
    }
    if (static_cast<int>(numbers.size()) != count)
        return std::nullopt;
    // The digit limit still lets through values such as 2147483648, so the int32 range is checked
    // here; -2147483648 passes.
    for (const long long n : numbers)
        if (n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max())
            return std::nullopt;
    return numbers;
}

// The snapshot's Document, read without a word (it is our own file).
std::optional<Document> ReadSnapshot(const std::string& path)
{
    const std::optional<std::string> text = ReadWholeFile(path);
    // The strict check comes before the parser, so text that is cut short or foreign never reaches
    // it and the parser's messages can go to a silent interface.
    if (!text || !IsWholeSnapshot(*text))
        return std::nullopt;
    SilentUi silent;
    const int language = 2;
    Document doc;
    ParseProjectFile(doc, Messenger{silent, language}, *text);
    return doc;
}

std::string FileNameOf(const std::string& path)
{
    return path.substr(FileNameStart(path));
}

} // namespace

bool IsWholeSnapshot(const std::string& text)
{
    if (text.size() < 2 || !text.ends_with("\r\n"))
        return false;
    std::string_view rest(text);
    long long chord = 0, minX = 0, maxX = 0;
    int lineNo = 0;
    while (!rest.empty()) {
        const std::size_t end = rest.find("\r\n");
        if (end == std::string_view::npos)
            return false;
        const std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end + 2);
        if (lineNo == 0) {
            const auto n = LineNumbers(line, "OffsetZero", 3);
            if (!n)
                return false;
            // The third number of the first line is the chord, kept until all the points have been
            // seen.
            chord = (*n)[2];
        } else if (lineNo == 1) {
            if (!LineNumbers(line, "OffsetImage", 2))
                return false;
        } else {
            const auto n = LineNumbers(line, "ECRAN", 2);
            if (!n)
                return false;
            const long long x = (*n)[0];
            // The first point sets both bounds. Starting from 0 instead, points from x = 50 to x =
            // 210 would give a chord of 210 rather than 160.
            minX = lineNo == 2 ? x : std::min(minX, x);
            maxX = lineNo == 2 ? x : std::max(maxX, x);
        }
        ++lineNo;
    }
    // The writer keeps the chord to the int32 range.
    const long long written = std::min<long long>(maxX - minX, std::numeric_limits<std::int32_t>::max());
    // More than two lines means at least one point. The chord comparison also catches a file cut
    // exactly at a line end, when the lost points held the smallest or largest x.
    return lineNo > 2 && written == chord;
}

std::vector<RecoveryOffer> FindRecoveryOffers()
{
    std::vector<RecoveryOffer> offers;
    for (ClaimedRunFolder& run : ClaimAbandonedRunFolders()) {
        RecoveryOffer offer;
        // The newest whole snapshot: after a power cut the newest may be
        // empty or cut short, and the ones before it still hold the work.
        for (const SnapshotOnDisk& snapshot : SnapshotsIn(run.folder)) {
            // The first snapshot that passes ends the search, so this relies on SnapshotsIn
            // listing the newest first. A whole snapshot without points is passed over too.
            if (const std::optional<Document> doc = ReadSnapshot(snapshot.path); doc && doc->drawing.count > 0) {
                offer.snapshot = snapshot.path;
                offer.points = doc->drawing.count;
                offer.modified = snapshot.modified;
                break;
            }
        }
        // An empty snapshot path means that the loop found nothing. The claim is still in run
        // here, so the folder is removed under its own lock.
        if (offer.snapshot.empty()) {
            RemoveRunFolder(run.folder, &run.claim);
            continue;
        }
        offer.folder = run.folder;
        offer.picture = ReadRunFolderFile(run.folder, RunPictureName).value_or("");
        // The lock moves into the offer, and run.claim must not be used after this. Sharing it
        // lets offers be copied while the folder stays claimed until the last copy goes.
        offer.claim = std::make_shared<FileLock>(std::move(run.claim));
        offers.push_back(std::move(offer));
    }
    std::stable_sort(offers.begin(), offers.end(),
                     [](const RecoveryOffer& a, const RecoveryOffer& b) { return a.modified > b.modified; });
    return offers;
}

std::string LocalClockTime(std::int64_t secondsSince1970)
{
    const std::time_t t = static_cast<std::time_t>(secondsSince1970);
    std::tm local{};
#ifdef _WIN32
    // The two platforms take the arguments in opposite order; both fill the caller's own
    // structure.
    if (localtime_s(&local, &t) != 0)
        return "--:--";
#else
    if (!localtime_r(&t, &local))
        return "--:--";
#endif
    char text[8];
    // The remainders keep each number to two digits, so the text takes five characters and its end
    // mark within the eight.
    std::snprintf(text, sizeof text, "%02d:%02d", local.tm_hour % 100, local.tm_min % 100);
    return text;
}

std::string RecoveryOfferText(int language, const RecoveryOffer& offer)
{
    return RecoveryOfferLine(language, FileNameOf(offer.picture), offer.points, LocalClockTime(offer.modified));
}

bool OfferRecovery(AppState& state, const Messenger& messenger, const std::vector<RecoveryOffer>& offers,
                   const RecoveryPictureOpener& openPicture)
{
    if (offers.empty())
        return false;
    std::optional<std::size_t> chosen;
    if (offers.size() == 1) {
        const std::string question = RecoveryQuestionText(messenger.language, RecoveryOfferText(messenger.language, offers[0]));
        // Any answer other than Yes leaves chosen empty, which counts as a refusal.
        if (messenger.ui.ShowMessageBox(question, ProgramName, MessageButtons::YesNo, MessageIcon::Exclamation) ==
            MessageAnswer::Yes)
            chosen = 0;
    } else {
        std::vector<std::string> lines;
        for (const RecoveryOffer& offer : offers)
            lines.push_back(RecoveryOfferText(messenger.language, offer));
        // The lines are in the order of offers, so the index that comes back serves for both; one
        // out of range is treated as no choice.
        chosen = messenger.ui.ChooseFromList(RecoveryListText(messenger.language, offers.size()), ProgramName, lines);
        if (chosen && *chosen >= offers.size())
            chosen.reset();
    }
    // Read before the folders go, which they do whatever the answer.
    const std::optional<Document> doc = chosen ? ReadSnapshot(offers[*chosen].snapshot) : std::nullopt;
    const std::string picture = chosen ? offers[*chosen].picture : std::string();
    for (const RecoveryOffer& offer : offers)
        RemoveRunFolder(offer.folder, offer.claim.get());
    // Reached after a refusal and also when the chosen snapshot could not be read again; the
    // current document is untouched in both cases.
    if (!doc)
        return false;
    // The opener's result is not looked at: the outline is put back even if its picture cannot be
    // opened. It must run first, or what it loads could replace the recovered outline.
    if (!picture.empty() && openPicture && CanOpenForReading(picture))
        openPicture(state, picture);
    state.doc.drawing = doc->drawing;
    // Only the origin is taken from the recovered view; its other settings stay as they are in
    // this run.
    state.doc.view.originX = doc->view.originX;
    state.doc.view.originY = doc->view.originY;
    state.doc.imageOffset = doc->imageOffset;
    state.unsavedChanges = true;
    // Undo after the next edit comes back to the recovered outline.
    RecordSnapshot(state.doc, messenger);
    // Comes last because the ranges are worked out from the drawing and the origin just restored.
    state.scrollRanges = UpdateScrollRanges(state.doc.drawing, state.doc.view, state.choices, state.client.width,
                                            state.client.height);
    return true;
}

} // namespace tv
