/*
 * Shows one toast in one of two looks, chosen once by `check` in the constructor. The build
 * methods create the children and the layout, and applyAppearance() then sets what depends on
 * theme, language or look: shadow, outline, height and the Undo text. It runs again on context or
 * parent changes and on show, so it has to be repeatable and must not create anything.
 */
#include "Kit/Status/ToastView.h"

#include "Interface/L10n.h"
#include "Kit/Controls/KeyCaps.h"
#include "Kit/Drawing/SymbolView.h"
#include "Kit/Text/TextLabel.h"
#include "Kit/Theme/Themed.h"
#include "QtSupport/LocalText.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace zorvi::app {

namespace {

QString toastString(const std::string& text)
{
    return QString::fromStdString(text);
}

// The Undo of a plain toast: a plain button with the toast's action colour.
class ToastUndoButton final : public QAbstractButton {
public:
    explicit ToastUndoButton(QWidget* parent)
        : QAbstractButton(parent)
    {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    // Built afresh at each call from the current text, language and direction. sizeHint() and
    // paintEvent() both use it, so the measured and the drawn text agree.
    TextBlock block() const
    {
        const ThemeContext context = ThemeContext::of(this);
        const TextFace face {.english = {.size = 13.5, .weight = FontWeight::semibold, .line = 18},
            .arabic = {.size = 15, .weight = FontWeight::semibold, .line = 22}};
        return TextBlock(text(), face.font(context.lang),
            {.alignment = Qt::AlignHCenter,
                .direction = layoutDirection(),
                .lineSpacing = face.spec(context.lang).lineSpacing()});
    }

    // The extra 20 leaves 10 on each side of the text. Rounding up keeps a fractional width from
    // being cut: 33.4 gives 34 + 20 = 54.
    QSize sizeHint() const override { return {static_cast<int>(std::ceil(block().naturalSize().width())) + 20, 28}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const TextBlock title = block();
        const QSizeF size = title.naturalSize();
        // The block centres the text across the full width. Its top is rounded to a whole unit so
        // that the line does not start between two.
        title.draw(painter, QRectF(0, std::round(title.centredTop(height(), width())), width(), size.height()),
            ThemeContext::of(this).palette().toastAction);
    }

    void changeEvent(QEvent* event) override
    {
        if (Themed::isContextChange(event))
            updateGeometry();
        QAbstractButton::changeEvent(event);
    }
};

// The confirmation toast is near-black in both appearances.
const QColor confirmationToastFill {26, 23, 20};

} // namespace

ToastView::ToastView(Toast toast, QWidget* parent)
    : RoundedBox(ColourRole::of(&Palette::toastBg), 12, parent)
    , m_toast(std::move(toast))
{
    if (m_toast.check)
        buildConfirmation();
    else
        buildPlain();
    // Has to follow the build step, because it fills in the text of the Undo button created there.
    applyAppearance();
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void ToastView::buildPlain()
{
    auto* row = new QHBoxLayout(this);
    row->setSpacing(12);
    auto* text = new TextLabel(
        toastString(m_toast.text), TextFace::style(TextStyle::caption), ColourRole::of(&Palette::toastText), this);
    row->addWidget(text, 0, Qt::AlignVCenter);
    if (m_toast.undo) {
        auto* undo = new ToastUndoButton(this);
        // The click only runs the toast's callback. Taking the toast away is left to its owner.
        connect(undo, &QAbstractButton::clicked, this, [this] {
            if (m_toast.undo)
                m_toast.undo();
        });
        row->addWidget(undo, 0, Qt::AlignVCenter);
        m_undo = undo;
    }
    // The Undo button brings 10 of blank space of its own, so 6 + 10 gives the same visible 16 as
    // a toast without it.
    setPadding({.leading = 16, .top = 0, .trailing = m_toast.undo ? 6 : 16, .bottom = 0});
}

void ToastView::buildConfirmation()
{
    // Replaces the theme's toast fill that the constructor passed to the base class.
    setFill(ColourRole::always(confirmationToastFill));
    auto* row = new QHBoxLayout(this);
    row->setSpacing(12);
    auto* check = new SymbolView("checkmark", 13, ColourRole::always(QColor(127, 211, 162)), this);
    row->addWidget(check, 0, Qt::AlignVCenter);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    auto* text = new TextLabel(toastString(m_toast.text), TextFace::fixed(14, 15.5, FontWeight::semibold),
        ColourRole::of(&Palette::toastText), this);
    lines->addWidget(text);
    // The key caps belong to the hint line: without a hint, the toast's keys are not shown and
    // m_keys stays null.
    if (m_toast.hint) {
        auto* hintRow = new QHBoxLayout;
        hintRow->setSpacing(5);
        m_hint = new TextLabel(toastString(*m_toast.hint), TextFace::style(TextStyle::caption),
            ColourRole::always(QColor(207, 200, 193)), this);
        hintRow->addWidget(m_hint, 0, Qt::AlignVCenter);
        QStringList keys;
        for (const std::string& key : m_toast.keys)
            keys.append(toastString(key));
        m_keys = new KeyCaps(keys, this);
        hintRow->addWidget(m_keys, 0, Qt::AlignVCenter);
        hintRow->addStretch(1);
        lines->addLayout(hintRow);
    }
    row->addLayout(lines);
    setPadding({.leading = 16, .top = 10, .trailing = 16, .bottom = 10});
}

void ToastView::applyAppearance()
{
    const ThemeContext context = ThemeContext::of(this);
    if (m_toast.check) {
        // The outline is 1 wide in both themes and only its opacity changes; at alpha 0 it is
        // invisible in the light one.
        setOutline(ColourRole::always(QColor(255, 255, 255, context.isDark() ? 31 : 0)), 1);
        setShadow(Shadow {QColor(0, 0, 0, context.isDark() ? 128 : 71), 15, QPointF(0, 12)});
    } else {
        setShadow(Shadow {QColor(0, 0, 0, 46), 12, QPointF(0, 8)});
        // A plain toast is exactly 40 high.
        setFixedHeight(40 + shadowMargins().top() + shadowMargins().bottom());
    }
    // The button is created without a text and gets it here, in the context's language.
    if (m_undo != nullptr) {
        m_undo->setText(localText(K::undo, context.lang));
    }
}

void ToastView::changeEvent(QEvent* event)
{
    if (Themed::isContextChange(event) || event->type() == QEvent::ParentChange)
        applyAppearance();
    RoundedBox::changeEvent(event);
}

void ToastView::showEvent(QShowEvent* event)
{
    applyAppearance();
    RoundedBox::showEvent(event);
}

} // namespace zorvi::app
