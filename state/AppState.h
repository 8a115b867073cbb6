// The run's shared state, owned by the main window or by a command-line run.
#pragma once

#include "core/Document.h"
#include "core/ViewTransform.h"
#include "files/ImageDib.h"

#include <cstdint>
#include <optional>
#include <string>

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

struct AppState {
    Document doc;
    ViewChoices choices;
    ScrollRanges scrollRanges; // the bars' ranges and thumbs as last set
    std::optional<ImageDib> image;
    bool unsavedChanges = false;
    std::string fileName; // the shared file-name buffer of the dialogs
    int highlightedPoint = -1;
    bool recognitionInProgress = false;
    PaintedImageRect paintedImageRect;
    std::int32_t outlineMaxX = 0;
    float outlineMaxXFloat = 0.0f;
    ClientSize client;
    int interfaceLanguage = 2;
};

} // namespace tv
