// A filled shape's sharp trailing edge, carried out to where its two surfaces
// meet: the last sliver of the wedge holds no pixel centre, and on a photo it
// fades under the blur and the threshold, so the traced outline ends short.
#pragma once

#include "picture/trace/OutlineCurve.h"
#include "state/TracePicture.h"

#include <vector>

namespace tv {

// The closed, evenly spaced (step apart) outline of a filled shape with its
// sharp tail carried out to where its surfaces meet. On a grey picture with
// a blur the tail's thickness is measured from the grey past the traced end
// and its end fitted there; on a one-bit or hard-edged picture (or where the
// grey gives no measure) the thickness and camber lines measured where the
// shape is well resolved are carried out. The outline as it is when the
// tail is blunt, already whole, runs on into a line, or the fit is poor.
std::vector<CurvePoint> ExtendFilledTail(const std::vector<CurvePoint>& loop, double step, const TracePicture& picture);

} // namespace tv
