#include "Kit/Controls/UndimmedPlainButton.h"
#include "Kit/KitTestSupport.h"

#include <QHBoxLayout>
#include <QLabel>
#include <gtest/gtest.h>

namespace zorvi::app {
namespace {

// A chip of a set height round a one-line text, as the settings panels'
// quiet buttons are: its layout alone would ask for the text's height.
QWidget* fixedHeightChip()
{
    auto* chip = new QWidget;
    auto* line = new QHBoxLayout(chip);
    line->setContentsMargins(12, 0, 12, 0);
    line->addWidget(new QLabel(QStringLiteral("Delete all transcripts")));
    chip->setFixedHeight(28);
    return chip;
}

TEST(UndimmedPlainButtonTests, ARowGivesTheButtonTheWholeHeightSetOnItsContent)
{
    QWidget* chip = fixedHeightChip();
    ASSERT_LT(chip->sizeHint().height(), 28) << "the fixture's text alone is lower than the chip";
    auto* button = new UndimmedPlainButton(chip);
    EXPECT_EQ(button->sizeHint().height(), 28);
    EXPECT_EQ(button->minimumSizeHint().height(), 28);

    // In a row that takes its height from what it holds, the chip is whole.
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(14, 12, 14, 12);
    line->addStretch(1);
    line->addWidget(button);
    test::KitHost host(row, {});
    EXPECT_EQ(row->height(), 12 + 28 + 12);
    EXPECT_EQ(chip->height(), 28);
    EXPECT_EQ(button->height(), 28);
}

} // namespace
} // namespace zorvi::app
