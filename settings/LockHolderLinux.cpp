// The lock's holder on Linux: its process id from /proc/locks, its state and
// processor time from /proc/<pid>/stat.
#include "settings/LockHolder.h"

#include <fstream>
#include <sstream>
#include <string>

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace tv {
namespace {

// The process holding an flock on the file of that device and inode, or -1.
long FlockHolder(unsigned major, unsigned minor, unsigned long long inode)
{
    std::ifstream locks("/proc/locks");
    std::string line;
    while (std::getline(locks, line)) {
        // "1: FLOCK  ADVISORY  WRITE 26966 fe:00:11099973 0 EOF"; a waiter's
        // line has "->" after its number.
        std::istringstream fields(line);
        std::string number, type, mode, access, where;
        long pid = -1;
        if (!(fields >> number >> type) || type != "FLOCK" || !(fields >> mode >> access >> pid >> where))
            continue;
        unsigned lockMajor = 0, lockMinor = 0;
        unsigned long long lockInode = 0;
        char colon1 = 0, colon2 = 0;
        std::istringstream place(where);
        place >> std::hex >> lockMajor >> colon1 >> lockMinor >> colon2 >> std::dec >> lockInode;
        if (place && colon1 == ':' && colon2 == ':' && lockMajor == major && lockMinor == minor && lockInode == inode)
            return pid;
    }
    return -1;
}

} // namespace

LockHolderWatch::Activity LockHolderWatch::Look()
{
    struct stat st {};
    if (::stat(m_path.c_str(), &st) != 0)
        return Activity::Unknown;
    const long pid = FlockHolder(major(st.st_dev), minor(st.st_dev), static_cast<unsigned long long>(st.st_ino));
    if (pid <= 0)
        return Activity::Unknown;
    std::ifstream statFile("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(statFile)), std::istreambuf_iterator<char>());
    // The command's name, in parentheses, may hold spaces: the fields
    // follow the last parenthesis (state is the 3rd, utime and stime the
    // 14th and 15th).
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos)
        return Activity::Unknown;
    std::istringstream fields(text.substr(close + 1));
    std::string state, skip;
    std::uint64_t user = 0, system = 0;
    fields >> state;
    for (int k = 4; k <= 13 && fields; ++k)
        fields >> skip;
    fields >> user >> system;
    if (!fields || state.empty())
        return Activity::Unknown;
    const std::uint64_t cpu = user + system;
    const bool another = pid != m_pid, used = cpu > m_cpu;
    m_pid = pid;
    m_cpu = cpu;
    if (another || used || state == "R" || state == "D")
        return Activity::Working;
    return Activity::Idle;
}

} // namespace tv
