#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace qdx {

// Owns the blocks that were handed to callers as plain pointers. None is released before the list
// goes, and then each in the way that matches its allocation.
class AllocationList {
public:
    // Takes the block over and answers its address.
    template <typename T>
    std::remove_extent_t<T>* add(std::unique_ptr<T> block) {
        using Pointer = std::remove_extent_t<T>*;
        Block owner(block.release(),
                    [](void* address) { std::default_delete<T>()(static_cast<Pointer>(address)); });
        return static_cast<Pointer>(blocks.emplace_back(std::move(owner)).get());
    }

private:
    using Block = std::unique_ptr<void, void (*)(void*)>;

    std::vector<Block> blocks;
};

// A NUL-terminated copy of `text` in a block of its own.
inline std::unique_ptr<char[]> copyToNewString(const std::string& text) {
    auto copy = std::make_unique<char[]>(text.size() + 1);
    text.copy(copy.get(), text.size());
    return copy;
}

}  // namespace qdx
