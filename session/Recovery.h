// The offer made at start for the outline of a run that ended without
// closing (a crash, a power cut, a killed process).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tv {

struct AppState;
struct Messenger;

// What a run that ended without closing left: its newest snapshot.
struct RecoveryOffer {
    std::string folder;   // the run folder
    std::string snapshot; // its newest TEMP%04d.TVL
    int points = 0;
    std::int64_t modified = 0; // seconds since 1970
};

// The run folders that runs which no longer run left, each with its newest
// snapshot, newest first. A folder with nothing to offer (no snapshot, or
// one without a point) is removed on the way, without a word.
std::vector<RecoveryOffer> FindRecoveryOffers();

// "HH:MM" of a time, in the local time zone.
std::string LocalClockTime(std::int64_t secondsSince1970);

// At start: each offer in turn is put to the user until one is taken. Yes
// (the default button) loads its snapshot (points, origin, ImageOffset) as an
// unsaved change and records it as this run's first snapshot; No drops it.
// Either way the folder is removed, so no folder is offered twice. Returns
// whether an outline was recovered (the window then sets its scroll ranges,
// held in state.scrollRanges, and repaints).
bool OfferRecovery(AppState& state, const Messenger& messenger, const std::vector<RecoveryOffer>& offers);

} // namespace tv
