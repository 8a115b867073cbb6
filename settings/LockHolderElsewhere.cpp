// The lock's holder where the system does not say who holds an advisory
// lock (Windows, macOS): only the settings file's own changes tell.
#include "settings/LockHolder.h"

namespace tv {

LockHolderWatch::Activity LockHolderWatch::Look()
{
    return Activity::Unknown;
}

} // namespace tv
