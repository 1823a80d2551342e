#include "Adapters/Typing/TextInserter.h"
#include "AppTestSupport/EventLoop.h"
#include "CountingKeys.h"
#include "Platform/Clipboard/SystemClipboard.h"
#include "TargetField.h"

#include <gtest/gtest.h>

namespace zorvi::test {
namespace {

using Toolkit = TargetField::Toolkit;

// Editors whose Ctrl+V is a command of their own. The target stands for each
// under its window's instance name: its Ctrl+V moves the caret, as a page
// scroll moves an editor's point, and Shift+Insert pastes the clipboard.
class EditorKeys : public testing::Test {
protected:
    // Long enough for every delayed restore to have run.
    static void settle()
    {
        waitUntil([] { return false; }, 1200);
    }

    SystemClipboard clipboard;
    CountingKeys keys;
    TextInserter inserter {clipboard, keys, Diagnostics::silent()};
};

TEST_F(EditorKeys, AnEditorWhoseControlVIsACommandGetsTheKeyThatPastesThere)
{
    const OtherClient::Copy copied("the user's own copy");
    TargetField field(Toolkit::qt,
        {QStringLiteral("-name"), QStringLiteral("emacs"), QStringLiteral("--editor-keys"), QStringLiteral("--text"),
            QStringLiteral("Notes:")});
    ASSERT_TRUE(field.frontmost());

    EXPECT_EQ(inserter.insert("first words", InsertMode::paste), InsertOutcome::inserted);
    EXPECT_TRUE(field.waitForText("Notes: first words")) << field.text();
    EXPECT_TRUE(inserter.pasteExactly(" and more", std::nullopt));
    EXPECT_TRUE(field.waitForText("Notes: first words and more")) << field.text();
    EXPECT_EQ(keys.chords(), std::vector<PasteChord>(2, PasteChord::shiftInsert));
    EXPECT_EQ(inserter.pasteKeys(), PasteChord::shiftInsert);
    EXPECT_EQ(field.commands(), 0);
    settle();
    EXPECT_EQ(OtherClient::readClipboard(), "the user's own copy");
}

// Where the key that pastes in one state is another command in the next, and
// the state cannot be seen, no key is pressed: the insertion fails untouched,
// for the text to be copied with a notice that names no key.
TEST_F(EditorKeys, AnEditorWithNoKeyThatPastesInEveryStateGetsNoKeyAtAll)
{
    const OtherClient::Copy copied("the user's own copy");
    TargetField field(Toolkit::qt,
        {QStringLiteral("-name"), QStringLiteral("gvim"), QStringLiteral("--editor-keys"), QStringLiteral("--text"),
            QStringLiteral("Notes:")});
    ASSERT_TRUE(field.frontmost());

    EXPECT_EQ(inserter.insert("lost words", InsertMode::paste), InsertOutcome::failed);
    EXPECT_FALSE(inserter.pasteExactly("lost words", std::nullopt));
    EXPECT_EQ(inserter.pasteKeys(), std::nullopt);
    EXPECT_TRUE(keys.chords().empty());
    settle();
    EXPECT_EQ(field.text(), "Notes:");
    EXPECT_EQ(field.commands(), 0);
    EXPECT_EQ(OtherClient::readClipboard(), "the user's own copy");
}

} // namespace
} // namespace zorvi::test
