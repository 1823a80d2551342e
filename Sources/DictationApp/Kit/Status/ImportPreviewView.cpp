/*
 * Builds the whole preview of an import from one ImportScreen: back link, header with the two
 * buttons, count chips, table and footer. The constructor does all the work from top to bottom and
 * calls makeTable for the rows; it keeps only widgets and chip texts, not the screen, so a changed
 * state such as a started import needs a new view. Clicks go out through the two callbacks, and
 * the view itself neither closes nor saves anything. Most helpers create widgets without a parent,
 * which the layouts take over once they are added.
 */
#include "Kit/Status/ImportPreviewView.h"

#include "Interface/DictionaryCopy.h"
#include "Kit/Controls/AppButton.h"
#include "Kit/Controls/PlainButton.h"
#include "Kit/Drawing/Dot.h"
#include "Kit/Drawing/RoundedBox.h"
#include "Kit/Drawing/SymbolTile.h"
#include "Kit/Drawing/SymbolView.h"
#include "Kit/Drawing/WidgetOpacity.h"
#include "Kit/Status/FilledTag.h"
#include "Kit/Text/TextLabel.h"
#include "Kit/Theme/Palette.h"
#include "Kit/Theme/ThemeContext.h"
#include "ProfileImport/ImportPreviewTable.h"
#include "QtSupport/LocalText.h"
#include "Text/BidiText.h"
#include "Text/CountText.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace zorvi::app {

namespace {

const TextFace smallText {.english = {12.5, FontWeight::regular, 18}, .arabic = {14, FontWeight::regular, 22}};

// The table's heading: the sidebar fill, rounded at the table's top corners.
class HeadingRow final : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        // The shape is 12 taller than the row, so its lower corners fall outside the clip and the
        // bottom edge stays square against the first data row. For a row 30 high the shape ends at
        // 42 and its lower curves begin at 30, just where the clip ends.
        shape.addRoundedRect(QRectF(0, 0, width(), height() + 12), 12, 12);
        painter.setClipRect(rect());
        painter.fillPath(shape, ThemeContext::of(this).palette().sidebar);
    }
};

// A data row of the table: a divider along its top edge.
class PreviewRow final : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // Drawing the line at the top separates the first row from the heading and leaves none
        // under the last row, where the table's outline closes the shape.
        painter.fillRect(QRect(0, 0, width(), 1), ThemeContext::of(this).palette().divider);
    }
};

QWidget* countChip(const QString& text, QColor Palette::*fill, QColor Palette::*ink, QColor Palette::*dot)
{
    // The corner of 15 is half the height of 30, which gives the chip fully round ends; change the
    // two together.
    auto* chip = new RoundedBox(ColourRole::of(fill), 15);
    chip->setFixedHeight(30);
    chip->setPadding({12, 0, 12, 0});
    chip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(chip);
    row->setSpacing(7);
    row->addWidget(new Dot(7, ColourRole::of(dot)), 0, Qt::AlignVCenter);
    row->addWidget(
        new TextLabel(text, TextFace::fixed(12.5, 14, FontWeight::semibold), ColourRole::of(ink)), 0, Qt::AlignVCenter);
    return chip;
}

// The colours are pointers to Palette members rather than colours, so they can be turned into
// roles that are resolved against the palette in use.
struct StatusLook {
    K text;
    QColor Palette::*fill;
    QColor Palette::*ink;
};

StatusLook statusLook(ImportRowStatus status)
{
    switch (status) {
    case ImportRowStatus::fresh:
        return {K::statusNew, &Palette::successSoft, &Palette::successInk};
    case ImportRowStatus::existing:
        return {K::statusExisting, &Palette::tagNeutral, &Palette::textSecondary};
    case ImportRowStatus::wontFit:
        return {K::statusWontFit, &Palette::dangerSoft, &Palette::dangerInk};
    case ImportRowStatus::invalid:
        return {K::statusInvalid, &Palette::warningSoft, &Palette::warningInk};
    }
    // Reached only by a value outside the named statuses, which is then shown as invalid. The
    // switch has no default, so a compiler that checks enum switches can point out a new status.
    return {K::statusInvalid, &Palette::warningSoft, &Palette::warningInk};
}

// A cell that takes an equal share of the free width and cuts its text at the end.
TextLabel* shareCell(const QString& text, TextFace face, ColourRole colour)
{
    auto* cell = new TextLabel(text, face, colour);
    cell->setOverflow(TextBlock::Overflow::elideEnd);
    // With an ignored size hint the text's length has no say in the width, so cells of equal
    // stretch come out equally wide. Otherwise a long word would widen its cell in one row and
    // push that row out of line with the heading.
    cell->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return cell;
}

// A cell of the file's own words or text: a run in its own direction on the row's side.
TextLabel* valueCell(const QString& text, TextFace face)
{
    TextLabel* cell = shareCell(text, face, ColourRole::of(&Palette::text));
    cell->setDirectionRule(TextLabel::Direction::value);
    return cell;
}

