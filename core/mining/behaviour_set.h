#pragma once
// The behaviours seen so far, each a 64-bit hash of a formula's calls: an open-addressing table
// of bare hashes (8 bytes a slot, at most three quarters full), doubled when it fills, so that
// millions of behaviours take tens of megabytes.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace strikeout {

class BehaviourSet {
public:
    explicit BehaviourSet(std::size_t expected) {
        std::size_t slots = 1024;
        while (slots * 3 / 4 < expected) {
            slots *= 2;
        }
        slots_.assign(slots, 0);
    }

    // True when the hash was not in the set yet.
    bool insert(std::uint64_t hash) {
        if ((size_ + 1) * 4 > slots_.size() * 3) {
            grow();
        }
        if (place(slots_, hash)) {
            ++size_;
            return true;
        }
        return false;
    }

    std::size_t size() const { return size_; }

private:
    static std::uint64_t key(std::uint64_t hash) { return hash == 0 ? 1 : hash; }  // 0 is empty

    static bool place(std::vector<std::uint64_t>& slots, std::uint64_t hash) {
        const std::uint64_t k = key(hash);
        const std::size_t mask = slots.size() - 1;
        for (std::size_t i = static_cast<std::size_t>(k * 0x9E3779B97F4A7C15ULL >> 20) & mask;;
             i = (i + 1) & mask) {
            if (slots[i] == k) {
                return false;
            }
            if (slots[i] == 0) {
                slots[i] = k;
                return true;
            }
        }
    }

    void grow() {
        std::vector<std::uint64_t> larger(slots_.size() * 2, 0);
        for (std::uint64_t k : slots_) {
            if (k != 0) {
                place(larger, k);
            }
        }
        slots_.swap(larger);
    }

    std::vector<std::uint64_t> slots_;
    std::size_t size_ = 0;
};

}  // namespace strikeout
