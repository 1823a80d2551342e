/*
 * Checks when a view that builds its content anew does so, and what happens to the content it
 * replaces. The view under test shows a counter: tests raise the number, ask for a rebuild at once
 * or for later, and compare the build count and the button's text. Replaced content waits for a
 * deferred deletion, which a helper carries out on request.
 */
#include "Kit/PageKit/RebuildingView.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace zorvi::app {
namespace {

// A view over a counter: each build shows a button and a field; the button
// bumps the counter and builds again from its own click.
class CounterView final : public RebuildingView {
public:
    // Called here because a base constructor would not yet reach build() of this class; the
    // members below already have their initial values.
    CounterView() { rebuild(); }

    int value {0};
    // -1 equals no count reached here, so upToDate() is false until the first build.
    int drawn {-1};
    int builds {0};
    QPushButton* button {nullptr};
    QLineEdit* field {nullptr};

protected:
    QWidget* build() override
    {
        ++builds;
        drawn = value;
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        button = new QPushButton(QString::number(value));
        field = new QLineEdit;
        column->addWidget(button);
        column->addWidget(field);
        connect(button, &QPushButton::clicked, this, [this] {
            ++value;
            rebuild();
        });
        return content;
    }

    bool upToDate() const override { return drawn == value; }
};

void deleteWhatWaits()
{
    // Deferred deletions wait for control to return to an event loop; naming their event type
    // sends them now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(RebuildingView, AControlThatRebuildsFromItsOwnClickOutlivesTheClick)
{
    CounterView view;
    view.show();
    // A QPointer turns null when its object is deleted, which shows the moment of deletion.
    QPointer<QPushButton> pressed = view.button;
    QPointer<QWidget> old = view.content();
    pressed->click();
    ASSERT_FALSE(pressed.isNull()) << "deleted under its own click";
    EXPECT_FALSE(pressed->isVisible());
    EXPECT_NE(view.content(), old);
    EXPECT_EQ(view.button->text(), QStringLiteral("1"));
    deleteWhatWaits();
    EXPECT_TRUE(old.isNull());
    EXPECT_EQ(view.content()->parentWidget(), &view);
}

TEST(RebuildingView, TheChangesOfOneEventBuildOnceAndAnUpToDateViewNotAtAll)
{
    CounterView view;
    view.show();
    ++view.value;
    view.rebuildSoon();
    ++view.value;
    view.rebuildSoon();
    EXPECT_EQ(view.builds, 1) << "nothing is built before the event is over";
    QApplication::processEvents();
    EXPECT_EQ(view.builds, 2);
    EXPECT_EQ(view.button->text(), QStringLiteral("2"));

    view.rebuildSoon();
    QApplication::processEvents();
    EXPECT_EQ(view.builds, 2) << "the content already shows the model";
}

TEST(RebuildingView, AHiddenViewBuildsWhenItShowsAndOnlyThen)
{
    CounterView view;
    view.show();
    view.hide();
    QWidget* shown = view.content();
    ++view.value;
    view.rebuild();
    ++view.value;
    view.rebuild();
    EXPECT_EQ(view.content(), shown);
    EXPECT_EQ(view.builds, 1);
    view.show();
    // show() itself builds, before the test processes events, and two changes while hidden cost
    // one build.
    EXPECT_EQ(view.builds, 2);
    EXPECT_EQ(view.button->text(), QStringLiteral("2"));
}

TEST(RebuildingView, TheFocusLeavesTheOldContentWithoutLandingInTheNewOne)
{
    CounterView view;
    view.show();
    view.activateWindow();
    QApplication::setActiveWindow(&view);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    view.field->setFocus();
    QLineEdit* before = view.field;
    ASSERT_TRUE(before->hasFocus());
    ++view.value;
    view.rebuild();
    // The old field can still be asked, because its deletion is deferred and has not been carried
    // out yet.
    EXPECT_FALSE(before->hasFocus());
    const QWidget* focused = QApplication::focusWidget();
    // The focus may rest nowhere or on the view itself, but not inside the new content.
    EXPECT_TRUE(focused == nullptr || !view.content()->isAncestorOf(focused));
}

} // namespace
} // namespace zorvi::app
