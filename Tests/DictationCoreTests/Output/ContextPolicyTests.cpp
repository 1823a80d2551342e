/*
 * Pins down when the text around a cursor may be used as context and how much of it is kept. A
 * table runs hand-built fields through the skip rules and fixes which rule wins when several
 * apply. The other tests cover the cut to 1000 scalars, the read that joins skipping, reading and
 * cutting, and the small checks on app ids, roles and the feature switch. Cases start from one
 * plain, readable field and change just the flags they are about.
 */
#include "Output/ContextPolicy.h"

#include "Profile/AccountFeatures.h"
#include "Text/Unicode.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

// The first entry is in mixed case, and ListedInAnotherCase asks for it in yet another spelling,
// so the match has to ignore case on both sides.
const ContextSkipList skipList {{"org.keepassxc.KeePassXC"}, {"konsole"}};

ContextField field(std::string appId)
{
    ContextField result;
    result.appId = std::move(appId);
    result.readText = [] { return TextContext {"before", "after", ""}; };
    return result;
}

struct SkipCase {
    const char* name;
    ContextField field;
    std::optional<ContextSkipList> skipList;
    std::optional<ContextSkip> expected;
};

// The field is taken by value, so a change stays inside its own case. The change is a plain
// function pointer, which means the lambdas passed here cannot capture anything.
ContextField with(ContextField base, void (*change)(ContextField&))
{
    change(base);
    return base;
}

class ContextSkipRules : public ::testing::TestWithParam<SkipCase> { };

TEST_P(ContextSkipRules, TakeTheFirstRuleThatApplies)
{
    const SkipCase& example = GetParam();
    // The own name is given as "Zorvi" while the fields say "ZORVI" and "zorvi", so recognising
    // our own application must ignore case too.
    EXPECT_EQ(ContextPolicy::skip(example.field, "Zorvi", example.skipList), example.expected);
}

