#include "Output/FocusedTarget.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

// Only a focus that can be seen to take no text is one: a field that merely
// cannot be read, or a role that says nothing, may take the text. Our own
// windows take it only in a field that is not read-only.
TEST(FocusedTarget, TakesNoTextOnlyWhereThePageOrWindowHasTheFocusInNothingEditableOrOurWindowInNoField)
{
    struct Case {
        FocusedTarget target;
        bool takesNoText;
    };
    const Case cases[] = {
        {{.role = "document web"}, true},
        {{.role = "document frame"}, true},
        {{.role = "frame"}, true},
        {{.role = "window"}, true},
        {{.role = "dialog"}, true},
        {{.role = "panel"}, true},
        {{.ours = true}, true},
        {{.ours = true, .editable = true}, false},
        {{.ours = true, .role = "text"}, true},
        {{.role = "document web", .editable = true}, false},
        {{.role = "text", .editable = true}, false},
        {{.role = "text"}, false},
        {{.role = "entry"}, false},
        {{.role = "terminal"}, false},
        {{.role = "filler"}, false},
        {{.role = "push button"}, false},
        {{}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.target.takesNoText(), c.takesNoText)
            << "role \"" << c.target.role << "\" editable " << c.target.editable << " ours " << c.target.ours;
}

} // namespace
} // namespace zorvi
