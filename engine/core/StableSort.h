#pragma once
// A stable sort that works in place and never allocates (std::stable_sort takes a buffer on each call),
// for the short, nearly sorted lists that are ordered every frame: cameras by depth, canvases by order.
// Insertion sort: linear on a list that is already in order, quadratic in the worst case.
#include <iterator>
#include <utility>

namespace Engine {

/// Sorts [first, last) by `less`, keeping the order of equal elements, without allocating.
template <typename It, typename Less>
void StableSortInPlace(It first, It last, Less less) {
    if (first == last) return;
    for (It i = std::next(first); i != last; ++i) {
        if (!less(*i, *std::prev(i))) continue;  // already in place: the common case
        auto moving = std::move(*i);
        It hole = i;
        do {
            *hole = std::move(*std::prev(hole));
            --hole;
        } while (hole != first && less(moving, *std::prev(hole)));
        *hole = std::move(moving);
    }
}

}  // namespace Engine
