#include "Output/FocusedTarget.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

// Only a focus that can be seen to take no text is one: the page's own
// document or a top-level window whose states say that it is not editable.
// A field that merely cannot be read, a role that says nothing, states that
// did not answer, an element a page focused on purpose and a framed page may
// all take the text. Our own windows take it only in a field that is not
// read-only.
TEST(FocusedTarget, TakesNoTextOnlyWhereThePageOrWindowHasTheFocusInNothingEditableOrOurWindowInNoField)
{
    struct Case {
        FocusedTarget target;
        bool takesNoText;
    };
    const Case cases[] = {
        {{.role = "document web", .editable = false, .outermost = true}, true},
        {{.role = "document frame", .editable = false, .outermost = true}, true},
        {{.role = "frame", .editable = false, .outermost = true}, true},
        {{.role = "window", .editable = false, .outermost = true}, true},
        {{.role = "dialog", .editable = false, .outermost = true}, true},
        {{.ours = true}, true},
        {{.ours = true, .editable = true}, false},
        {{.ours = true, .editable = false}, true},
        // A page framed in another, or a window inside one.
        {{.role = "document web", .editable = false}, false},
        {{.role = "frame", .editable = false}, false},
        // Its states did not answer.
        {{.role = "document web", .outermost = true}, false},
        {{.role = "document web", .editable = true, .outermost = true}, false},
        // An element a page focused on purpose: a group, an application, a plain focusable one.
        {{.role = "panel", .editable = false}, false},
        {{.role = "embedded", .editable = false}, false},
        {{.role = "section", .editable = false}, false},
        {{.role = "text", .editable = true}, false},
        {{.role = "text"}, false},
        {{.role = "entry"}, false},
        {{.role = "terminal", .editable = false}, false},
        {{.role = "push button", .editable = false}, false},
        {{}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.target.takesNoText(), c.takesNoText)
            << "role \"" << c.target.role << "\" editable " << c.target.editable.value_or(-1) << " outermost "
            << c.target.outermost << " ours " << c.target.ours;
}

} // namespace
} // namespace zorvi
