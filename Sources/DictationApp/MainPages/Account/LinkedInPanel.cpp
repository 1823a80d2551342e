/*
 * Lists the certificate's values in a card, one row each with a copy button, above a button that
 * opens the certificate form. The constructor takes the fields from the model once and builds a
 * row for each; m_fields, m_copy and m_values therefore share one order, and an index means the
 * same row in all three. A click on a copy button goes to the model, whose copiedChanged signal
 * leads to followCopied(), which sets the text of every copy button again.
 */
#include "MainPages/Account/LinkedInPanel.h"

#include "Kit/Controls/AppButton.h"
#include "Kit/Text/TextLabel.h"
#include "Kit/Text/Typography.h"
#include "Kit/Theme/Palette.h"
#include "Kit/Theme/ThemeContext.h"
#include "Models/AccountPanelModel.h"
#include "QtSupport/LocalText.h"
#include "SettingsPanels/PanelKit/SettingsCard.h"
#include "SettingsStore/SettingsSubpanel.h"
#include "Text/BidiText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace zorvi::app {

namespace {

K certificateRowTitle(LinkedInField::FieldLabel label)
{
    switch (label) {
    case LinkedInField::FieldLabel::name:
        return K::linkedInFieldName;
    case LinkedInField::FieldLabel::organization:
        return K::linkedInFieldOrganization;
    case LinkedInField::FieldLabel::issued:
        return K::linkedInFieldIssued;
    case LinkedInField::FieldLabel::url:
        return K::linkedInFieldUrl;
    }
    // Reached just for a value outside the enumerators; it keeps the function returning something
    // defined.
    return K::linkedInFieldName;
}

// One row of the card: title and value, the copy button, and the divider
// under every row but the last.
class CertificateRow final : public QWidget {
public:
    explicit CertificateRow(bool last)
        : m_last(last)
    { }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (m_last)
            return;
        QPainter painter(this);
        // A strip 1 high along the bottom edge: in a row 50 high it covers y from 49 to 50.
        painter.fillRect(QRectF(0, height() - 1, width(), 1), ThemeContext::of(this).palette().divider);
    }

private:
    bool m_last;
};

} // namespace

LinkedInPanel::LinkedInPanel(
    AccountPanelModel& model, LinkedInVariant variant, std::optional<PanelHeader::Link> back, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_variant(variant)
    , m_fields(model.certificateFields(variant))
{
    const Lang lang = m_model.lang();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(
        new PanelHeader(qtText(title(SettingsSubpanel {LinkedInSubpanel {variant}}, lang)), std::move(back)));

    auto* note = new TextLabel(
        localText(K::linkedInNote, lang), TextFace::style(TextStyle::body), ColourRole::of(&Palette::textSecondary));
    note->setWrap(TextBlock::Wrap::words);
    column->addSpacing(10);
    column->addWidget(note);

    auto* card = new SettingsCard;
    for (std::size_t index = 0; index < m_fields.size(); ++index) {
        const LinkedInField& field = m_fields[index];
        // With four fields, index 3 gives 3 + 1 == 4, so the fourth row goes without a divider.
        auto* row = new CertificateRow(index + 1 == m_fields.size());
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(14, 11, 14, 11);
        line->setSpacing(12);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(new TextLabel(localText(certificateRowTitle(field.label), lang),
            TextFace::style(TextStyle::caption), ColourRole::of(&Palette::textMuted)));
        // Shown left to right inside Arabic; the copy takes the bare value.
        auto* value = new QLabel(QString::fromStdString(BidiText::isolateLTR(field.value)));
        // QLabel otherwise guesses the format, and a value that looks like markup would be
        // rendered as such instead of shown as it is.
        value->setTextFormat(Qt::PlainText);
        value->setWordWrap(true);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // A label aligns by its text's own direction: the Latin value would sit
        // on the button's side of an Arabic row.
        value->setAlignment(Qt::AlignAbsolute | Qt::AlignTop | (lang == Lang::ar ? Qt::AlignRight : Qt::AlignLeft));
        value->setFont(Typography::font(TextStyle::body, lang));
        value->setForegroundRole(QPalette::WindowText);
        m_values.append(value);
        texts->addWidget(value);
        line->addLayout(texts, 1);
        // Created without text; followCopied() supplies it at the end of the constructor and after
        // each copy.
        auto* copy = new AppButton(
            QString(), AppButtonStyle {.kind = AppButtonStyle::Kind::secondary, .height = 28, .hPadding = 12});
        // The capture copies the field itself, not the reference, so the click doesn't depend on
        // the loop variable or on m_fields.
        connect(copy, &AppButton::clicked, this, [this, field] { m_model.copyField(field); });
        m_copy.append(copy);
        line->addWidget(copy, 0, Qt::AlignVCenter);
        card->addRow(row);
    }
    column->addSpacing(16);
    column->addWidget(card);

    m_open = new AppButton(
        localText(K::openLinkedIn, lang), AppButtonStyle {.kind = AppButtonStyle::Kind::linkedIn, .height = 32});
    connect(m_open, &AppButton::clicked, this, [this] { m_model.openCertificateForm(m_variant); });
    column->addSpacing(16);
    column->addWidget(m_open, 0, Qt::AlignLeading);
    column->addStretch(1);

    connect(&m_model, &AccountPanelModel::copiedChanged, this, [this] { followCopied(); });
    // Needed for the first texts too: until this call the copy buttons are blank.
    followCopied();
}

// Goes over every button, not just the one clicked, because the row that was marked before has to
// return to its normal text. Rows are matched by label, so this relies on each label occurring
// once in m_fields.
void LinkedInPanel::followCopied()
{
    for (qsizetype index = 0; index < m_copy.size(); ++index) {
        const bool copied = m_model.copied() == m_fields[static_cast<std::size_t>(index)].label;
        m_copy[index]->setText(localText(copied ? K::linkedInCopied : K::linkedInCopy, m_model.lang()));
        // The two texts can differ in width, so the layout is told to ask for the button's size
        // again.
        m_copy[index]->updateGeometry();
    }
}

} // namespace zorvi::app
