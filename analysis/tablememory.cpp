// Memory for the result tables of the analysis (see analysis.h).
#include <cstdlib>
#include <new>

#include "analysis/analysis.h"

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {

constexpr std::size_t kLargePage = std::size_t{2} << 20;
constexpr std::size_t kLargeBlock = std::size_t{1} << 20;

bool Large(std::size_t bytes) { return bytes >= kLargeBlock; }

std::size_t RoundedUp(std::size_t bytes) { return (bytes + kLargePage - 1) / kLargePage * kLargePage; }

}  // namespace

void* AllocateTableMemory(std::size_t bytes) {
    if (bytes == 0) bytes = 1;
    if (!Large(bytes) || bytes > static_cast<std::size_t>(-1) - kLargePage) {
        void* p = std::malloc(bytes);
        if (!p) throw std::bad_alloc();
        return p;
    }
    const std::size_t size = RoundedUp(bytes);
    void* p = std::aligned_alloc(kLargePage, size);
    if (!p) throw std::bad_alloc();
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    // Only a hint: where the system has no large pages to give, the block
    // is made of ordinary ones.
    madvise(p, size, MADV_HUGEPAGE);
#endif
    return p;
}

void FreeTableMemory(void* block, std::size_t) { std::free(block); }
