/*
 * Combines an icon, a text field and a clear button in one outlined box that passes query changes
 * to a callback. Text comes in by typing, by the clear button or from the model through
 * `setQuery`; the first two call the callback, and `setQuery` does not call it itself. All three
 * set the clear button's visibility, which has to match whether the field holds text.
 */
#include "MainPages/Home/HomeSearchField.h"

#include "Kit/Drawing/SymbolView.h"
#include "Kit/Fields/NaturalTextField.h"
#include "Kit/Text/Typography.h"
#include "Kit/Theme/Palette.h"
#include "Kit/Theme/ThemeContext.h"
#include "Kit/Theme/Themed.h"
#include "MainPages/Home/HomeControls.h"
#include "QtSupport/LocalText.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHBoxLayout>

namespace zorvi::app {

HomeSearchField::HomeSearchField(Lang lang, std::function<void(std::string)> changed, QWidget* parent)
    : RoundedBox(ColourRole::of(&Palette::window), 8, parent)
    , m_changed(std::move(changed))
    , m_field(new NaturalTextField)
    , m_clear(nullptr)
{
    setOutline(ColourRole::of(&Palette::control), 1);
    setFixedSize(250, 32);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 0, 10, 0);
    row->setSpacing(8);
    row->addWidget(new SymbolView("magnifyingglass", 12, ColourRole::of(&Palette::placeholder)), 0, Qt::AlignVCenter);
    m_field->setFrame(false);
    m_field->setPlaceholder(localText(K::searchDictations, lang));
    m_field->setTextFont(Typography::readexPro(lang == Lang::ar ? 15.5 : 14, FontWeight::regular));
    m_field->setAccessibleName(localText(K::searchDictations, lang));
    row->addWidget(m_field, 1, Qt::AlignVCenter);
    // Clearing is done in full here: the field is emptied, the button hides itself and the empty
    // query is reported, so the list is no longer filtered by the old one.
    m_clear = HomeControls::symbolButton(
        "xmark.circle.fill", 12, 18, ColourRole::of(&Palette::textMuted), localText(K::cancel, lang), [this] {
            m_field->setBoundText({});
            m_clear->hide();
            if (m_changed)
                m_changed({});
        });
    // The field starts without text, so there is nothing to clear yet.
    m_clear->hide();
    row->addWidget(m_clear, 0, Qt::AlignVCenter);
    connect(m_field, &NaturalTextField::textTyped, this, [this](const QString& text) {
        m_clear->setVisible(!text.isEmpty());
        if (m_changed)
            m_changed(text.toStdString());
    });
    colour();
}

void HomeSearchField::setQuery(const std::string& query)
{
    m_field->setBoundText(qtText(query));
    m_clear->setVisible(!query.empty());
}

// The field takes finished colours and not roles, so they have to be set again whenever the theme
// context changes; `changeEvent` does that.
void HomeSearchField::colour()
{
    const Palette& palette = ThemeContext::of(this).palette();
    m_field->setTextColour(palette.text);
    m_field->setPlaceholderColour(palette.placeholder);
}

void HomeSearchField::changeEvent(QEvent* event)
{
    if (Themed::isContextChange(event))
        colour();
    RoundedBox::changeEvent(event);
}

} // namespace zorvi::app