// Gives a column the same width in the heading and in each data row, as these are separate layouts
// that share no grid. The trailing stretch holds the content at the leading side.
QWidget* fixedCell(QWidget* content, int width)
{
    auto* cell = new QWidget;
    cell->setFixedWidth(width);
    auto* line = new QHBoxLayout(cell);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(content, 0, Qt::AlignVCenter);
    line->addStretch(1);
    return cell;
}

// A snippet's text may span several lines while a table row has a fixed height, so each line feed
// becomes a space: "a\nb" turns into "a b".
QString oneLine(const std::string& text)
{
    QString line = qtText(text);
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return line;
}

} // namespace

ImportPreviewView::ImportPreviewView(
    const SettingsStore::ImportScreen& screen, Lang lang, QString backTitle, Actions actions, QWidget* parent)
    : QWidget(parent)
{
    const ImportPreview& preview = screen.preview;
    const bool snippets = preview.kind == ImportKind::snippets;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    m_back = new PlainButton(backTitle);
    m_back->row()->setSpacing(4);
    // The chevron is picked here from the language given, once, and points back against the
    // reading direction.
    m_back->add(
        new SymbolView(lang == Lang::ar ? "chevron.right" : "chevron.left", 11, ColourRole::of(&Palette::accentInk)));
    m_back->add(new TextLabel(backTitle,
        TextFace {.english = {14, FontWeight::regular, 21}, .arabic = {15.5, FontWeight::regular, 26}},
        ColourRole::of(&Palette::accentInk)));
    m_back->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // An empty callback is allowed: calling an empty std::function would throw, so the handlers
    // test it first. They hold their own copies, since the constructor's argument is gone by the
    // time of a click.
    connect(m_back, &QAbstractButton::clicked, this, [close = actions.close] {
        if (close)
            close();
    });
    column->addWidget(m_back, 0, Qt::AlignLeading);

    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    header->addWidget(
        new SymbolTile("doc.text", 18, ColourRole::of(&Palette::successSoft), ColourRole::of(&Palette::successInk)));
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(new TextLabel(localText(snippets ? K::importSnippetsTitle : K::importWordsTitle, lang),
        TextFace {.english = {26, FontWeight::semibold, 32.5}, .arabic = {28, FontWeight::semibold, 35}},
        ColourRole::of(&Palette::text)));
    // The count covers all rows of the file, not just those the table shows.
    m_fileLine = new TextLabel(
        qtText(DictionaryCopy::fileLine(screen.fileName, static_cast<std::int64_t>(preview.rows.size()), lang)),
        smallText, ColourRole::of(&Palette::textMuted));
    m_fileLine->setOverflow(TextBlock::Overflow::elideEnd);
    titles->addWidget(m_fileLine);
    header->addLayout(titles, 1);
    m_cancel = new AppButton(localText(K::cancel, lang), {.kind = AppButtonStyle::Kind::secondary, .height = 32});
    connect(m_cancel, &QAbstractButton::clicked, this, [close = actions.close] {
        if (close)
            close();
    });
    header->addWidget(m_cancel);
    m_import = new AppButton(qtText(DictionaryCopy::importItems(preview.newCount, lang)),
        {.kind = AppButtonStyle::Kind::primary, .height = 32});
    // One result drives both the enabled state and the opacity, so the button cannot look usable
    // while it is disabled. The title counts the new rows only.
    const bool canImport = ImportPreviewTable::canImport(screen.preview, screen.importing);
    m_import->setEnabled(canImport);
    m_import->setOpacity(canImport ? 1.0 : 0.5);
    connect(m_import, &QAbstractButton::clicked, this, [confirm = actions.confirm] {
        if (confirm)
            confirm();
    });
    header->addWidget(m_import);
    column->addLayout(header);

    auto* counts = new QHBoxLayout;
    counts->setSpacing(8);
    // Records the text and adds the chip in one step, which keeps counts() in the order of the
    // chips on screen.
    auto addCount = [&](const std::string& text, QColor Palette::*fill, QColor Palette::*ink, QColor Palette::*dot) {
        m_counts.append(qtText(text));
        counts->addWidget(countChip(qtText(text), fill, ink, dot));
    };
    addCount(DictionaryCopy::newCount(preview.newCount, lang), &Palette::successSoft, &Palette::successInk,
        &Palette::success);
    addCount(DictionaryCopy::existingCount(preview.existingCount, lang), &Palette::tagNeutral, &Palette::textSecondary,
        &Palette::textMuted);
    // The new and existing chips appear even at zero, the two problem chips only from one row up.
    // Counts of 3 new, 0 existing, 0 that won't fit and 2 invalid give three chips: new, existing,
    // invalid.
    if (preview.wontFitCount >= 1)
        addCount(DictionaryCopy::wontFit(preview.wontFitCount, preview.fullTargets, lang), &Palette::dangerSoft,
            &Palette::dangerInk, &Palette::danger);
    if (preview.invalidCount >= 1)
        addCount(DictionaryCopy::invalidCount(preview.invalidCount, lang), &Palette::warningSoft, &Palette::warningInk,
            &Palette::warningDot);
    counts->addStretch(1);
    column->addLayout(counts);

    column->addWidget(makeTable(preview, lang));

    // The number shown comes from the same shownRows call that limits the loop in makeTable, so
    // the footer and the table agree.
    m_footer
        = new TextLabel(qtText(DictionaryCopy::footer(static_cast<std::int64_t>(ImportPreviewTable::shownRows(preview)),
                            static_cast<std::int64_t>(preview.rows.size()), preview.kind, lang)),
            smallText, ColourRole::of(&Palette::textMuted));
    m_footer->setWrap(TextBlock::Wrap::words);
    column->addWidget(m_footer);
    // Takes the spare height, so the content stays together at the top of the view.
    column->addStretch(1);
}

