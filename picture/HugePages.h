// Large picture buffers in huge pages where the system offers them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tv {

// Resizes buffer to count zeroed elements in memory asked for in huge pages
// (Linux's transparent huge pages, 2 MiB) when it is fresh and large: a
// fresh 35 MB picture costs some 9000 faults of 4 KiB, each zeroing its
// page, against 17 of 2 MiB (measured on the A4 page: the JPEG's decode
// and trace 30 ms less of system time, the bitmap's trace 4 ms). Elsewhere,
// or for a buffer under 2 MiB, a plain resize.
// May throw std::bad_alloc.
template <class T>
void ResizeInHugePages(std::vector<T>& buffer, std::size_t count);

// The advice alone, for the whole 2 MiB pages within [data, data + bytes).
void AskHugePages(void* data, std::size_t bytes);

template <class T>
void ResizeInHugePages(std::vector<T>& buffer, std::size_t count)
{
    constexpr std::size_t Large = std::size_t{2} << 20;
    if (buffer.empty() && count * sizeof(T) >= Large) {
        buffer.reserve(count); // mapped, not yet touched
        AskHugePages(buffer.data(), count * sizeof(T));
    }
    buffer.resize(count);
}

} // namespace tv
