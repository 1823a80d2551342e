/*
 * Checks that typed text confirms a deletion only if it equals DELETE once surrounding spaces,
 * tabs and newlines are trimmed; lower case, added punctuation, inner spaces, repetition and empty
 * input are refused.
 */
#include "Settings/DeleteConfirmation.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

TEST(DeleteConfirmation, OnlyTheExactWordConfirmsOnceTrimmed)
{
    struct Case {
        std::string_view typed;
        bool confirmed;
    };
    const Case cases[] = {
        {"DELETE", true},
        {" DELETE\n", true},
        {"\tDELETE  ", true},
        {"", false},
        {"delete", false},
        {"DELETE.", false},
        {"DEL ETE", false},
        {"DELETE DELETE", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DeleteConfirmation::isConfirmed(c.typed), c.confirmed) << c.typed;
}

} // namespace
} // namespace zorvi
