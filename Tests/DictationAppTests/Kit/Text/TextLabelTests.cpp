#include "Kit/KitTestSupport.h"
#include "Kit/Text/TextLabel.h"
#include "Kit/Theme/Palette.h"

#include <QAccessible>
#include <gtest/gtest.h>

namespace zorvi::app {
namespace {

QString readName(QWidget* widget)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(QAccessible::Name) : QStringLiteral("<no interface>");
}

// A screen reader reads what the label draws, in either language, and the
// new text once it changes; a name a view gave the label wins over the text.
TEST(TextLabelTests, AScreenReaderReadsTheDrawnTextAndFollowsItsChanges)
{
    for (const Lang lang : {Lang::en, Lang::ar}) {
        auto* label
            = new TextLabel(QStringLiteral("Ready"), TextFace::style(TextStyle::body), ColourRole::of(&Palette::text));
        test::KitHost host(label, {.lang = lang});
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(label);
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->role(), QAccessible::StaticText);
        EXPECT_EQ(readName(label), QStringLiteral("Ready"));

        const QString arabic = QString::fromUtf8("اضغط مع الاستمرار على F9 وتحدّث");
        label->setText(arabic);
        EXPECT_EQ(readName(label), arabic);

        label->setAccessibleName(QStringLiteral("Status"));
        label->setText(QStringLiteral("Hold F9 and talk"));
        EXPECT_EQ(readName(label), QStringLiteral("Status"));
        label->setAccessibleName(QString());
        EXPECT_EQ(readName(label), QStringLiteral("Hold F9 and talk"));
    }
}

} // namespace
} // namespace zorvi::app
