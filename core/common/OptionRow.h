#pragma once
// A value the settings file keeps for a subsystem, named once: its section and key, and the member
// of the subsystem's options value it sets. Each owner lists its rows beside its value type and
// offers them as optionRows(value), found by argument-dependent lookup; the settings file reads
// and writes the rows without knowing the owner. A row's default is the member's initializer in
// the value type, so a default-made value is what an empty file gives.

#include <cstdint>
#include <exception>
#include <limits>
#include <span>
#include <variant>

#include "core/common/DateTime.h"

namespace mk {

template <class Options>
struct OptionRow {
    // The member's type is the value's kind: a switch written "1" or "0", a number, a number of
    // which only the low 32 bits are kept, a date and time in the locale's texts.
    using Member =
        std::variant<bool Options::*, int Options::*, std::int64_t Options::*, DateTime Options::*>;

    const char* section;
    const char* key;
    Member member;
    // A number outside [low, high] reads as the default.
    int low = std::numeric_limits<int>::min();
    int high = std::numeric_limits<int>::max();

    bool accepts(std::int64_t value) const { return value >= low && value <= high; }
};

// The class a pointer to a member belongs to, and the member's type.
template <class Member>
struct MemberOf;
template <class T, class C>
struct MemberOf<T C::*> {
    using Class = C;
    using Type = T;
};

// The row of `member` among the rows of its owner's value type; every option has one.
template <class T, class Options>
const OptionRow<Options>& optionRow(T Options::*member) {
    for (const OptionRow<Options>& row : optionRows(Options{})) {
        if (row.member == typename OptionRow<Options>::Member{member}) {
            return row;
        }
    }
    std::terminate();  // a member without a row: the table is incomplete
}

}  // namespace mk
