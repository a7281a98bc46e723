#pragma once
// CappedArrayPool<T>: arrays by length, for the short-lived task arrays of a publish.
//
// For each length from 1 to maxLength the pool makes one array in advance. Rent gives that array
// while no array of the length is out, and a new one (not kept) while one is; Return counts the
// array back in. Lengths below 1 give the one shared empty array; lengths above maxLength always
// give a new array. The pool never clears an array: a rented array holds whatever its last user
// stored, and every user overwrites the elements it uses. Thread-safe.
//
// An array is a std::shared_ptr<std::vector<T>> of fixed size: the pool and the renter share it.
#include <memory>
#include <mutex>
#include <vector>

namespace Tavrin::Events::AsyncBus::Internal {

template <typename T>
class CappedArrayPool {
  public:
    using Array = std::shared_ptr<std::vector<T>>;

    explicit CappedArrayPool(int maxLength)
        : maxLength_(maxLength < 0 ? 0 : maxLength),
          made_(static_cast<std::size_t>(maxLength_) + 1),
          out_(static_cast<std::size_t>(maxLength_) + 1, 0) {
        for (int length = 1; length <= maxLength_; ++length)
            made_[Index(length)] = std::make_shared<std::vector<T>>(Index(length));
    }
    CappedArrayPool(const CappedArrayPool&) = delete;
    CappedArrayPool& operator=(const CappedArrayPool&) = delete;

    // The pool for lengths 1 to 8, made on first use.
    static CappedArrayPool& Shared8Limit() {
        static CappedArrayPool pool(8);
        return pool;
    }

    // The one array of length 0.
    static const Array& EmptyArray() {
        static const Array empty = std::make_shared<std::vector<T>>();
        return empty;
    }

    Array Rent(int length) {
        if (length < 1)
            return EmptyArray();
        if (length > maxLength_)
            return std::make_shared<std::vector<T>>(Index(length));
        std::lock_guard lock(syncRoot_);
        int& out = out_[Index(length)];
        ++out;
        if (out == 1)
            return made_[Index(length)];
        return std::make_shared<std::vector<T>>(Index(length));
    }

    void Return(const Array& array) {
        if (!array || array->empty() || array->size() > Index(maxLength_))
            return;
        std::lock_guard lock(syncRoot_);
        int& out = out_[array->size()];
        if (out > 0)
            --out;
    }

  private:
    static std::size_t Index(int length) { return static_cast<std::size_t>(length); }

    const int maxLength_;
    std::mutex syncRoot_;
    std::vector<Array> made_;  // index = length; [0] unused
    std::vector<int> out_;
};

}  // namespace Tavrin::Events::AsyncBus::Internal
