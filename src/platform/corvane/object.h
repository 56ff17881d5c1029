#pragma once

#include <atomic>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace ledgerbridge {

/// The root of whatever the framework hands between bundles. Inherit it virtually: it holds the count of
/// the object's `share_ptr`s.
class IObject {
public:
    IObject() = default;
    IObject(const IObject&) = delete;
    IObject& operator=(const IObject&) = delete;
    virtual ~IObject() = default;

private:
    template <class T>
    friend class share_ptr;

    mutable std::atomic<std::int32_t> references_{0};
};

/// A shared owner of an `IObject` made with `new`; the last one deletes it. The count lives in the object,
/// so owners made separately from one raw pointer agree.
template <class T>
class share_ptr {
public:
    share_ptr() = default;
    share_ptr(std::nullptr_t) {}
    explicit share_ptr(T* object) : share_ptr(object, object) {}
    share_ptr(const share_ptr& other) : share_ptr(other.counted_, other.object_) {}
    share_ptr(share_ptr&& other) noexcept { swap(other); }
    template <class U>
    requires std::convertible_to<U*, T*> share_ptr(const share_ptr<U>& other)
        : share_ptr(other.counted_, other.object_) {}

    ~share_ptr() {
        if (counted_ && counted_->references_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete counted_;
    }

    share_ptr& operator=(share_ptr other) noexcept {
        swap(other);
        return *this;
    }

    void reset(T* object = nullptr) { *this = share_ptr(object); }

    T* get() const noexcept { return object_; }
    T& operator*() const noexcept { return *object_; }
    T* operator->() const noexcept { return object_; }
    explicit operator bool() const noexcept { return object_ != nullptr; }

    /// Another owner of the same object; null when the object is not a `U`.
    template <class U>
    share_ptr<U> cast() const {
        return share_ptr<U>(dynamic_cast<U*>(object_));
    }

    template <class U>
    bool operator==(const share_ptr<U>& other) const noexcept {
        return counted_ == other.counted_;
    }
    bool operator==(std::nullptr_t) const noexcept { return object_ == nullptr; }

private:
    template <class U>
    friend class share_ptr;

    share_ptr(const IObject* counted, T* object) : counted_(counted), object_(object) {
        if (counted_) counted_->references_.fetch_add(1, std::memory_order_relaxed);
    }

    void swap(share_ptr& other) noexcept {
        std::swap(counted_, other.counted_);
        std::swap(object_, other.object_);
    }

    const IObject* counted_ = nullptr;
    T* object_ = nullptr;
};

/// Makes a `T` together with its first owner.
template <class T, class... Args>
share_ptr<T> make_share(Args&&... args) {
    return share_ptr<T>(new T(std::forward<Args>(args)...));
}

}  // namespace ledgerbridge
