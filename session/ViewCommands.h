// The view commands over the run's state: the picture brought into view
// after it opens.
#pragma once

namespace tv {

struct AppState;

// True when the picture's whole rectangle lies in the client area at the
// current zoom and origin (or there is no picture).
bool ImageShownWhole(const AppState& state);

// After a picture opens in the window: when it is not shown whole, the
// largest zoom not above the current one at which it fits the client area
// becomes the zoom choice (the smallest zoom when none fits), and the origin
// moves as little as it must to bring it in: an axis that does not hold the
// picture where it is gets it centred. The Drawing, the ImageOffset and the
// outline's coordinates are untouched. Returns true when the view changed.
bool FitImageInView(AppState& state);
// The same for the outline's bounding box, for an outline opened without a
// picture (a project with none beside it).
bool FitOutlineInView(AppState& state);

} // namespace tv
