/*
 * Checks the building blocks of the settings panels: rows, groups, radio rows and switches. Each
 * widget is placed in a test host, which supplies a theme and size, and is then judged by its
 * geometry, painted pixels, fonts or clicks. The radio row and the switch share one rule: they
 * report a click, and their owner decides whether the state changes.
 */
#include "Kit/Controls/ToggleSwitch.h"
#include "Kit/KitTestSupport.h"
#include "Kit/Text/TextLabel.h"
#include "Kit/Theme/Palette.h"
#include "SettingsPanels/PanelKit/PanelGroup.h"
#include "SettingsPanels/PanelKit/PanelRow.h"
#include "SettingsPanels/PanelKit/PanelSwitch.h"
#include "SettingsPanels/PanelKit/RadioRow.h"

#include <QLayout>
#include <QTest>
#include <gtest/gtest.h>

namespace zorvi::app {
namespace {

// A control of known size lets the tests compute where a row should place it.
QWidget* fixedControl()
{
    auto* control = new QWidget;
    control->setFixedSize(40, 20);
    return control;
}

TEST(PanelKitTests, rowsAlignTheirControlAndKeepTheirLeastHeight)
{
    struct Case {
        std::string name;
        std::optional<QString> sub;
        bool alignTop;
        bool topAligned;
        int verticalInset;
    };
    // Asking for top alignment has no effect without an explanation: the first case passes true
    // and still expects a centred control. An explanation also lowers the inset from 12 to 11.
    const std::vector<Case> cases {
        {"no explanation", std::nullopt, true, false, 12},
        {"explanation, centred", QStringLiteral("Pauses what is playing."), false, false, 11},
        {"explanation, top", QStringLiteral("Pauses what is playing."), true, true, 11},
    };
    for (const Case& c : cases) {
        auto* control = fixedControl();
        auto* row
            = new PanelRow({.title = QStringLiteral("Pause music"), .sub = c.sub, .alignTop = c.alignTop}, control);
        test::KitHost host(row, {}, QSize(480, 0));
        // heightForWidth() gives -1 when the height does not depend on the width; the size hint is
        // used then.
        host.root().resize(480, row->heightForWidth(480) > 0 ? row->heightForWidth(480) : row->sizeHint().height());
        QApplication::processEvents();
        EXPECT_GE(row->height(), 46) << c.name;
        EXPECT_EQ(row->isTopAligned(), c.topAligned) << c.name;
        EXPECT_EQ(row->layout()->contentsMargins().top(), c.verticalInset) << c.name;
        // A centred control may be off by one from integer rounding: in a row 46 high, a control
        // 20 high covers y 13 to 32, QRect puts its centre at 22, and half the height is 23.
        if (c.topAligned)
            EXPECT_EQ(control->y(), c.verticalInset + 1) << c.name << ": one lower than the row's top";
        else
            EXPECT_NEAR(control->geometry().center().y(), row->height() / 2, 1) << c.name;
    }
}

TEST(PanelKitTests, everyRowButTheLastDrawsAFullWidthSeparator)
{
    for (const bool last : {false, true}) {
        auto* row = new PanelRow({.title = QStringLiteral("Suggestions"), .last = last}, fixedControl());
        test::KitHost host(row, {}, QSize(300, 46));
        const QImage image = host.image();
        const QColor divider = Palette::light().divider;
        // The two ends of the bottom pixel line are sampled, since a separator inset on either
        // side would miss one of them.
        const QColor left = image.pixelColor(0, image.height() - 1);
        const QColor right = image.pixelColor(image.width() - 1, image.height() - 1);
        EXPECT_EQ(left == divider && right == divider, !last) << (last ? "last" : "inside");
    }
}

TEST(PanelKitTests, arabicTextsAreOneStepLarger)
{
    // The language goes both to the host and to the context passed to block(), so layout and
    // measured font agree. The heading goes from 12 to 13 pixels.
    for (const Lang lang : {Lang::en, Lang::ar}) {
        auto* group = new PanelGroup(QStringLiteral("Sound"),
            {new PanelRow({.title = QStringLiteral("Sounds"), .sub = QStringLiteral("On")}, fixedControl())});
        test::KitHost host(group, {.lang = lang}, QSize(400, 120));
        auto* row = group->findChild<PanelRow*>();
        const bool arabic = lang == Lang::ar;
        EXPECT_EQ(group->heading()->block(ThemeContext {.lang = lang}).font().pixelSize(), arabic ? 13 : 12);
        // 13.5 and 14.5, drawn at whole pixels.
        EXPECT_EQ(row->titleLabel()->block(ThemeContext {.lang = lang}).font().pixelSize(), arabic ? 15 : 14);
    }
}

TEST(PanelKitTests, aGroupWithoutHeadingShowsItsCardAlone)
{
    // The row is also built without a control, so its title is the one label that can be found.
    auto* group = new PanelGroup(std::nullopt, {new PanelRow({.title = QStringLiteral("x")}, nullptr)});
    test::KitHost host(group, {}, QSize(300, 80));
    EXPECT_EQ(group->heading(), nullptr);
    EXPECT_EQ(group->findChildren<TextLabel*>().size(), 1) << "only the row's title";
}

TEST(PanelKitTests, aRadioRowClicksAnywhereAndNeverSelectsItself)
{
    auto* radio
        = new RadioRow(QStringLiteral("Store data locally"), QStringLiteral("Kept until you delete it."), false, true);
    test::KitHost host(radio, {}, QSize(420, 70));
    int clicks = 0;
    QObject::connect(radio, &QAbstractButton::clicked, [&] { ++clicks; });
    // Five pixels inside the right edge, away from the text, to prove that the whole row takes the
    // click.
    QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(radio->width() - 5, radio->height() / 2));
    EXPECT_EQ(clicks, 1) << "the empty space beside the text clicks too";
    // Sent to the label itself: the label must not swallow it, so the count rises to 2.
    QTest::mouseClick(radio->titleLabel(), Qt::LeftButton);
    EXPECT_EQ(clicks, 2);
    // Two clicks leave it unselected, because nothing here passes a new selection to the row.
    EXPECT_FALSE(radio->isSelected());
}

TEST(PanelKitTests, aSwitchShowsOnlyWhatItsOwnerPasses)
{
    std::vector<bool> asked;
    ToggleSwitch* toggle = PanelSwitch::make(false, [&](bool on) { asked.push_back(on); });
    test::KitHost host(toggle, {}, QSize(60, 30));
    // The callback receives the state asked for, true, while the switch keeps showing false until
    // its owner sets it.
    toggle->click();
    EXPECT_EQ(asked, std::vector {true});
    EXPECT_FALSE(toggle->isOn()) << "an owner that ignores the flip keeps the old state";
}

} // namespace
} // namespace zorvi::app
