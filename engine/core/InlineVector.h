#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

// A vector that keeps its first N elements inside itself: a list that is almost always short (the
// actions of one node) costs no allocation of its own and is read from the same cache lines as its
// owner. Contiguous like std::vector; past N it moves onto the heap and grows there.
//
// Elements must move without throwing (the list is moved when its owner's storage grows).
template <class T, std::size_t N>
class InlineVector {
    static_assert(N > 0 && N < (1u << 16));
    static_assert(std::is_nothrow_move_constructible_v<T> && std::is_nothrow_move_assignable_v<T>);

public:
    InlineVector() noexcept = default;
    InlineVector(InlineVector&& other) noexcept { takeFrom(other); }
    InlineVector& operator=(InlineVector&& other) noexcept {
        if (this != &other) {
            clear();
            freeHeap();
            takeFrom(other);
        }
        return *this;
    }
    InlineVector(const InlineVector&) = delete;
    InlineVector& operator=(const InlineVector&) = delete;
    ~InlineVector() {
        clear();
        freeHeap();
    }

    [[nodiscard]] T* data() noexcept { return data_; }
    [[nodiscard]] const T* data() const noexcept { return data_; }
    [[nodiscard]] std::size_t size() const noexcept { return size_; }
    [[nodiscard]] bool empty() const noexcept { return size_ == 0; }
    [[nodiscard]] T& operator[](std::size_t i) noexcept { return data_[i]; }
    [[nodiscard]] const T& operator[](std::size_t i) const noexcept { return data_[i]; }
    [[nodiscard]] T* begin() noexcept { return data_; }
    [[nodiscard]] T* end() noexcept { return data_ + size_; }
    [[nodiscard]] const T* begin() const noexcept { return data_; }
    [[nodiscard]] const T* end() const noexcept { return data_ + size_; }

    void push_back(T value) {
        if (size_ == capacity_) {
            grow();
        }
        ::new (static_cast<void*>(data_ + size_)) T(std::move(value));
        ++size_;
    }

    // Removes, in place and keeping the order of the rest, every element the predicate picks.
    template <class Pred>
    void eraseIf(Pred pred) {
        T* kept = std::remove_if(begin(), end(), pred);
        std::destroy(kept, end());
        size_ = static_cast<std::uint32_t>(kept - data_);
    }

    void clear() noexcept {
        std::destroy(begin(), end());
        size_ = 0;
    }

private:
    [[nodiscard]] T* inlineData() noexcept { return reinterpret_cast<T*>(inline_); }
    [[nodiscard]] bool onHeap() const noexcept { return capacity_ > N; }

    void grow() {
        const std::uint32_t capacity = capacity_ * 2;
        T* moved = std::allocator<T>{}.allocate(capacity);
        std::uninitialized_move(begin(), end(), moved);
        std::destroy(begin(), end());
        freeHeap();
        data_ = moved;
        capacity_ = capacity;
    }

    void freeHeap() noexcept {
        if (onHeap()) {
            std::allocator<T>{}.deallocate(data_, capacity_);
        }
        data_ = inlineData();
        capacity_ = static_cast<std::uint32_t>(N);
    }

    // Into an empty list that holds no heap storage; leaves `other` the same.
    void takeFrom(InlineVector& other) noexcept {
        const std::uint32_t size = other.size_;
        if (other.onHeap()) {
            data_ = std::exchange(other.data_, other.inlineData());
            capacity_ = std::exchange(other.capacity_, static_cast<std::uint32_t>(N));
            other.size_ = 0;
        } else {
            std::uninitialized_move(other.begin(), other.end(), data_);
            other.clear();
        }
        size_ = size;
    }

    T* data_ = inlineData();
    std::uint32_t size_ = 0;
    std::uint32_t capacity_ = static_cast<std::uint32_t>(N);
    alignas(T) std::byte inline_[N * sizeof(T)];
};

}  // namespace engine
