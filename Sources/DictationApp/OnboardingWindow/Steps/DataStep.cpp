/*
 * Builds a card with a row of title, explanation and toggle for each entry the model offers, and
 * below it a line of text with a link to the privacy settings. The rows, their texts and the
 * switch positions are read once, in the constructor; after that a toggle or a click goes straight
 * to the model. The constructor also tells the model to close the privacy notice for these rows,
 * so merely creating the step has that effect.
 */
#include "OnboardingWindow/Steps/DataStep.h"

#include "Kit/Controls/ToggleSwitch.h"
#include "Kit/Text/TextLabel.h"
#include "Kit/Theme/Palette.h"
#include "Kit/Theme/ThemeContext.h"
#include "Models/OnboardingModel.h"
#include "OnboardingWindow/Steps/StepLink.h"
#include "OnboardingWindow/Steps/StepText.h"
#include "QtSupport/LocalText.h"
#include "SettingsPanels/PanelKit/PanelSwitch.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace zorvi::app {

namespace {

// The rows' card: only an outline, and a line under each row but the last.
class DataRowsCard final : public QWidget {
public:
    explicit DataRowsCard(QWidget* parent)
        : QWidget(parent)
    { }

    // Set by the step once its rows exist, and not owned through this list. Each entry must be a
    // direct child of this card, because paintEvent uses its geometry(), which is in the parent's
    // coordinates.
    QList<QWidget*> divided;

protected:
    void paintEvent(QPaintEvent*) override
    {
        const Palette& palette = ThemeContext::of(this).palette();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        for (QWidget* row : divided) {
            // QRect::bottom() is top + height - 1, so the line falls on the row's own last pixel
            // row: a row at y 0 with height 60 gets it at y 59.
            const QRect area = row->geometry();
            painter.fillRect(QRectF(area.left(), area.bottom(), area.width(), 1), palette.divider);
        }
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
        painter.setPen(QPen(palette.divider, 1));
        painter.drawPath(shape);
    }
};

struct RowTexts {
    K title;
    K sub;
};

RowTexts rowTexts(OnboardingDataRow row)
{
    // Any value but cloudStorage gets the improvement texts, so a further kind of row needs its
    // own case here.
    return row == OnboardingDataRow::cloudStorage ? RowTexts {K::obCloudTitle, K::obCloudSub}
                                                  : RowTexts {K::obImproveTitle, K::obImproveSub};
}

} // namespace

DataStep::DataStep(OnboardingModel& model, QWidget* parent)
    : QWidget(parent)
    , m_rows(model.dataRows())
{
    const Lang lang = model.lang();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    auto* card = new DataRowsCard(this);
    auto* rowsColumn = new QVBoxLayout(card);
    rowsColumn->setContentsMargins(0, 0, 0, 0);
    rowsColumn->setSpacing(0);
    for (std::size_t index = 0; index < m_rows.size(); ++index) {
        const OnboardingDataRow row = m_rows[index];
        auto* entry = new QWidget(card);
        auto* line = new QHBoxLayout(entry);
        line->setContentsMargins(14, 14, 14, 14);
        line->setSpacing(12);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(4);
        auto* title = new TextLabel(localText(rowTexts(row).title, lang),
            TextFace::fixed(14.5, 15.5, FontWeight::semibold), ColourRole::of(&Palette::text), entry);
        title->setWrap(TextBlock::Wrap::words);
        texts->addWidget(title);
        auto* sub = new TextLabel(localText(rowTexts(row).sub, lang), StepText::body(FontWeight::regular, 2),
            ColourRole::of(&Palette::textMuted), entry);
        sub->setWrap(TextBlock::Wrap::words);
        texts->addWidget(sub);
        line->addLayout(texts, 1);
        // The row is captured by value since it is a loop variable, the model by reference, so the
        // model must outlive the toggle's use.
        ToggleSwitch* toggle = PanelSwitch::make(
            model.dataSwitch(row), [&model, row](bool on) { model.setDataSwitch(row, on); }, entry);
        line->addWidget(toggle, 0, Qt::AlignTop);
        m_switches.append(toggle);
        rowsColumn->addWidget(entry);
        // With two rows, index 0 gives 1 < 2 and is divided, index 1 gives 2 < 2 and is not; a
        // single row gets no line.
        if (index + 1 < m_rows.size())
            m_divided.append(entry);
    }
    card->divided = m_divided;
    column->addWidget(card);

    auto* later = new QHBoxLayout;
    later->setSpacing(4);
    later->addWidget(
        new TextLabel(localText(K::obLater, lang), StepText::body(), ColourRole::of(&Palette::textMuted), this));
    m_link = new StepLink(localText(K::obDataLink, lang), StepLink::Chevron::none, this);
    connect(m_link, &QAbstractButton::clicked, this, [&model] { model.openDataPrivacy(); });
    later->addWidget(m_link);
    later->addStretch(1);
    column->addLayout(later);

    // The home page need not explain these switches again to this account.
    model.closePrivacyNotice(m_rows);
}

} // namespace zorvi::app
