// The run's shared state, owned by the main window or by a command-line run.
#pragma once

#include "core/Document.h"
#include "core/ViewTransform.h"
#include "files/ImageDib.h"
#include "state/TracePicture.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tv {

struct PaintedImageRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    friend bool operator==(const PaintedImageRect&, const PaintedImageRect&) = default;
};

struct ClientSize {
    std::int16_t width = 800;
    std::int16_t height = 600;
};

struct DialogPlace {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const DialogPlace&, const DialogPlace&) = default;
};

struct AppState {
    Document doc;
    ViewChoices choices;
    ScrollRanges scrollRanges; // the bars' ranges and thumbs as last set
    std::optional<ImageDib> image;
    // Counts the changes of the picture's pixels as shown (loaded, cut anew,
    // closed, eaten by the recognition): a cache of the displayed pixels is
    // good while it has not moved. Bumped by ImageChanged only.
    std::uint64_t imageGeneration = 0;
    // The image at its full resolution as the tracer reads it: kept by the
    // picture command, made from a one-bit bitmap when a trace first asks;
    // empty without an image, and dropped whenever the image goes or changes.
    // Shared so that a trace on a worker thread keeps its copy alive.
    std::shared_ptr<const TracePicture> tracePicture;
    bool unsavedChanges = false;
    std::string fileName; // the shared file-name buffer of the dialogs
    // The project file of the work: where Save project writes and what the
    // title names. Set by opening a picture (its name with TVL, which the
    // open read), opening a project and saving one; empty until then.
    std::string projectName;
    // The file the picture on show came from, absolute; empty without one.
    // Named beside the snapshots too, for a recovery.
    std::string picturePath;
    std::vector<std::string> recentFiles; // newest first, as the settings hold them
    int highlightedPoint = -1;
    bool recognitionInProgress = false;
    PaintedImageRect paintedImageRect;
    std::int32_t outlineMaxX = 0;
    float outlineMaxXFloat = 0.0f;
    ClientSize client;
    int interfaceLanguage = 2;

    // The main window's editing state.
    int pendingDrag = -1;       // point grabbed by the left button, -1 for none
    int editedPointIndex = -1;  // the point the point coordinates dialog edits
    DialogPlace pointDialogPlace; // where that dialog opens
    int hoverSound = 0;         // the SON value, 0 until read at creation
    int startupTipsFlag = 1;    // show the tip at the first activation
    std::array<std::uint32_t, 16> customColours{}; // the colour chooser's, black at start
};

// Every command that changes the picture, or the pixels shown of it, says so here.
inline void ImageChanged(AppState& state)
{
    ++state.imageGeneration;
}

} // namespace tv
