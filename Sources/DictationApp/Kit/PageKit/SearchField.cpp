/*
 * Joins an icon, a text field and a clear button in one box and passes text between them and the
 * owner's model. Typing and clearing go out through the callback; the model's value comes in
 * through setText, which does not itself call it. All three paths also set whether the clear
 * button shows, so that it matches the text. Whatever depends on theme or language inside the box
 * is set by follow, at construction and on later context changes.
 */
#include "Kit/PageKit/SearchField.h"

#include "Kit/Controls/UndimmedPlainButton.h"
#include "Kit/Drawing/SymbolView.h"
#include "Kit/Fields/NaturalTextField.h"
#include "Kit/Text/Typography.h"
#include "Kit/Theme/Palette.h"
#include "Kit/Theme/ThemeContext.h"
#include "Kit/Theme/Themed.h"
#include "QtSupport/LocalText.h"

#include <QEvent>
#include <QHBoxLayout>

namespace zorvi::app {

namespace {

constexpr int clearSide = 18;

// The "xmark.circle.fill" symbol centred in the clear button's square.
QWidget* clearFace()
{
    auto* face = new QWidget;
    auto* centre = new QHBoxLayout(face);
    centre->setContentsMargins(0, 0, 0, 0);
    centre->addWidget(new SymbolView("xmark.circle.fill", 12, ColourRole::of(&Palette::textMuted)), 0, Qt::AlignCenter);
    face->setFixedSize(clearSide, clearSide);
    return face;
}

} // namespace

SearchField::SearchField(QString placeholder, std::function<void(std::string)> changed, QWidget* parent)
    : RoundedBox(ColourRole::of(&Palette::window), 8, parent)
    , m_changed(std::move(changed))
    , m_field(new NaturalTextField)
    , m_clear(new UndimmedPlainButton(clearFace()))
{
    setOutline(ColourRole::of(&Palette::control), 1);
    setFixedHeight(32);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 0, 10, 0);
    row->setSpacing(8);
    row->addWidget(new SymbolView("magnifyingglass", 12, ColourRole::of(&Palette::placeholder)), 0, Qt::AlignVCenter);
    // The box draws the outline, so the field's own frame is off.
    m_field->setFrame(false);
    m_field->setPlaceholder(placeholder);
    m_field->setAccessibleName(placeholder);
    row->addWidget(m_field, 1, Qt::AlignVCenter);
    m_clear->setFixedSize(clearSide, clearSide);
    // The field starts empty. Hidden, the button takes no room in the row; once shown it takes 18
    // and the gap of 8 from the field.
    m_clear->hide();
    row->addWidget(m_clear, 0, Qt::AlignVCenter);
    connect(m_clear, &QAbstractButton::clicked, this, [this] {
        // The field and the button are brought up to date before the callback, which may lead
        // straight back into setText.
        m_field->setBoundText({});
        m_clear->hide();
        if (m_changed)
            m_changed({});
    });
    connect(m_field, &NaturalTextField::textTyped, this, [this](const QString& text) {
        m_clear->setVisible(!text.isEmpty());
        if (m_changed)
            m_changed(text.toStdString());
    });
    // Needed here because changeEvent covers only later changes, and placed after both children
    // exist.
    follow();
}

QSize SearchField::sizeHint() const
{
    return {260, 32};
}

void SearchField::setText(const std::string& text)
{
    m_field->setBoundText(qtText(text));
    m_clear->setVisible(!text.empty());
}

void SearchField::follow()
{
    const ThemeContext context = ThemeContext::of(this);
    const Palette& palette = context.palette();
    m_field->setTextFont(Typography::readexPro(context.lang == Lang::ar ? 15.5 : 14, FontWeight::regular));
    m_field->setTextColour(palette.text);
    m_field->setPlaceholderColour(palette.placeholder);
    const QString clear = localText(K::cancel, context.lang);
    // The button shows only a symbol, so a screen reader and the tooltip need these words.
    m_clear->setAccessibleName(clear);
    m_clear->setToolTip(clear);
}

void SearchField::changeEvent(QEvent* event)
{
    if (Themed::isContextChange(event))
        follow();
    RoundedBox::changeEvent(event);
}

} // namespace zorvi::app
