/*
 * Offers static templates over std::vector: some return a copied or moved element in an optional,
 * some reorder or reset the caller's list in place, and some build a new list. Find is the
 * exception, as it returns a pointer into the caller's list. The random helpers draw from
 * engine::Random and rely on Range leaving out its upper bound.
 */
#pragma once
// List helpers. Empty lists give none, negative or out-of-range indices are refused (logged or
// thrown as documented), so no call reads outside a list.
#include <algorithm>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace Rook::Util {

struct IListExtension {
    // The element at count - 1; none (logged) for an empty list.
    template <typename T>
    static std::optional<T> Last(const std::vector<T>& list) {
        if (list.empty()) {
            engine::Log::Error("IListExtension.Last: the list is empty");
            return std::nullopt;
        }
        return list.back();
    }

    // Moves the last element out before pop_back destroys it. An empty list gives none without the
    // error that Last logs.
    template <typename T>
    static std::optional<T> Pop(std::vector<T>& items) {
        if (items.empty())
            return std::nullopt;
        T last = std::move(items.back());
        items.pop_back();
        return last;
    }

    template <typename T>
    static std::optional<T> RandomElement(const std::vector<T>& list) {
        if (list.empty())
            return std::nullopt;
        return list[static_cast<std::size_t>(engine::Random::Range(0, Count(list)))];
    }

    template <typename T>
    static void Shuffle(std::vector<T>& ts) {
        const int n = Count(ts);
        // Position i swaps with a random position from i to n - 1 and is then settled. With 3
        // elements i takes 0 and 1, as the last has no partner left; lists of 0 or 1 elements skip
        // the loop.
        for (int i = 0; i + 1 < n; ++i)
            std::swap(ts[static_cast<std::size_t>(i)],
                      ts[static_cast<std::size_t>(engine::Random::Range(i, n))]);
    }

    // Requires 0 <= startIndex <= endIndex < count; otherwise std::invalid_argument.
    template <typename T>
    static void ShuffleRange(std::vector<T>& ts, int startIndex, int endIndex) {
        // An empty list always throws, because no endIndex can be both at least 0 and below a
        // count of 0. Equal indices pass and change nothing.
        if (startIndex < 0 || startIndex > endIndex || endIndex >= Count(ts))
            throw std::invalid_argument("ShuffleRange: 0 <= startIndex <= endIndex < count");
        // endIndex is inclusive, hence the + 1 in the draw: for 2 to 4, the first swap picks from
        // 2 to 4 and the second from 3 to 4.
        for (int i = startIndex; i < endIndex; ++i)
            std::swap(ts[static_cast<std::size_t>(i)],
                      ts[static_cast<std::size_t>(engine::Random::Range(i, endIndex + 1))]);
    }

    template <typename T>
    static std::vector<T> GetRandomElements(const std::vector<T>& list, int elementCount) {
        // Pairs a random key with each position, so the source list stays untouched and only
        // chosen elements are copied. Each position occurs once and cannot be picked twice.
        std::vector<std::pair<int, std::size_t>> keyed;
        keyed.reserve(list.size());
        for (std::size_t i = 0; i < list.size(); ++i)
            keyed.emplace_back(engine::Random::Range(-99999, 99999), i);
        // Only the keys are compared; positions that drew equal keys keep their list order.
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<T> out;
        // The sign is tested before the cast, since -1 as size_t would be huge and select the
        // whole list. A count above the list's size gives all elements in random order.
        const std::size_t take =
            elementCount <= 0 ? 0 : std::min(list.size(), static_cast<std::size_t>(elementCount));
        for (std::size_t i = 0; i < take; ++i)
            out.push_back(list[keyed[i].second]);
        return out;
    }

    template <typename T>
    static std::vector<T> Clone(const std::vector<T>& listToClone) {
        return listToClone;
    }

    // Resets the elements but keeps the length: {3, 5} becomes {0, 0}.
    template <typename T>
    static void CleanUp(std::vector<T>& list) {
        for (auto& e : list)
            e = T{};
    }

    // The pointer is valid only until the list reallocates or the element is removed; null means
    // no match.
    template <typename T, typename Pred>
    static const T* Find(const std::vector<T>& list, Pred predicate) {
        for (const auto& e : list) {
            if (predicate(e))
                return &e;
        }
        return nullptr;
    }

    // Duplicates are not counted, so {1, 1} is a subset of {1}, and an empty a is a subset of
    // anything.
    template <typename T>
    static bool IsSubsetOf(const std::vector<T>& a, const std::vector<T>& b) {
        return std::all_of(a.begin(), a.end(),
                           [&](const T& e) { return std::find(b.begin(), b.end(), e) != b.end(); });
    }

    // The element at `index` modulo the count (a negative index counts back from the end); none
    // for an empty list.
    template <typename T>
    static std::optional<T> NextItemClosedLoop(const std::vector<T>& list, int index) {
        if (list.empty())
            return std::nullopt;
        const long long n = static_cast<long long>(list.size());
        // The remainder keeps the sign of index: with 4 elements, -1 gives -1 and then 3, while 5
        // gives 1.
        long long i = static_cast<long long>(index) % n;
        if (i < 0)
            i += n;
        return list[static_cast<std::size_t>(i)];
    }

    template <typename T>
    static std::vector<std::vector<T>> CartesianProduct(
        const std::vector<std::vector<T>>& sequences) {
        // Starting from one empty combination lets the first sequence extend something. No
        // sequences therefore give one empty combination, while any empty sequence gives none. {1,
        // 2} and {3, 4} give {1, 3}, {1, 4}, {2, 3}, {2, 4}.
        std::vector<std::vector<T>> out{{}};
        for (const auto& seq : sequences) {
            std::vector<std::vector<T>> next;
            for (const auto& prefix : out) {
                for (const auto& e : seq) {
                    auto combo = prefix;
                    combo.push_back(e);
                    next.push_back(std::move(combo));
                }
            }
            out = std::move(next);
        }
        return out;
    }

  private:
    template <typename T>
    static int Count(const std::vector<T>& list) {
        // Capped at the largest int so that the cast cannot turn negative.
        return static_cast<int>(std::min<std::size_t>(list.size(), 0x7fffffff));
    }
};

}  // namespace Rook::Util
