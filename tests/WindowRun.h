// A run's state as the main window holds it, with a scripted user interface
// and a folder of its own, for the engine tests of the window's commands.
#pragma once

#include "history/PointEdits.h"
#include "state/AppState.h"

#include "TestSupport.h"

#include <initializer_list>

namespace tv::test {

struct WindowRun {
    UiFixture f;
    AppState state;
    TempDir dir;
    WindowRun()
    {
        state.client = {640, 480};
        state.doc.view = {10, 240, 1.0f};
    }
    // Journalled appends, as clicks make them (the unsaved state is the caller's).
    void Append(std::initializer_list<DrawingPoint> points)
    {
        for (const DrawingPoint& p : points)
            AppendPoint(state.doc, f.messenger, p.x, p.y);
    }
};

} // namespace tv::test
