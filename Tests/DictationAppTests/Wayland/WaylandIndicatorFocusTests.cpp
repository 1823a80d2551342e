#include "AppTestSupport/EventLoop.h"
#include "KeeperKeyboard.h"
#include "Typing/TargetField.h"
#include "Wayland/IndicatorTarget.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>

#include <optional>

namespace zorvi::test {
namespace {

// sway's tree of windows, as swaymsg prints it.
QJsonObject swayTree()
{
    QProcess process;
    process.start(QStringLiteral("swaymsg"), {QStringLiteral("-t"), QStringLiteral("get_tree"), QStringLiteral("-r")});
    process.waitForFinished(10000);
    return QJsonDocument::fromJson(process.readAllStandardOutput()).object();
}

// The windows of the tree, floating ones among them, depth first.
void eachWindow(const QJsonObject& node, const std::function<void(const QJsonObject&)>& visit)
{
    if (node.contains(QStringLiteral("pid")))
        visit(node);
    for (const char* children : {"nodes", "floating_nodes"})
        for (const QJsonValue child : node.value(QLatin1String(children)).toArray())
            eachWindow(child.toObject(), visit);
}

std::optional<qint64> focusedPid()
{
    std::optional<qint64> pid;
    eachWindow(swayTree(), [&](const QJsonObject& window) {
        if (window.value(QStringLiteral("focused")).toBool())
            pid = window.value(QStringLiteral("pid")).toInteger();
    });
    return pid;
}

bool hasWindow(qint64 pid)
{
    bool found = false;
    eachWindow(swayTree(), [&](const QJsonObject& window) { found |= window.value(QStringLiteral("pid")) == pid; });
    return found;
}

// The resting indicator, started as the application starts, floats above the
// field the user types in without taking its keyboard: on sway it is a layer
// of the compositor's, no window sway manages (a window would be floated in
// the middle of the screen and focused), and the next dictation's paste
// reaches the field.
TEST(WaylandIndicator, OnSwayTheIndicatorIsALayerThatNeverTakesTheKeyboard)
{
    const KeeperKeyboard keyboard("us");
    ASSERT_TRUE(keyboard.ready());
    const QByteArray ours = qgetenv("QT_QPA_PLATFORM");
    qputenv("QT_QPA_PLATFORM", "wayland");
    TargetField field(TargetField::Toolkit::qt);
    qputenv("QT_QPA_PLATFORM", ours);
    ASSERT_TRUE(field.focusedAsItSays());
    ASSERT_EQ(focusedPid(), field.pid());

    IndicatorTarget indicator;
    ASSERT_EQ(indicator.shown(), QStringLiteral("wayland")) << indicator.errors().toStdString();
    // The compositor would focus a new window as it maps it: give it the time to.
    settle(1000);
    EXPECT_FALSE(hasWindow(indicator.pid())) << "the indicator is a window sway manages";
    EXPECT_EQ(focusedPid(), field.pid());
    EXPECT_EQ(field.deactivations(), 0) << "the field lost the keyboard";
}

} // namespace
} // namespace zorvi::test
