/*
 * Records the reports made for one view while its window gains, loses and regains activation, and
 * then while the view alone is hidden.
 */
#include "AppTestSupport/EventLoop.h"
#include "QtSupport/WindowKeyObserver.h"

#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>

namespace zorvi::app {
namespace {

TEST(WindowKeyObserver, ReportsTheWindowsKeyStateAndFalseWhenTheViewLeaves)
{
    QWidget window;
    auto* view = new QWidget(&window);
    std::vector<bool> reports;
    new WindowKeyObserver(view, [&](bool key) { reports.push_back(key); });
    window.show();
    QApplication::setActiveWindow(&window);
    // The empty check comes first, since back() needs at least one report.
    ASSERT_TRUE(test::waitUntil([&] { return !reports.empty() && reports.back(); }));

    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    ASSERT_TRUE(test::waitUntil([&] { return !reports.back(); }));

    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(test::waitUntil([&] { return reports.back(); }));
    // No wait here: the report must have arrived when hide() returns.
    view->hide();
    EXPECT_FALSE(reports.back());
}

} // namespace
} // namespace zorvi::app
