// The curve found on a std::thread, polled from the window's event loop: no nested loop, no wait.
#include "desktop/picture/TraceWorker.h"

#include <atomic>
#include <chrono>
#include <system_error>

namespace tv {

// What the two threads share; it outlives both, whichever ends first.
struct TraceWorker::Run {
    std::atomic<bool> cancel{false};
    std::atomic<bool> finished{false};
    std::atomic<int> done{0}; // thousandths
    FoundCurve result;        // written by the worker before finished is set
};

TraceWorker::TraceWorker()
{
    m_poll.setInterval(10);
    QObject::connect(&m_poll, &QTimer::timeout, &m_poll, [this] { Poll(); });
}

TraceWorker::~TraceWorker()
{
    Cancel();
    if (!m_thread.joinable())
        return;
    // The tracer honours a cancel within a tenth of a second.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!m_run->finished.load() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (m_run->finished.load())
        m_thread.join();
    else
        m_thread.detach();
}

bool TraceWorker::Find(std::shared_ptr<const TracePicture> picture, const CurveKey& key, Found found,
                       Progress progress)
{
    Job job{std::move(picture), key, std::move(found), std::move(progress)};
    if (m_run) { // still running: stopped first, then this one
        m_run->cancel = true;
        m_current.reset();
        m_waiting = std::move(job);
        return true;
    }
    return Start(std::move(job));
}

bool TraceWorker::Start(Job job)
{
    auto run = std::make_shared<Run>();
    try {
        m_thread = std::thread([run, picture = job.picture, key = job.key, finder = m_finder] {
            run->result = FindCurveFor(picture, key, [&run](double done) {
                run->done = static_cast<int>(done * 1000.0);
                return !run->cancel.load();
            }, finder);
            run->finished = true;
        });
    } catch (const std::system_error&) {
        return false; // no thread to be had: the caller says so
    }
    m_run = std::move(run);
    m_current = std::move(job);
    m_poll.start();
    return true;
}

void TraceWorker::Cancel()
{
    if (m_run)
        m_run->cancel = true;
    m_current.reset();
    m_waiting.reset();
}

bool TraceWorker::Searching() const
{
    return (m_run && m_current) || m_waiting;
}

bool TraceWorker::ThreadRunning() const
{
    return m_run && !m_run->finished.load();
}

void TraceWorker::Poll()
{
    if (!m_run) {
        m_poll.stop();
        return;
    }
    if (!m_run->finished.load()) {
        if (m_current && m_current->progress)
            m_current->progress(m_run->done.load() / 1000.0);
        return;
    }
    m_thread.join();
    const std::shared_ptr<Run> run = std::move(m_run);
    std::optional<Job> ended = std::exchange(m_current, std::nullopt);
    if (m_waiting) {
        Job next = std::move(*std::exchange(m_waiting, std::nullopt));
        if (!Start(next)) {
            FoundCurve failed;
            failed.key = next.key;
            failed.curve.status = TraceStatus::TooMuchWork;
            next.found(std::move(failed));
        }
    } else {
        m_poll.stop();
    }
    // A result is delivered only to the search it belongs to, never after a
    // cancel (the callback may start the next search itself).
    if (ended && !run->cancel.load())
        ended->found(std::move(run->result));
}

} // namespace tv
