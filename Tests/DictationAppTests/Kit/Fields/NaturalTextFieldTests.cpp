/*
 * Drives a text field that picks its direction from its content, the boxed field around it, and
 * the function that marks a search match in a text. The fixture puts the field in a real, active
 * window beside a plain line edit, so that key presses and focus moves behave as in use. Tests
 * about ending an edit call record() first, which logs focus and end signals into one list so that
 * their order can be compared. The later tests do without the fixture and read focus, drawn pixels
 * or marked ranges directly.
 */
#include "Kit/Fields/Highlighted.h"
#include "Kit/Fields/NaturalTextField.h"
#include "Kit/Fields/QField.h"
#include "Kit/KitTestSupport.h"
#include "Kit/Theme/Palette.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace zorvi::app {
namespace {

const QString arabicWord = QString::fromUtf8("ميتنج");

// Types each character as its own key press, as a keyboard of its script would.
void typeInto(QWidget* widget, const QString& text)
{
    // Each character travels as the text of its event, so the key code may stay unknown; a text of
    // five characters makes five separate changes.
    for (const QChar character : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(character), Qt::NoModifier);
}

// A window with the field and a second field to move the focus to.
class NaturalTextFieldTest : public testing::Test {
protected:
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(field);
        layout->addWidget(other);
        window.resize(300, 100);
        window.show();
        QApplication::setActiveWindow(&window);
        // Focus signals need an active window; a failed assertion here skips the test body instead
        // of letting each focus check fail in turn.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // The signals of the field in the order they came, as text.
    QStringList events;
    void record()
    {
        // Both connections write to the same list, which keeps the order between the two signals;
        // a separate spy on each would lose it.
        QObject::connect(field, &NaturalTextField::focusChanged, field,
            [this](bool focused) { events.append(focused ? QStringLiteral("focus") : QStringLiteral("blur")); });
        QObject::connect(
            field, &NaturalTextField::editingEnded, field, [this] { events.append(QStringLiteral("end")); });
    }

    // Declared after the event list and so destroyed before it: a signal sent while the window
    // deletes the field still finds the list alive.
    QWidget window;
    // Created without a parent; the layout hands both widgets to the window in SetUp(), and the
    // window then deletes them.
    NaturalTextField* field {new NaturalTextField};
    QLineEdit* other {new QLineEdit};
};

TEST_F(NaturalTextFieldTest, TheDirectionFollowsTheContentOnEveryKeystroke)
{
    field->setPlaceholder(QString::fromUtf8("ابحث"));
    EXPECT_EQ(field->contentDirection(), Qt::RightToLeft) << "an empty field follows its Arabic placeholder";
    EXPECT_EQ(field->alignment() & (Qt::AlignLeft | Qt::AlignRight), Qt::AlignRight);
    field->setFocus();
    QStringList typed;
    QObject::connect(field, &NaturalTextField::textTyped, field, [&](const QString& text) { typed.append(text); });
    QTest::keyClicks(field, QStringLiteral("ab"));
    EXPECT_EQ(field->contentDirection(), Qt::LeftToRight);
    EXPECT_EQ(field->layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(field->alignment() & (Qt::AlignLeft | Qt::AlignRight), Qt::AlignLeft);
    // Deleting the whole selection is one change, so it adds one to the count of typed texts
    // below.
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_EQ(field->contentDirection(), Qt::RightToLeft) << "empty again: the placeholder decides";
    typeInto(field, QStringLiteral("1 ") + arabicWord);
    EXPECT_EQ(field->contentDirection(), Qt::RightToLeft) << "digits are not letters: the Arabic word decides";
    EXPECT_EQ(field->layoutDirection(), Qt::RightToLeft);
    // Every change reached the owner.
    EXPECT_EQ(typed.size(), 2 + 1 + 2 + arabicWord.size());
    EXPECT_EQ(typed.last(), QStringLiteral("1 ") + arabicWord);
}

TEST_F(NaturalTextFieldTest, AFixedDirectionStaysWhateverTheText)
{
    field->setFixedDirection(Qt::LeftToRight);
    field->setBoundText(arabicWord);
    EXPECT_EQ(field->contentDirection(), Qt::LeftToRight);
    EXPECT_EQ(field->alignment() & (Qt::AlignLeft | Qt::AlignRight), Qt::AlignLeft);
    // Taking the fixed direction away must apply at once to the Arabic text already there, without
    // a new change.
    field->setFixedDirection(std::nullopt);
    EXPECT_EQ(field->contentDirection(), Qt::RightToLeft);
}

TEST_F(NaturalTextFieldTest, TheOwnersTextReplacesTheFieldsOnlyWhenItDiffers)
{
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("hello"));
    // Position 2 tells the cases apart: replacing the text would move the insertion point to the
    // end, 5.
    field->setCursorPosition(2);
    QSignalSpy typed(field, &NaturalTextField::textTyped);
    field->setBoundText(QStringLiteral("hello"));
    EXPECT_EQ(field->cursorPosition(), 2) << "the same text leaves the insertion point alone";
    field->setBoundText(QStringLiteral("bye"));
    EXPECT_EQ(field->text(), QStringLiteral("bye"));
    EXPECT_EQ(typed.size(), 0) << "the owner's own changes are not echoed back";
}

TEST_F(NaturalTextFieldTest, ReturnTabAndClickingAwayEachEndEditingExactlyOnce)
{
    record();
    struct Ending {
        const char* name;
        std::function<void()> act;
    };
    const Ending endings[] = {
        {"return", [&] { QTest::keyClick(field, Qt::Key_Return); }},
        {"tab", [&] { QTest::keyClick(field, Qt::Key_Tab); }},
        {"click away", [&] { QTest::mouseClick(other, Qt::LeftButton); }},
    };
    for (const auto& ending : endings) {
        field->setFocus();
        QApplication::processEvents();
        // The letter gives each round an edit to end; clearing the list after it drops the focus
        // signal of this round and anything earlier.
        QTest::keyClicks(field, QStringLiteral("x"));
        events.clear();
        ending.act();
        // Leaving the field afterwards adds nothing.
        other->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(events, (QStringList {QStringLiteral("blur"), QStringLiteral("end")})) << ending.name;
    }
}

TEST_F(NaturalTextFieldTest, TypingAgainAfterReturnStartsAnEditThatEndsOnceToo)
{
    // The field may already have the focus from the window being shown. Moving it away before
    // recording makes the focus set below the first logged signal.
    other->setFocus();
    QApplication::processEvents();
    record();
    field->setFocus();
    QApplication::processEvents();
    QTest::keyClick(field, Qt::Key_Return);
    // Return has ended the edit, so the next key press must report a new focus before the second
    // ending.
    QTest::keyClicks(field, QStringLiteral("y"));
    other->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(events,
        (QStringList {QStringLiteral("focus"), QStringLiteral("blur"), QStringLiteral("end"), QStringLiteral("focus"),
            QStringLiteral("blur"), QStringLiteral("end")}));
}

TEST(NaturalTextFieldFocus, TakesTheFocusOnceWhenFirstShownWithTheCaretAtTheEnd)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* other = new QLineEdit;
    auto* field = new NaturalTextField;
    layout->addWidget(other);
    layout->addWidget(field);
    field->setBoundText(QStringLiteral("already here"));
    field->setFocusOnAppear(true);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // The focus may come some time after the window is active, so the test waits for it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasFocus(); }, 2000));
    EXPECT_EQ(field->cursorPosition(), field->text().size());
    EXPECT_FALSE(field->hasSelectedText());

