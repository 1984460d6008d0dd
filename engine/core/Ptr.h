#pragma once

#include <cstddef>
#include <utility>

namespace engine {

// An owning handle to a Ref: retains what it points at and releases it when it lets go.
// Members that keep an object beyond a frame hold one of these.
//
//   Ptr<Action> pulse_;            // in the class
//   pulse_ = RepeatForever::create(...);  // retained here, released when reset or destroyed
template <class T>
class Ptr {
public:
    Ptr() = default;
    Ptr(std::nullptr_t) {}
    Ptr(T* object) : object_(object) { retainObject(); }
    Ptr(const Ptr& other) : object_(other.object_) { retainObject(); }
    Ptr(Ptr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    template <class U>
    Ptr(const Ptr<U>& other) : object_(other.get()) {
        retainObject();
    }
    ~Ptr() { releaseObject(); }

    Ptr& operator=(const Ptr& other) {
        if (this != &other) {
            reset(other.object_);
        }
        return *this;
    }
    Ptr& operator=(Ptr&& other) noexcept {
        if (this != &other) {
            releaseObject();
            object_ = std::exchange(other.object_, nullptr);
        }
        return *this;
    }
    Ptr& operator=(T* object) {
        reset(object);
        return *this;
    }

    void reset(T* object = nullptr) {
        if (object == object_) {
            return;
        }
        T* old = object_;
        object_ = object;
        retainObject();
        if (old != nullptr) {
            old->release();
        }
    }

    // Takes over a reference the caller already owns (for example from `new`), without retaining.
    static Ptr adopt(T* object) {
        Ptr p;
        p.object_ = object;
        return p;
    }

    [[nodiscard]] T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }
    bool operator==(const Ptr& other) const { return object_ == other.object_; }
    bool operator==(const T* other) const { return object_ == other; }

private:
    void retainObject() {
        if (object_ != nullptr) {
            object_->retain();
        }
    }
    void releaseObject() {
        if (object_ != nullptr) {
            std::exchange(object_, nullptr)->release();
        }
    }

    T* object_ = nullptr;
};

}  // namespace engine
