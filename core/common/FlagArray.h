#pragma once
// A growable array of flags: it only grows while in use and is emptied as a whole.

#include <cstddef>
#include <vector>

namespace mk {

class FlagArray {
public:
    std::size_t size() const { return flags_.size(); }
    // Grows to n elements (new ones false); never shrinks.
    void growTo(std::size_t n) {
        if (n > flags_.size()) {
            flags_.resize(n, false);
        }
    }
    bool get(std::size_t i) const { return i < flags_.size() && flags_[i]; }
    void set(std::size_t i) {
        growTo(i + 1);
        flags_[i] = true;
    }
    void clear() { flags_.clear(); }

private:
    std::vector<bool> flags_;
};

}  // namespace mk
