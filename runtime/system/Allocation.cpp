// Every block the global allocation operators hand out is zero-filled:
// classes throughout the game leave members unset in their constructors and
// rely on reading them as zero.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

// Referenced from the link line of every program that links the runtime
// (runtime/CMakeLists.txt), so that this file is always linked: a static
// library otherwise only contributes the objects something asks for.
extern "C" {
extern const int morvane_zero_filling_new;
const int morvane_zero_filling_new = 1;
}

namespace {

void ReportAndThrow(std::size_t size) {
    std::fprintf(stderr, "morvane: allocation of %zu bytes failed\n", size);
    throw std::bad_alloc();
}

// The C allocator's zeroed block: calloc, which sanitizers watch as well.
void* AllocateZeroed(std::size_t size) {
    const std::size_t bytes = size == 0 ? 1 : size;
    for (;;) {
        if (void* block = std::calloc(1, bytes)) return block;
        std::new_handler handler = std::get_new_handler();
        if (handler == nullptr) ReportAndThrow(size);
        handler();
    }
}

void* AllocateZeroedNoThrow(std::size_t size) noexcept { return std::calloc(1, size == 0 ? 1 : size); }

void* AllocateAlignedZeroedNoThrow(std::size_t size, std::align_val_t alignment) noexcept {
    const auto align = static_cast<std::size_t>(alignment);
    std::size_t bytes = size == 0 ? 1 : size;
    bytes = (bytes + align - 1) / align * align;  // aligned_alloc wants a multiple of the alignment
    if (bytes < size) return nullptr;
    void* block = std::aligned_alloc(align, bytes);
    if (block != nullptr) std::memset(block, 0, bytes);
    return block;
}

void* AllocateAlignedZeroed(std::size_t size, std::align_val_t alignment) {
    for (;;) {
        if (void* block = AllocateAlignedZeroedNoThrow(size, alignment)) return block;
        std::new_handler handler = std::get_new_handler();
        if (handler == nullptr) ReportAndThrow(size);
        handler();
    }
}

}  // namespace

void* operator new(std::size_t size) { return AllocateZeroed(size); }
void* operator new[](std::size_t size) { return AllocateZeroed(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return AllocateZeroedNoThrow(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return AllocateZeroedNoThrow(size); }
void* operator new(std::size_t size, std::align_val_t alignment) { return AllocateAlignedZeroed(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return AllocateAlignedZeroed(size, alignment); }
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return AllocateAlignedZeroedNoThrow(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return AllocateAlignedZeroedNoThrow(size, alignment);
}

void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete(void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { std::free(block); }
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept { std::free(block); }
