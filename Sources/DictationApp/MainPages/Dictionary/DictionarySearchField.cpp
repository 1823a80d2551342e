/*
 * Puts a text field and a clear button in a rounded box and reports edits through one callback.
 * Typing and clearing both call m_changed, while setText() brings text in from outside without
 * calling it. Each of these paths also updates the clear button, which has to be visible exactly
 * when there is text. Fonts, colours and the button's spoken name are set in colour(), at
 * construction and again on each theme context change.
 */
#include "MainPages/Dictionary/DictionarySearchField.h"

#include "Kit/Controls/UndimmedPlainButton.h"
#include "Kit/Drawing/SymbolView.h"
#include "Kit/Fields/NaturalTextField.h"
#include "Kit/Text/Typography.h"
#include "Kit/Theme/Palette.h"
#include "Kit/Theme/ThemeContext.h"
#include "Kit/Theme/Themed.h"
#include "QtSupport/LocalText.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHBoxLayout>

namespace zorvi::app {

DictionarySearchField::DictionarySearchField(
    QString placeholder, std::function<void(std::string)> changed, QWidget* parent)
    : RoundedBox(ColourRole::of(&Palette::window), 8, parent)
    , m_changed(std::move(changed))
    , m_field(new NaturalTextField)
{
    setOutline(ColourRole::of(&Palette::control), 1);
    setFixedHeight(32);
    setMaximumWidth(260);
    setMinimumWidth(120);
    // With a preferred width of 260 from sizeHint(), a layout may shrink the box to 120 but not
    // widen it past 260.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 0, 10, 0);
    row->setSpacing(8);
    row->addWidget(new SymbolView("magnifyingglass", 12, ColourRole::of(&Palette::placeholder)), 0, Qt::AlignVCenter);
    // The box draws the outline, so the field's own frame is turned off.
    m_field->setFrame(false);
    m_field->setPlaceholder(placeholder);
    m_field->setAccessibleName(placeholder);
    row->addWidget(m_field, 1, Qt::AlignVCenter);
    auto* clearFace = new QWidget;
    auto* centre = new QHBoxLayout(clearFace);
    centre->setContentsMargins(0, 0, 0, 0);
    centre->addWidget(new SymbolView("xmark.circle.fill", 12, ColourRole::of(&Palette::textMuted)), 0, Qt::AlignCenter);
    clearFace->setFixedSize(18, 18);
    m_clear = new UndimmedPlainButton(clearFace);
    m_clear->setFixedSize(18, 18);
    connect(m_clear, &QAbstractButton::clicked, this, [this] {
        m_field->setBoundText({});
        m_clear->hide();
        // Calling an empty std::function throws, so a field made without a callback is allowed for
        // here and on typing.
        if (m_changed)
            m_changed({});
    });
    m_clear->hide();
    row->addWidget(m_clear, 0, Qt::AlignVCenter);
    connect(m_field, &NaturalTextField::textTyped, this, [this](const QString& text) {
        m_clear->setVisible(!text.isEmpty());
        if (m_changed)
            m_changed(text.toStdString());
    });
    // Comes last because it uses both the field and the clear button.
    colour();
}

QSize DictionarySearchField::sizeHint() const
{
    return {260, 32};
}

void DictionarySearchField::setText(const std::string& text)
{
    m_field->setBoundText(qtText(text));
    m_clear->setVisible(!text.empty());
}

void DictionarySearchField::colour()
{
    const ThemeContext context = ThemeContext::of(this);
    const Palette& palette = context.palette();
    m_field->setTextFont(Typography::readexPro(context.lang == Lang::ar ? 15.5 : 14, FontWeight::regular));
    m_field->setTextColour(palette.text);
    m_field->setPlaceholderColour(palette.placeholder);
    m_clear->setAccessibleName(localText(K::cancel, context.lang));
}

void DictionarySearchField::changeEvent(QEvent* event)
{
    if (Themed::isContextChange(event))
        colour();
    RoundedBox::changeEvent(event);
}

} // namespace zorvi::app