// Returns the table without a parent, for the caller to add to a layout, and appends its data rows
// to m_rows. A second call would append to the rows already listed there.
QWidget* ImportPreviewView::makeTable(const ImportPreview& preview, Lang lang)
{
    const bool snippets = preview.kind == ImportKind::snippets;
    // The fill is transparent, so the heading has to round its own top corners; its radius of 12
    // must match the one given here.
    auto* table = new RoundedBox(ColourRole::always(Qt::transparent), 12);
    table->setOutline(ColourRole::of(&Palette::divider), 1);
    auto* column = new QVBoxLayout(table);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* heading = new HeadingRow;
    auto* headingLine = new QHBoxLayout(heading);
    headingLine->setContentsMargins(14, 8, 14, 8);
    headingLine->setSpacing(12);
    const TextFace headingFace = TextFace::fixed(12.5, 14, FontWeight::semibold);
    const ColourRole muted = ColourRole::of(&Palette::textMuted);
    auto* number = new TextLabel(QStringLiteral("#"), headingFace, muted);
    headingLine->addWidget(fixedCell(number, 40));
    headingLine->addWidget(shareCell(localText(snippets ? K::colCue : K::colWord, lang), headingFace, muted), 1);
    headingLine->addWidget(shareCell(localText(snippets ? K::colText : K::colCorrection, lang), headingFace, muted), 1);
    headingLine->addWidget(fixedCell(new TextLabel(localText(K::colStatus, lang), headingFace, muted), 150));
    column->addWidget(heading);

    // The rows are indexed unchecked, so shownRows must not exceed their number.
    for (std::size_t index = 0; index < ImportPreviewTable::shownRows(preview); ++index) {
        const ImportRow& row = preview.rows[index];
        auto* line = new PreviewRow;
        line->setFixedHeight(38);
        auto* cells = new QHBoxLayout(line);
        // Side margins, spacing and the fixed widths of 40 and 150 must equal the heading's, or
        // the columns drift apart. At a width of 600, taking off 28 for margins, 36 for three gaps
        // and 190 for the fixed cells leaves 346, so 173 for each shared cell.
        cells->setContentsMargins(14, 0, 14, 0);
        cells->setSpacing(12);
        cells->addWidget(fixedCell(new TextLabel(qtText(CountText::number(row.number)), smallText, muted), 40));
        // The size follows the script of the word itself, not the interface language: a
        // right-to-left word gets 15 and other words 13.5, even side by side in one table.
        const bool arabic = BidiText::naturalDirection(row.first) == TextDirection::rightToLeft;
        cells->addWidget(valueCell(qtText(row.first), TextFace::fixed(arabic ? 15 : 13.5, FontWeight::regular)), 1);
        // A row without a second value still gets an empty cell, which holds the column open and
        // keeps the status in its place.
        cells->addWidget(
            valueCell(row.second ? oneLine(*row.second) : QString(), TextFace::fixed(13.5, FontWeight::regular)), 1);
        const StatusLook look = statusLook(row.status);
        auto* status = new FilledTag(localText(look.text, lang),
            {.face = TextFace::fixed(11.5, FontWeight::medium),
                .text = ColourRole::of(look.ink),
                .fill = ColourRole::of(look.fill),
                .corner = 6,
                .hPadding = 8,
                .height = 22});
        cells->addWidget(fixedCell(status, 150));
        // Fades the entire line, status tag included; rows that are new or already there stay at
        // full strength.
        if (row.status == ImportRowStatus::wontFit || row.status == ImportRowStatus::invalid)
            WidgetOpacity::set(*line, 0.6);
        column->addWidget(line);
        m_rows.append(line);
    }
    return table;
}

} // namespace zorvi::app
