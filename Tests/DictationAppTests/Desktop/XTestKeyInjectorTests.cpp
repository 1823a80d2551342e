#include "Platform/XTestKeyInjector.h"

#include "Desktop/FocusedField.h"
#include "Desktop/PhysicalKeyboard.h"
#include "KeyTap/InjectedKeys.h"
#include "Shortcuts/KeyCode.h"
#include "AppTestSupport/EventLoop.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <gmock/gmock.h>

namespace zorvi {
namespace {

using test::FocusedField;
using test::PhysicalKeyboard;
using test::waitUntil;

class XTestKeyInjectorTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(injector.available()) << "no X display with the test extension";
        ASSERT_TRUE(hands.ready()) << "the display has no Xvfb keyboard and mouse";
        ASSERT_TRUE(target.focused());
    }

    std::shared_ptr<InjectedKeys> record {std::make_shared<InjectedKeys>()};
    XTestKeyInjector injector {record};
    PhysicalKeyboard hands;
    FocusedField target;
};

TEST_F(XTestKeyInjectorTest, PastesIntoTheFocusedFieldAndRecordsEveryEventItSent)
{
    QGuiApplication::clipboard()->setText("dictated");
    ASSERT_TRUE(injector.paste());
    EXPECT_TRUE(waitUntil([&] { return target.field().text() == "dictated"; })) << target.field().text().toStdString();

    EXPECT_TRUE(record->consume(KeyCode::leftCtrl, KeyChange::press));
    EXPECT_TRUE(record->consume(KeyCode::v, KeyChange::press));
    EXPECT_TRUE(record->consume(KeyCode::v, KeyChange::release));
    EXPECT_TRUE(record->consume(KeyCode::leftCtrl, KeyChange::release));
    EXPECT_FALSE(record->consume(KeyCode::v, KeyChange::press));
}

TEST_F(XTestKeyInjectorTest, ReleasesAModifierTheUserStillHoldsBeforePasting)
{
    QGuiApplication::clipboard()->setText("held");
    hands.press(KeyCode::rightAlt);
    ASSERT_TRUE(injector.paste());
    hands.release(KeyCode::rightAlt);
    EXPECT_TRUE(waitUntil([&] { return target.field().text() == "held"; })) << target.field().text().toStdString();
    EXPECT_TRUE(record->consume(KeyCode::rightAlt, KeyChange::release));
}

TEST_F(XTestKeyInjectorTest, PressesBackspaceAndReturn)
{
    target.field().setText("abc");
    QSignalSpy returned(&target.field(), &QLineEdit::returnPressed);
    ASSERT_TRUE(injector.backspace(2));
    EXPECT_TRUE(waitUntil([&] { return target.field().text() == "a"; })) << target.field().text().toStdString();
    ASSERT_TRUE(injector.pressReturn({}));
    EXPECT_TRUE(waitUntil([&] { return returned.count() == 1; }));
}

TEST(XTestKeyInjectorWithoutDisplay, SendsNothing)
{
    XTestKeyInjector injector(std::make_shared<InjectedKeys>(), ":9999");
    EXPECT_FALSE(injector.available());
    EXPECT_FALSE(injector.paste());
    EXPECT_FALSE(injector.backspace(1));
}

} // namespace
} // namespace zorvi
