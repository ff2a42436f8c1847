// The sort of the program's lists of names and of frequencies: each entry against every later one, and the
// two exchanged when the later one comes first. Entries of equal key end up in the order that these exchanges
// leave, which is not the order they were found in, and users know the lists in that order.
#pragma once

#include <functional>
#include <iterator>
#include <ranges>

namespace nexo {

template <std::ranges::random_access_range Entries, typename Before = std::ranges::less,
          typename Key = std::identity>
void SortByExchange(Entries&& entries, Before before = {}, Key key = {}) {
    const auto first = std::ranges::begin(entries);
    const auto count = std::ranges::distance(entries);
    for (std::ptrdiff_t i = 0; i + 1 < count; ++i) {
        for (std::ptrdiff_t j = i + 1; j < count; ++j) {
            if (std::invoke(before, std::invoke(key, first[j]), std::invoke(key, first[i])))
                std::ranges::iter_swap(first + i, first + j);
        }
    }
}

}  // namespace nexo