    // Shown again in another window later, it leaves the focus where it is.
    other->setFocus();
    QWidget second;
    auto* secondLayout = new QVBoxLayout(&second);
    auto* secondOther = new QLineEdit;
    secondLayout->addWidget(secondOther);
    // Adding the field to this layout moves it, and its ownership, from the first window to the
    // second.
    secondLayout->addWidget(field);
    second.show();
    QApplication::setActiveWindow(&second);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&second));
    secondOther->setFocus();
    // Gives a late grab of the focus time to happen; checking at once could miss it.
    QTest::qWait(50);
    EXPECT_FALSE(field->hasFocus());
}

TEST(QFieldTests, TheBoxIs32HighAndOutlinedInDangerOnlyOnError)
{
    for (const Lang lang : {Lang::en, Lang::ar}) {
        for (const bool error : {false, true}) {
            auto* box = new QField(QStringLiteral("Word"));
            box->setHasError(error);
            test::KitHost host(box, {.appearance = Appearance::light, .lang = lang}, QSize(200, 40));
            EXPECT_EQ(box->height(), 32);
            const QImage image = host.imageOf(*box);
            // The middle of the top row lies on the outline, away from the corners.
            const QColor edge = image.pixelColor(image.width() / 2, 0);
            EXPECT_TRUE(test::sameColour(edge, error ? Palette::light().danger : Palette::light().control, 8))
                << edge.name().toStdString();
            EXPECT_EQ(box->field()->font().pixelSize(), lang == Lang::ar ? 16 : 14);
        }
    }
}

TEST(HighlightedTests, MarksTheFirstMatchIgnoringCaseAndAccents)
{
    const QColor mark(255, 0, 0);
    const HighlightedText cafe = highlighted(QStringLiteral("Café au lait"), QStringLiteral("cafe"), mark);
    ASSERT_EQ(cafe.formats.size(), 1);
    EXPECT_EQ(cafe.formats[0].start, 0);
    EXPECT_EQ(cafe.formats[0].length, 4);
    EXPECT_EQ(cafe.formats[0].format.background().color(), mark);

    // Matches lie at 2 and 6; the first one is marked, and the capital in the query does not
    // matter.
    const HighlightedText twice = highlighted(QStringLiteral("a b a b"), QStringLiteral("B"), mark);
    ASSERT_EQ(twice.formats.size(), 1);
    EXPECT_EQ(twice.formats[0].start, 2);

    EXPECT_TRUE(highlighted(QStringLiteral("Café"), QString(), mark).formats.isEmpty());
    EXPECT_TRUE(highlighted(QStringLiteral("Café"), QStringLiteral("tea"), mark).formats.isEmpty());
    // Positions count UTF-16 units: a character outside the basic plane takes two.
    const HighlightedText emoji = highlighted(QString::fromUtf8("\xF0\x9F\x9A\x80 Café"), QStringLiteral("cafe"), mark);
    ASSERT_EQ(emoji.formats.size(), 1);
    // Two units for the first character and one for the space: 2 + 1 = 3.
    EXPECT_EQ(emoji.formats[0].start, 3);
    EXPECT_EQ(emoji.text, QString::fromUtf8("\xF0\x9F\x9A\x80 Café"));
}

} // namespace
} // namespace zorvi::app
