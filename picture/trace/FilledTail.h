// A filled shape's sharp trailing edge, carried out to where its two surfaces
// meet: the last sliver of the wedge holds no pixel centre, and on a photo it
// fades under the blur and the threshold, so the traced outline ends short.
#pragma once

#include "picture/trace/OutlineCurve.h"
#include "state/TracePicture.h"

#include <vector>

namespace tv {

// The closed, evenly spaced (step apart) outline of a filled shape with its
// sharp tail carried out along the thickness and the camber line measured
// where the shape is well resolved, the surfaces joined to the tail point;
// the outline as it is when the tail is blunt, already whole, or the fit is
// poor. Linear in the loop.
std::vector<CurvePoint> ExtendFilledTail(const std::vector<CurvePoint>& loop, double step, const TracePicture& picture);

} // namespace tv
