// The worker thread and its polling.
#include "desktop/picture/BackgroundWork.h"

#include <atomic>
#include <chrono>
#include <system_error>

namespace tv {

// What the two threads share; it outlives both, whichever ends first.
struct BackgroundWork::Shared {
    std::atomic<bool> cancel{false};
    std::atomic<bool> finished{false};
    std::atomic<int> done{0}; // thousandths
};

BackgroundWork::BackgroundWork()
{
    m_poll.setInterval(10);
    QObject::connect(&m_poll, &QTimer::timeout, &m_poll, [this] { Poll(); });
}

BackgroundWork::~BackgroundWork()
{
    Cancel();
    if (!m_thread.joinable())
        return;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!m_run->finished.load() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (m_run->finished.load())
        m_thread.join();
    else
        m_thread.detach();
}

bool BackgroundWork::Run(Work work, Done done, Progress progress)
{
    Job job{std::move(work), std::move(done), std::move(progress)};
    if (m_run) { // still running: stopped first, then this one
        m_run->cancel = true;
        m_current.reset();
        m_waiting = std::move(job);
        return true;
    }
    return Start(std::move(job));
}

bool BackgroundWork::Start(Job job)
{
    auto run = std::make_shared<Shared>();
    try {
        m_thread = std::thread([run, work = job.work] {
            work([&run](double done) {
                run->done = static_cast<int>(done * 1000.0);
                return !run->cancel.load();
            });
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

void BackgroundWork::Cancel()
{
    if (m_run)
        m_run->cancel = true;
    m_current.reset();
    m_waiting.reset();
}

bool BackgroundWork::Busy() const
{
    return (m_run && m_current) || m_waiting;
}

bool BackgroundWork::ThreadRunning() const
{
    return m_run && !m_run->finished.load();
}

void BackgroundWork::Poll()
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
    const std::shared_ptr<Shared> run = std::move(m_run);
    std::optional<Job> ended = std::exchange(m_current, std::nullopt);
    if (m_waiting) {
        Job next = std::move(*std::exchange(m_waiting, std::nullopt));
        if (!Start(next) && next.done)
            next.done(); // its work never ran: done finds no result and says so
    } else {
        m_poll.stop();
    }
    // done is called only for the work it belongs to, never after a cancel
    // (it may start the next work itself).
    if (ended && !run->cancel.load() && ended->done)
        ended->done();
}

} // namespace tv
