// The offer made at start for the outline of a run that ended without
// closing (a crash, a power cut, a killed process).
#pragma once

#include "core/NativeFile.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tv {

struct AppState;
struct Messenger;

// What a run that ended without closing left: its newest readable snapshot.
struct RecoveryOffer {
    std::string folder;   // the run folder
    std::string snapshot; // its newest whole TEMP%04d.TVL
    int points = 0;
    std::int64_t modified = 0; // seconds since 1970
    std::string picture;       // the picture that run showed, or empty
    // The folder's lock, held by this process while the offer stands: no
    // other window offers or removes the folder meanwhile.
    std::shared_ptr<FileLock> claim;
};

// Whether text is a whole snapshot as the journal writes it: the OffsetZero
// and OffsetImage lines, at least one point, every line complete, and the
// chord the first line gives equal to the points' own. A file cut short by
// a power cut, or filled with anything else, is not.
bool IsWholeSnapshot(const std::string& text);

// The run folders that runs which no longer run left, each claimed by this
// process, with its newest whole snapshot, newest first. A folder with
// nothing to offer (no whole snapshot with a point) is removed on the way,
// without a word; a folder another window claimed is left to it.
std::vector<RecoveryOffer> FindRecoveryOffers();

// "HH:MM" of a time, in the local time zone.
std::string LocalClockTime(std::int64_t secondsSince1970);

// One offer as the question names it: "rib.jpg, 160 points, saved at 14:05".
std::string RecoveryOfferText(int language, const RecoveryOffer& offer);

// Opens a recovered run's picture (with the project beside it) before its
// outline is put back; false when it could not be opened.
using RecoveryPictureOpener = std::function<bool(AppState&, const std::string& picture)>;

// At start: one question for all the offers (a Yes/No box for one, a list
// for several, newest first and chosen). Yes (the default) opens the chosen
// run's picture with openPicture when it had one, then loads its snapshot
// (points, origin, ImageOffset) as an unsaved change and records it as this
// run's snapshot; No drops them. Either way every offered folder is removed,
// so none is offered twice. Returns whether an outline was recovered (the
// window then sets its scroll ranges, held in state.scrollRanges, and
// repaints).
bool OfferRecovery(AppState& state, const Messenger& messenger, const std::vector<RecoveryOffer>& offers,
                   const RecoveryPictureOpener& openPicture = {});

} // namespace tv
