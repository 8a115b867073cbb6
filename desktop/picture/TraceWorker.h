// The slow part of a trace on one worker thread, its result handed back on the window's thread.
#pragma once

#include "session/TracePreview.h"

#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <thread>

namespace tv {

class TraceWorker {
public:
    using Found = std::function<void(FoundCurve)>;
    using Progress = std::function<void(double done)>;

    TraceWorker();
    // Cancels a search still running and waits a moment for it to stop; one
    // that does not is left to end on its own (it shares nothing that goes).
    ~TraceWorker();
    TraceWorker(const TraceWorker&) = delete;
    TraceWorker& operator=(const TraceWorker&) = delete;

    // Finds the curve of key on picture on the worker thread. found is
    // called on this thread with the result, progress now and then while it
    // runs. One search at a time, the latest wins: a search still running is
    // cancelled, its result never delivered, and this one starts once it has
    // stopped. False, with nothing started, when no thread could be started.
    bool Find(std::shared_ptr<const TracePicture> picture, const CurveKey& key, Found found, Progress progress = {});
    // Stops the search: its result, and that of one waiting, is never delivered.
    void Cancel();
    // A search is running or waiting whose result will be delivered.
    bool Searching() const;
    // The worker thread is still running (also after a Cancel, until it stops).
    bool ThreadRunning() const;
    // What stands in for FindOutlineCurve (a slow finder in the tests).
    void SetCurveFinder(CurveFinder finder) { m_finder = std::move(finder); }

private:
    struct Run;
    struct Job {
        std::shared_ptr<const TracePicture> picture;
        CurveKey key;
        Found found;
        Progress progress;
    };
    bool Start(Job job);
    void Poll();

    CurveFinder m_finder = FindOutlineCurve;
    std::shared_ptr<Run> m_run;
    std::thread m_thread;
    std::optional<Job> m_current; // its callbacks; empty once cancelled
    std::optional<Job> m_waiting;
    QTimer m_poll;
};

} // namespace tv
