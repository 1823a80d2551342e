#include "Kit/KitTestSupport.h"
#include "Kit/Text/TextLabel.h"
#include "Kit/Theme/Palette.h"
#include "Kit/Theme/ThemeContext.h"
#include "QtSupport/LocalText.h"

#include <QAccessible>
#include <algorithm>
#include <cmath>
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

// A command named in a wrapped line stays whole on one line at every width
// that can hold it, in either language, while its characters stay as they
// are; laid out without the run, the same line splits it at some width.
TEST(TextLabelTests, AnUnbrokenRunStaysOnOneLineWhereverTheTextWraps)
{
    const QString command = QStringLiteral("\"zorvi --action=hands-free\"");
    for (const Lang lang : {Lang::en, Lang::ar}) {
        auto* label = new TextLabel(
            localText(K::setupIMXClientsOnly, lang), TextFace::style(TextStyle::body), ColourRole::of(&Palette::text));
        label->setWrap(TextBlock::Wrap::words);
        test::KitHost host(label, {.lang = lang});
        const TextBlock plain = label->block(ThemeContext::of(label));
        label->setUnbroken(command);
        const TextBlock kept = label->block(ThemeContext::of(label));
        const auto whole = [&](const TextBlock& block, int width) {
            const QStringList lines = block.lines(width);
            return std::any_of(lines.begin(), lines.end(), [&](const QString& line) { return line.contains(command); });
        };
        // The full stop after it goes with it.
        const int shortest
            = static_cast<int>(std::ceil(TextBlock(command + u'.', kept.font(), {}).naturalSize().width())) + 1;
        const int longest = static_cast<int>(std::ceil(kept.naturalSize().width()));
        int split = 0;
        for (int width = shortest; width <= longest; width += 2) {
            EXPECT_TRUE(whole(kept, width)) << "width " << width << ": " << kept.lines(width).join(u'|').toStdString();
            split += whole(plain, width) ? 0 : 1;
        }
        EXPECT_GT(split, 0) << "the line would split the command at some width";
    }
}

// A mark over a range of a text cut at its end stays on its characters: the
// first word of an English text cut in an Arabic window is marked whole, as
// it is when the text fits.
TEST(TextLabelTests, AMarkOnACutTextStaysOnItsCharacters)
{
    const QColor magenta(255, 0, 255);
    QTextLayout::FormatRange mark;
    mark.start = 0;
    mark.length = 4;
    mark.format.setBackground(magenta);
    // How many columns of the label the mark covers at this width.
    const auto markedColumns = [&](int width) {
        auto* label = new TextLabel(QStringLiteral("Bank details for the transfer to Sara Haddad"),
            TextFace::style(TextStyle::body), ColourRole::of(&Palette::text));
        label->setOverflow(TextBlock::Overflow::elideEnd);
        label->setFormats({mark});
        label->setFixedWidth(width);
        test::KitHost host(label, {.lang = Lang::ar});
        const QImage image = host.imageOf(*label);
        int columns = 0;
        for (int x = 0; x < image.width(); ++x) {
            bool marked = false;
            for (int y = 0; y < image.height() && !marked; ++y)
                marked = test::sameColour(image.pixelColor(x, y), magenta, 40);
            columns += marked ? 1 : 0;
        }
        return columns;
    };
    const int whole = markedColumns(600);
    EXPECT_GT(whole, 20);
    EXPECT_EQ(markedColumns(120), whole);
}

// A user's value in an Arabic row reads in its own order, whatever its
// neutral characters: an account number's groups stay left to right and an
// English cue keeps its letters' order, each still on the row's right side.
TEST(TextLabelTests, AValueInAnArabicRowKeepsItsOwnOrderOnTheRowsSide)
{
    struct Case {
        const char* value;
        QChar first;
        QChar later;
    };
    for (const Case& test : {
             Case {"0123 4567", u'0', u'4'},
             Case {"+971 50 123", u'9', u'5'},
             Case {"sara@example.com 2024", u's', u'2'},
             Case {"\u201cmy iban 2\u201d", u'm', u'2'},
         }) {
        SCOPED_TRACE(test.value);
        auto* label = new TextLabel(
            QString::fromUtf8(test.value), TextFace::style(TextStyle::body), ColourRole::of(&Palette::text));
        label->setDirectionRule(TextLabel::Direction::value);
        label->setFixedWidth(400);
        test::KitHost host(label, {.lang = Lang::ar});
        const std::optional<double> first = test::glyphX(*label, test.first);
        const std::optional<double> later = test::glyphX(*label, test.later);
        ASSERT_TRUE(first && later);
        EXPECT_LT(*first, *later);
        EXPECT_GT(*first, 200) << "placed on the Arabic row's right";
    }
}

} // namespace
} // namespace zorvi::app
