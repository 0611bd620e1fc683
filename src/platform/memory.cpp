/*
 * Steers glibc's allocator to give memory back to the system; with another C library these calls
 * have no effect.
 */
#include "platform/memory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace zentle {

void Memory::configureAllocator() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024);
#endif
}

size_t Memory::heldFree() {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || __GLIBC_MINOR__ >= 33)
    return mallinfo2().fordblks;
#else
    // Reached on glibc before 2.33 as well, so there returnFreedIfMuch() never trims, though
    // returnFreed() still does.
    return 0;
#endif
}

void Memory::returnFreedIfMuch() {
    constexpr size_t kMuch = 4u << 20;
    if (heldFree() >= kMuch) returnFreed();
}

void Memory::returnFreed() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace zentle
