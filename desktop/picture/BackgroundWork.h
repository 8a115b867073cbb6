// One piece of slow work on a std::thread, polled from the window's event loop: no nested loop, no wait.
#pragma once

#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <thread>

namespace tv {

class BackgroundWork {
public:
    // Runs on the worker thread. It is given a progress callback to call now
    // and then with the share done; the callback returns false once the work
    // is cancelled, and the work should then return at once.
    using Work = std::function<void(const std::function<bool(double)>& progress)>;
    using Done = std::function<void()>;
    using Progress = std::function<void(double done)>;

    BackgroundWork();
    // Cancels work still running and waits a moment for it to stop; work
    // that does not is left to end on its own (it must own what it reads).
    ~BackgroundWork();
    BackgroundWork(const BackgroundWork&) = delete;
    BackgroundWork& operator=(const BackgroundWork&) = delete;

    // Runs work on the worker thread; done is called on this thread once it
    // has returned, progress now and then while it runs. One piece at a
    // time, the latest wins: work still running is cancelled, its done never
    // called, and this one starts once it has stopped. False, with nothing
    // started, when no thread could be started.
    bool Run(Work work, Done done, Progress progress = {});
    // Stops the work: its done, and that of work waiting, is never called.
    void Cancel();
    // Work is running or waiting whose done will be called.
    bool Busy() const;
    // The worker thread is still running (also after a Cancel, until it stops).
    bool ThreadRunning() const;

private:
    struct Shared;
    struct Job {
        Work work;
        Done done;
        Progress progress;
    };
    bool Start(Job job);
    void Poll();

    std::shared_ptr<Shared> m_run;
    std::thread m_thread;
    std::optional<Job> m_current; // its callbacks; empty once cancelled
    std::optional<Job> m_waiting;
    QTimer m_poll;
};

} // namespace tv
