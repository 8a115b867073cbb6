// Whether the program holding the settings file's lock is at work: a program
// ending waits for a peer that is slow (starved of the processor under load,
// or writing to a slow disk), not for one that holds the lock and sleeps.
#pragma once

#include <cstdint>
#include <string>

namespace tv {

// Watches the holder of the advisory lock (flock) on lockPath. Look() says
// Working when the holder is runnable (waiting for a processor) or in a
// disk wait, has used processor time since the last look, or has changed
// (the lock went from one program to another); Idle when it sleeps or is
// stopped and used no processor time; Unknown when the system does not say
// who holds the lock, or nobody does.
class LockHolderWatch {
public:
    enum class Activity { Unknown, Working, Idle };

    explicit LockHolderWatch(std::string lockPath) : m_path(std::move(lockPath)) {}
    Activity Look();

private:
    std::string m_path;
    long m_pid = -1;
    std::uint64_t m_cpu = 0;
};

} // namespace tv
