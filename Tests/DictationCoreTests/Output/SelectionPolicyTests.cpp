/*
 * Checks how the selected text is obtained from the secure-input flag and the focused field. Each
 * row builds a FocusedField, passes it to SelectionPolicy::decide and compares the step that comes
 * back, while a counter in the field's reader shows how often the text was read.
 */
#include "Output/SelectionPolicy.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

struct PolicyCase {
    const char* name;
    // Matters in two situations of the table: without a focused element it gives secure instead of
    // copy, and with an unreadable field it gives none instead of copy.
    bool secureInput;
    // Absent: no focused element. Otherwise the field's secure flag and what its reader gives.
    std::optional<std::pair<bool, std::optional<std::string>>> field;
    SelectionStep expected;
};

const SelectionStep secure = SelectionAnswer {SecureSelection {}};
const SelectionStep none = SelectionAnswer {NoSelection {}};
// Unlike the two answers above, this step leaves the question open and asks for a copy instead.
const SelectionStep copy = SelectionCopyFallback {};

SelectionStep selected(std::string text)
{
    return SelectionAnswer {SelectedText {Selection {std::move(text)}}};
}

TEST(SelectionPolicy, DecidesFromTheFocusedField)
{
    const std::vector<PolicyCase> cases {
        {"no element, secure input", true, std::nullopt, secure},
        {"no element", false, std::nullopt, copy},
        {"secure field", false, std::pair {true, std::optional<std::string> {"secret"}}, secure},
        {"secure field, secure input", true, std::pair {true, std::optional<std::string> {"secret"}}, secure},
        {"unreadable, secure input", true, std::pair {false, std::optional<std::string> {}}, none},
        {"unreadable", false, std::pair {false, std::optional<std::string> {}}, copy},
        {"empty", false, std::pair {false, std::optional<std::string> {""}}, none},
        {"empty, secure input", true, std::pair {false, std::optional<std::string> {""}}, none},
        {"text", false, std::pair {false, std::optional<std::string> {"Hello"}}, selected("Hello")},
        {"text, secure input", true, std::pair {false, std::optional<std::string> {"Hello"}}, selected("Hello")},
        {"only spaces is text", false, std::pair {false, std::optional<std::string> {"  "}}, selected("  ")},
        {"not trimmed", false, std::pair {false, std::optional<std::string> {" a\n"}}, selected(" a\n")},
    };
    for (const PolicyCase& c : cases) {
        int reads = 0;
        FocusedField focused = NoFocusedElement {};
        if (c.field) {
            // The counter is captured by reference so that the check below sees the calls; the
            // text is copied into the reader. An empty optional means the field could not be read,
            // which differs from an empty string.
            focused = FocusedTextField {c.field->first, [&reads, text = c.field->second] {
                                            ++reads;
                                            return text;
                                        }};
        }
        EXPECT_EQ(SelectionPolicy::decide(c.secureInput, focused), c.expected) << c.name;
        // The reader is read once at most, and never for a secure field.
        EXPECT_EQ(reads, c.field && !c.field->first ? 1 : 0) << c.name;
    }
}

} // namespace
} // namespace zorvi
