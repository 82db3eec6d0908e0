#pragma once
// A stable merge sort of row identifiers for the list controls. Owners answer sort requests
// themselves, and their answers need not form a consistent order (two rows may each claim to
// come first); the merge never reads outside its ranges whatever the answers, unlike
// std::sort, which is undefined for such a comparison.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace lumo {

// compare(a, b) < 0 puts a before b; rows it calls equal keep their order.
template <typename Compare> void StableSortRows(std::vector<std::uint32_t>& rows, Compare&& compare)
{
    const std::size_t count = rows.size();
    if (count < 2) {
        return;
    }
    std::vector<std::uint32_t> buffer(count);
    std::vector<std::uint32_t>* from = &rows;
    std::vector<std::uint32_t>* to = &buffer;
    for (std::size_t width = 1; width < count; width *= 2) {
        for (std::size_t left = 0; left < count; left += 2 * width) {
            const std::size_t middle = left + width < count ? left + width : count;
            const std::size_t right = middle + width < count ? middle + width : count;
            std::size_t i = left;
            std::size_t j = middle;
            std::size_t out = left;
            while (i < middle && j < right) {
                (*to)[out++] = compare((*from)[j], (*from)[i]) < 0 ? (*from)[j++] : (*from)[i++];
            }
            while (i < middle) {
                (*to)[out++] = (*from)[i++];
            }
            while (j < right) {
                (*to)[out++] = (*from)[j++];
            }
        }
        std::swap(from, to);
    }
    if (from != &rows) {
        rows.swap(buffer);
    }
}

} // namespace lumo
