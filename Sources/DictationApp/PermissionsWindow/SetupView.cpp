/*
 * Lays out a row for each permission and a bottom bar, then keeps them in step with what the rows
 * callback returns. The constructor builds the fixed widgets, and a read fills in the reasons, the
 * colours and the trailing chip or button. Reads run once at construction and again on each tick
 * of the refresh object. Each read also decides whether the done button and the Return key may
 * finish. Clicks leave as signals, and the owner acts on them.
 */
#include "PermissionsWindow/SetupView.h"

#include "Kit/Controls/AppButton.h"
#include "Kit/Controls/KeyCapView.h"
#include "Kit/Drawing/AppIconView.h"
#include "Kit/Drawing/RoundedBox.h"
#include "Kit/Drawing/SymbolView.h"
#include "Kit/Status/PermissionChip.h"
#include "Kit/Text/TextLabel.h"
#include "Kit/Theme/ThemeContext.h"
#include "Models/PermissionsRefresh.h"
#include "QtSupport/LocalText.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

namespace zorvi::app {

namespace {

struct RowLook {
    const char* symbol;
    K name;
};

RowLook rowLook(Permission permission)
{
    switch (permission) {
    case Permission::microphone:
        return {"mic", K::permMicrophone};
    case Permission::accessibility:
        return {"accessibility", K::permAccessibility};
    // Handled after the switch, so that the function returns a look for every value.
    case Permission::inputMonitoring:
        break;
    }
    return {"keyboard", K::permInputMonitoring};
}

// The enumerator's value is the index into m_rows, which holds three entries, so the permissions
// must keep the values 0 to 2.
std::size_t rowIndex(Permission permission)
{
    return static_cast<std::size_t>(permission);
}

TextFace lined(double english, double arabic, FontWeight weight, double englishLine, double arabicLine)
{
    return {TextSpec {english, weight, englishLine}, TextSpec {arabic, weight, arabicLine}};
}

} // namespace

SetupView::SetupView(PermissionsRefresh* refresh, Lang lang, Inputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_refresh(refresh)
    , m_lang(lang)
    , m_inputs(std::move(inputs))
{
    setFixedSize(windowSize);
    setFocusPolicy(Qt::StrongFocus);
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(28, 52, 28, 28);
    stack->setSpacing(0);

    stack->addWidget(new AppIconView(56, std::nullopt, this), 0, Qt::AlignHCenter);
    stack->addSpacing(14);
    auto* title = new TextLabel(
        localText(K::setupTitle, lang), TextFace::style(TextStyle::windowTitle), ColourRole::of(&Palette::text), this);
    title->setAlignment(Qt::AlignHCenter);
    stack->addWidget(title);
    stack->addSpacing(26);

    for (const Permission permission : allPermissions) {
        stack->addWidget(makeRow(permission));
        if (permission != Permission::inputMonitoring)
            stack->addSpacing(10);
    }
    // The stretch takes up the free height and shrinks first when a reason wraps; the fixed 16
    // keeps the bottom bar apart from the last row even then.
    stack->addStretch(1);
    stack->addSpacing(16);

    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(14);
    auto* hintBox = new RoundedBox(ColourRole::of(&Palette::sidebar), 12, this);
    hintBox->setPadding({.leading = 12, .top = 0, .trailing = 12, .bottom = 0});
    hintBox->setFixedHeight(48);
    auto* hintRow = new QHBoxLayout(hintBox);
    hintRow->setSpacing(12);
    // Key names read left to right in either language.
    auto* caps = new QWidget(hintBox);
    caps->setLayoutDirection(Qt::LeftToRight);
    auto* capsRow = new QHBoxLayout(caps);
    capsRow->setContentsMargins(0, 0, 0, 0);
    capsRow->setSpacing(4);
    for (const std::string& cap : m_inputs.talkKey.caps()) {
        m_caps.append(new KeyCapView(QString::fromStdString(cap), caps));
        capsRow->addWidget(m_caps.back());
    }
    // Without caps the empty container would still cost the row's spacing of 12 before the hint.
    caps->setVisible(!m_caps.isEmpty());
    hintRow->addWidget(caps, 0, Qt::AlignVCenter);
    QString tryIt = localText(K::tryIt, lang);
    // The translated sentence carries %@ where the key's spoken name belongs, so each language can
    // place it freely.
    tryIt.replace(QStringLiteral("%@"), QString::fromStdString(m_inputs.talkKey.spoken(lang)));
    m_hint = new TextLabel(
        tryIt, lined(12.5, 14, FontWeight::regular, 18, 22), ColourRole::of(&Palette::textSecondary), hintBox);
    m_hint->setOverflow(TextBlock::Overflow::elideEnd);
    // The text's own width is ignored, so a long hint is elided within the space left over instead
    // of pushing the done button out of the fixed window.
    m_hint->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    hintRow->addWidget(m_hint, 1, Qt::AlignVCenter);
    bottom->addWidget(hintBox, 1);
    // A key heard in X applications alone is no key to try: the key row says
    // what to bind instead, in the status line's words, and the hint goes.
    if (!PermissionSetup::heardEverywhere(m_inputs.keys)) {
        // A hidden box gives up its place in the layout, so a stretch takes over and keeps the
        // done button at the trailing end.
        hintBox->hide();
        bottom->addStretch(1);
    }

    m_done = new AppButton(
        localText(m_inputs.doneTitle, lang), {.kind = AppButtonStyle::Kind::primary, .height = 32}, this);
    connect(m_done, &QAbstractButton::clicked, this, [this] {
        if (m_canFinish)
            Q_EMIT doneClicked();
    });
    bottom->addWidget(m_done, 0, Qt::AlignVCenter);
    stack->addLayout(bottom);

    // Without a refresh object the view shows only the rows of the first read.
    if (m_refresh)
        connect(m_refresh, &PermissionsRefresh::ticked, this, &SetupView::read);
    // This comes last because a read writes to the row widgets and to the done button, which must
    // exist by then.
    read();
}

// Builds the lasting part of a row and stores the pointers that showRow needs. The trailing widget
// stays null here, which makes the first showRow for this permission create it.
QWidget* SetupView::makeRow(Permission permission)
{
    const RowLook look = rowLook(permission);
    RowWidgets& widgets = m_rows[rowIndex(permission)];
    auto* box = new RoundedBox(ColourRole::always(Qt::transparent), 14, this);
    box->setOutline(ColourRole::of(&Palette::divider), 1);
    // 68 high, taller only when a reason needs a second line.
    box->setPadding({.leading = 14, .top = 8, .trailing = 14, .bottom = 8});
    // By the line heights below, an English row needs 21 + 2 + 18 = 41, within the 52 left by the
    // padding. A second reason line makes it 59, and the box grows to 75.
    box->setMinimumHeight(68);
    box->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    auto* row = new QHBoxLayout(box);
    row->setSpacing(14);

    auto* tile = new RoundedBox(ColourRole::of(&Palette::sidebar), 10, box);
    tile->setFixedSize(38, 38);
    auto* tileRow = new QHBoxLayout(tile);
    tileRow->setContentsMargins(0, 0, 0, 0);
    tileRow->addWidget(new SymbolView(look.symbol, 16, ColourRole::of(&Palette::text), tile), 0, Qt::AlignCenter);
    row->addWidget(tile, 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(new TextLabel(localText(look.name, m_lang), lined(14, 15.5, FontWeight::semibold, 21, 26),
        ColourRole::of(&Palette::text), box));
    widgets.reason
        = new TextLabel({}, lined(12.5, 14, FontWeight::regular, 18, 22), ColourRole::of(&Palette::textMuted), box);
    widgets.reason->setWrap(TextBlock::Wrap::words);
    // A command to copy stays whole on its line.
    widgets.reason->setUnbroken(QStringLiteral("\"%1\"").arg(qtText(PermissionSetup::handsFreeCommand)));
    texts->addWidget(widgets.reason);
    row->addLayout(texts, 1);
    widgets.tile = tile;
    widgets.box = box;
    return box;
}

// Takes one snapshot of the rows and uses it for both the widgets and the done button, so the two
// agree. A permission missing from the snapshot keeps what its row showed before.
void SetupView::read()
{
    std::vector<PermissionRow> rows = m_inputs.rows ? m_inputs.rows() : std::vector<PermissionRow> {};
    for (const PermissionRow& row : rows)
        showRow(row);
    m_canFinish = PermissionSetup::canFinish(rows, m_inputs.keys);
    m_done->setOpacity(m_canFinish ? 1.0 : 0.45);
    m_done->setEnabled(m_canFinish);
    // Stored only now, because showRow compares each new row with the previous snapshot.
    m_shown = std::move(rows);
}

// Reason and colours are set on every read, but the trailing widget is replaced only when its
// content would differ. That leaves a button alone between ticks, so a press or the keyboard focus
// on it survives.
void SetupView::showRow(const PermissionRow& row)
{
    RowWidgets& widgets = m_rows[rowIndex(row.permission)];
    widgets.reason->setText(localText(row.reason, m_lang));
    auto* tile = static_cast<RoundedBox*>(widgets.tile);
    tile->setFill(ColourRole::of(row.granted ? &Palette::successSoft : &Palette::sidebar));
    // The tile holds the one symbol made in makeRow, so the search needs no name; the result is
    // used unchecked, and the symbol must therefore stay in the tile.
    tile->findChild<SymbolView*>()->setColour(ColourRole::of(row.granted ? &Palette::successInk : &Palette::text));

    const auto shown = std::find_if(
        m_shown.begin(), m_shown.end(), [&](const PermissionRow& old) { return old.permission == row.permission; });
    // If granted turns from false to true, the comparison fails and the chip replaces the button;
    // the next read with the same values returns here.
    if (widgets.trailing && shown != m_shown.end() && shown->granted == row.granted && shown->button == row.button)
        return;
    auto* layout = static_cast<QHBoxLayout*>(widgets.box->layout());
    if (widgets.trailing) {
        layout->removeWidget(widgets.trailing);
        // This can run inside the old button's own clicked signal, when the owner refreshes in
        // answer to the request, so the button must outlive the call.
        widgets.trailing->deleteLater();
    }
    if (row.granted) {
        widgets.trailing = new PermissionChip(localText(K::allowed, m_lang), true, widgets.box);
    } else {
        auto* button = new AppButton(
            localText(row.button, m_lang), {.kind = AppButtonStyle::Kind::primary, .height = 32}, widgets.box);
        // Copied for the click handler, since the row belongs to a snapshot that a later read
        // replaces.
        const Permission permission = row.permission;
        connect(button, &QAbstractButton::clicked, this, [this, permission] { Q_EMIT requested(permission); });
        widgets.trailing = button;
    }
    layout->addWidget(widgets.trailing, 0, Qt::AlignVCenter);
    // A child added to a parent already on screen starts out hidden.
    widgets.trailing->show();
}

// Null until a read has delivered a row for this permission.
QWidget* SetupView::rowTrailing(Permission permission) const
{
    return m_rows[rowIndex(permission)].trailing;
}

TextLabel* SetupView::rowReason(Permission permission) const
{
    return m_rows[rowIndex(permission)].reason;
}

void SetupView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), ThemeContext::of(this).palette().window);
}

void SetupView::keyPressEvent(QKeyEvent* event)
{
    // Return is the done button's key, and does nothing while it waits.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (m_canFinish)
            Q_EMIT doneClicked();
        // The key is used up even while finishing is barred, so it does not travel on to the
        // parent.
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace zorvi::app
