#pragma once
// The few COM pieces the DirectMusic look-alikes are written against:
// result codes, IUnknown with reference counting, and the counted base
// every look-alike object derives from.

#include <atomic>
#include <cstdint>

using HRESULT = std::int32_t;

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
inline constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
inline constexpr HRESULT REGDB_E_CLASSNOTREG = static_cast<HRESULT>(0x80040154u);
inline constexpr HRESULT DMUS_E_LOADER_FAILEDOPEN = static_cast<HRESULT>(0x88781170u);

// The destructor pair of each interface follows its own operations, as in
// the interfaces imitated; objects go only through Release, never delete.
class IUnknown {
public:
    virtual std::uint32_t AddRef() = 0;
    virtual std::uint32_t Release() = 0;

protected:
    ~IUnknown() = default;
};

// Counts references atomically, starting at 1; the last Release deletes.
template <typename Interface>
class RefCounted : public Interface {
public:
    std::uint32_t AddRef() override { return refs_.fetch_add(1) + 1; }
    std::uint32_t Release() override {
        std::uint32_t left = refs_.fetch_sub(1) - 1;
        if (left == 0) delete this;
        return left;
    }

protected:
    ~RefCounted() override = default;

private:
    std::atomic<std::uint32_t> refs_{1};
};
