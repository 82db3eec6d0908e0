#pragma once
// How far the heap grows at most while some work runs, counted through the sanitizers'
// allocator (the suites run under the address and the thread sanitizer): every block handed out
// and taken back, the libraries' (Qt's) as well as the program's. A build without a sanitizer
// has nothing to count with: LUMO_HEAP_COUNTED is left undefined there, and tests that need
// the count skip.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define LUMO_HEAP_COUNTED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define LUMO_HEAP_COUNTED 1
#endif
#endif

#ifdef LUMO_HEAP_COUNTED
// The sanitizers' allocator interface (<sanitizer/allocator_interface.h>, which not every
// compiler ships; the runtime has it either way).
extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*malloc)(const volatile void*, std::size_t),
                                              void (*free)(const volatile void*));
std::size_t __sanitizer_get_allocated_size(const volatile void* block);
}

namespace lumo::test {

namespace heapgrowth {

inline std::atomic<std::int64_t> live{0};
inline std::atomic<std::int64_t> peak{0};

inline void CountMalloc(const volatile void*, std::size_t size)
{
    const std::int64_t now = live += static_cast<std::int64_t>(size);
    std::int64_t most = peak.load();
    while (now > most && !peak.compare_exchange_weak(most, now)) {
    }
}

inline void CountFree(const volatile void* block)
{
    live -= static_cast<std::int64_t>(__sanitizer_get_allocated_size(block));
}

} // namespace heapgrowth

// The most the heap grew by while work ran. The hooks are installed once for the program: each
// installation would count every block once more.
inline std::size_t PeakGrowth(const std::function<void()>& work)
{
    static const bool installed =
        __sanitizer_install_malloc_and_free_hooks(heapgrowth::CountMalloc, heapgrowth::CountFree);
    EXPECT_TRUE(installed);
    const std::int64_t start = heapgrowth::live.load();
    heapgrowth::peak = start;
    work();
    return static_cast<std::size_t>(heapgrowth::peak.load() - start);
}

} // namespace lumo::test
#endif
