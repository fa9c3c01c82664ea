// Byte and display columns do not mix: neither turns into the other, nor
// does a plain number turn into either unseen, and their sums and
// differences keep to what they mean.
#include "editor/core/columns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <type_traits>

namespace quorvel {
namespace {

static_assert(!std::is_convertible_v<TByteColumn, TDisplayColumn>);
static_assert(!std::is_convertible_v<TDisplayColumn, TByteColumn>);
static_assert(!std::is_constructible_v<TDisplayColumn, TByteColumn>);
static_assert(!std::is_convertible_v<std::int32_t, TDisplayColumn>);
static_assert(!std::is_convertible_v<TDisplayColumn, std::int32_t>);
// A column moved by a count is a column; two columns are a count apart.
static_assert(std::is_same_v<decltype(TDisplayColumn() + 1), TDisplayColumn>);
static_assert(std::is_same_v<decltype(TDisplayColumn() - TDisplayColumn()), std::int32_t>);

TEST(Columns, CountAndCompareWithinTheirKind) {
    const TDisplayColumn tab(8);
    EXPECT_EQ((tab + 3).Value(), 11);
    EXPECT_EQ((tab - 8).Value(), 0);
    EXPECT_EQ(TDisplayColumn(11) - tab, 3);
    EXPECT_LT(tab, TDisplayColumn(9));
    EXPECT_EQ(std::max(tab, TDisplayColumn(2)), tab);
    EXPECT_EQ(TByteColumn(), TByteColumn(0));
}

} // namespace
} // namespace quorvel
