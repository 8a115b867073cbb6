// madvise(MADV_HUGEPAGE) on Linux; nothing elsewhere.
#include "picture/HugePages.h"

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace tv {

// Advises only the huge pages lying wholly inside the buffer, so neighbouring memory is left
// alone.
void AskHugePages(void* data, std::size_t bytes)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t Huge = std::uintptr_t{2} << 20;
    // Start rounds up, end rounds down: 6 MiB from address 3 MiB gives 4 to 8 MiB.
    const std::uintptr_t begin = (reinterpret_cast<std::uintptr_t>(data) + Huge - 1) & ~(Huge - 1);
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(Huge - 1);
    if (end > begin)
        ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE); // advice: a refusal changes nothing
#else
    (void)data;
    (void)bytes;
#endif
}

} // namespace tv