// Several cases satisfy two rules at once to fix their order: our own app comes before a missing
// skip list and before secure, a listed app before secure, and secure before numeric. Reordering
// the checks in skip() changes the reported reason even where the field is still refused.
INSTANTIATE_TEST_SUITE_P(Cases, ContextSkipRules,
    ::testing::Values(SkipCase {"PlainEditor", field("org.gnome.TextEditor"), skipList, std::nullopt},
        SkipCase {"NoApplication", field(""), skipList, ContextSkip::unknownApp},
        SkipCase {"OwnAppEvenWhenListedAndSecure", with(field("ZORVI"), [](ContextField& f) { f.isSecure = true; }),
            skipList, ContextSkip::ownApp},
        SkipCase {"OwnAppWithoutSkipList", field("zorvi"), std::nullopt, ContextSkip::ownApp},
        SkipCase {"AnyOtherAppWithoutSkipList", field("org.gnome.TextEditor"), std::nullopt, ContextSkip::noSkipList},
        SkipCase {"ListedInAnotherCase", field("ORG.KEEPASSXC.keepassxc"), skipList, ContextSkip::skipListed},
        SkipCase {"ListedByWindowClass", field("Konsole"), skipList, ContextSkip::skipListed},
        SkipCase {"ListedBeforeSecure", with(field("konsole"), [](ContextField& f) { f.isSecure = true; }), skipList,
            ContextSkip::skipListed},
        SkipCase {"SecureBeforeNumeric", with(field("gedit"), [](ContextField& f) { f.isSecure = f.isNumeric = true; }),
            skipList, ContextSkip::secure},
        SkipCase {"Stepper", with(field("gedit"), [](ContextField& f) { f.isNumeric = true; }), skipList,
            ContextSkip::numeric},
        SkipCase {"AddressBarById",
            with(field("firefox"),
                [](ContextField& f) {
                    // These two flags alone describe a field inside a page, which FieldInsideAPage
                    // lets through. The identifier set next is therefore what makes the expected
                    // result urlBar.
                    f.isBrowser = f.inWebContent = true;
                    f.identifier = "URLBAR-input";
                }),
            skipList, ContextSkip::urlBar},
        SkipCase {"BrowserControlOutsideThePage", with(field("firefox"), [](ContextField& f) { f.isBrowser = true; }),
            skipList, ContextSkip::urlBar},
        SkipCase {"FieldInsideAPage",
            with(field("firefox"), [](ContextField& f) { f.isBrowser = f.inWebContent = true; }), skipList,
            std::nullopt},
        SkipCase {"AddressBarIdInAnyApp",
            with(field("gedit"), [](ContextField& f) { f.identifier = "addressEditBox"; }), skipList,
            ContextSkip::urlBar}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ContextPolicy, CutsEachTextByScalars)
{
    // Two-byte letters, so that a cut by bytes would show.
    const std::string letters1500 = [] {
        std::string text;
        // Gives 500 times U+00E9 followed by 1000 times U+0627. The first 1000 scalars are then
        // half and half while the last 1000 are all U+0627, so a cut at the wrong end cannot go
        // unnoticed.
        for (int index = 0; index < 1500; ++index)
            text += (index < 500 ? "\u00e9" : "\u0627");
        return text;
    }();
    // The text before the cursor keeps its end, the part nearest the cursor, whereas the text
    // after it and the selection keep their beginning.
    const std::string exactly1000 = Unicode::suffixScalars(letters1500, 1000);
    const TextContext cut = ContextPolicy::cut(TextContext {letters1500, letters1500, letters1500});
    EXPECT_EQ(cut.before, exactly1000);
    EXPECT_EQ(cut.after, Unicode::prefixScalars(letters1500, 1000));
    EXPECT_EQ(cut.selection, Unicode::prefixScalars(letters1500, 1000));
    EXPECT_EQ(Unicode::scalarCount(cut.after), 1000u);
    EXPECT_NE(cut.before, cut.after);

    // Exactly 1000 scalars is still within the limit, so nothing may be removed here.
    const TextContext whole {exactly1000, exactly1000, "short"};
    EXPECT_EQ(ContextPolicy::cut(whole), whole);
}

TEST(ContextPolicy, ReadsOnlyFieldsThatMayBeReadAndHoldText)
{
    int reads = 0;
    ContextField editor = field("gedit");
    // The counter is captured by reference, so copies of this field go on counting into the same
    // variable.
    editor.readText = [&reads] {
        ++reads;
        return TextContext {std::string(1200, 'b'), "after", ""};
    };
    const auto read = ContextPolicy::read(editor, "zorvi", skipList);
    ASSERT_TRUE(read);
    // 1200 letters come back as 1000, which shows that read() applies the cut itself and callers
    // need not.
    EXPECT_EQ(read->before, std::string(1000, 'b'));
    EXPECT_EQ(read->after, "after");

    ContextField secure = editor;
    secure.isSecure = true;
    EXPECT_EQ(ContextPolicy::read(secure, "zorvi", skipList), std::nullopt);
    // The secure field carries a copy of the counting reader. The count staying at 1 proves that
    // the skip rules run before the reader is called, so a refused field's text is never fetched.
    EXPECT_EQ(reads, 1);

    // Three ways of having nothing give the same empty result: a reader that returns blank texts,
    // a reader that returns no value, and no field at all.
    ContextField empty = field("gedit");
    empty.readText = [] { return TextContext {}; };
    EXPECT_EQ(ContextPolicy::read(empty, "zorvi", skipList), std::nullopt);
    ContextField unreadable = field("gedit");
    unreadable.readText = [] { return std::optional<TextContext> {}; };
    EXPECT_EQ(ContextPolicy::read(unreadable, "zorvi", skipList), std::nullopt);
    EXPECT_EQ(ContextPolicy::read(std::nullopt, "zorvi", skipList), std::nullopt);
}

TEST(ContextPolicy, KnowsBrowsersRolesAndTheSwitches)
{
    EXPECT_TRUE(ContextPolicy::isBrowser("Firefox"));
    EXPECT_TRUE(ContextPolicy::isBrowser("google-chrome"));
    EXPECT_FALSE(ContextPolicy::isBrowser("org.gnome.TextEditor"));

    // Either argument is enough to mark a field as secure or numeric. A slider is not numeric,
    // although it also holds a number.
    EXPECT_TRUE(ContextPolicy::isSecure("password text", ""));
    EXPECT_TRUE(ContextPolicy::isSecure("entry", "password"));
    EXPECT_FALSE(ContextPolicy::isSecure("entry", "text"));
    EXPECT_TRUE(ContextPolicy::isNumeric("spin button", ""));
    EXPECT_TRUE(ContextPolicy::isNumeric("entry", "spinbutton"));
    EXPECT_FALSE(ContextPolicy::isNumeric("slider", ""));

    // The feature must be offered and the switch must be on. Missing account features count as not
    // offered, so context stays off until they are known.
    const AccountFeatures offered {.context = true};
    EXPECT_TRUE(ContextPolicy::isEnabled(offered, true));
    EXPECT_FALSE(ContextPolicy::isEnabled(offered, false));
    EXPECT_FALSE(ContextPolicy::isEnabled(AccountFeatures {}, true));
    EXPECT_FALSE(ContextPolicy::isEnabled(std::nullopt, true));
}

} // namespace
} // namespace zorvi
