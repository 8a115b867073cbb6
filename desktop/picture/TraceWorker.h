// The slow part of a trace on one worker thread, its result handed back on the window's thread.
#pragma once

#include "desktop/picture/BackgroundWork.h"
#include "session/TracePreview.h"

#include <functional>
#include <memory>

namespace tv {

class TraceWorker {
public:
    using Found = std::function<void(FoundCurve)>;
    using Progress = std::function<void(double done)>;

    // Finds the curve of key on picture on the worker thread. found is
    // called on this thread with the result, progress now and then while it
    // runs. One search at a time, the latest wins: a search still running is
    // cancelled, its result never delivered, and this one starts once it has
    // stopped. False, with nothing started, when no thread could be started.
    // A search still running when the worker goes is cancelled and waited
    // for a moment; one that does not stop is left to end on its own.
    bool Find(std::shared_ptr<const TracePicture> picture, const CurveKey& key, Found found, Progress progress = {});
    // Stops the search: its result, and that of one waiting, is never delivered.
    void Cancel() { m_work.Cancel(); }
    // A search is running or waiting whose result will be delivered.
    bool Searching() const { return m_work.Busy(); }
    // The worker thread is still running (also after a Cancel, until it stops).
    bool ThreadRunning() const { return m_work.ThreadRunning(); }
    // What stands in for FindOutlineCurve (a slow finder in the tests).
    void SetCurveFinder(CurveFinder finder) { m_finder = std::move(finder); }

private:
    CurveFinder m_finder = FindOutlineCurve;
    BackgroundWork m_work;
};

} // namespace tv
