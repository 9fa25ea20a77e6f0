#pragma once
// Owners of COM references and of a thread's COM apartment, header-only, shared by the program
// and by the speech library, which ships as a DLL of its own and includes nothing of the program.

#include <objbase.h>

#include <utility>

namespace mk::com {

// A COM interface pointer that releases what it holds.
template <typename T>
class ComPtr {
public:
    ComPtr() = default;
    ~ComPtr() { reset(); }
    ComPtr(const ComPtr& o) : p_(o.p_) {
        if (p_) {
            p_->AddRef();
        }
    }
    ComPtr(ComPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    ComPtr& operator=(ComPtr o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }
    // For out-parameters: releases the current pointer first.
    T** put() {
        reset();
        return &p_;
    }
    void** putVoid() { return reinterpret_cast<void**>(put()); }
    void reset() {
        if (p_) {
            std::exchange(p_, nullptr)->Release();
        }
    }
    template <typename U>
    ComPtr<U> as(REFIID iid) const {
        ComPtr<U> out;
        if (p_) {
            p_->QueryInterface(iid, out.putVoid());
        }
        return out;
    }

private:
    T* p_ = nullptr;
};

// Initialises COM for the calling thread (single-threaded apartment) for its lifetime.
class ComApartment {
public:
    ComApartment() : ok_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ~ComApartment() {
        if (ok_) {
            CoUninitialize();
        }
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

private:
    bool ok_;
};

}  // namespace mk::com
