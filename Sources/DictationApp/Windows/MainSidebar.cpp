/*
 * Builds the sidebar from the settings store: page rows on top, then a bottom group with the
 * hotkey warning, the settings row and the signed-in account. Rows are not updated in place: a
 * connected store signal discards the whole body and builds another from the store's current
 * values. Clicks only call the store, and its signals bring the new look back. The row pointers
 * kept as members therefore last only until the next rebuild.
 */
#include "Windows/MainSidebar.h"

#include "Kit/Controls/PointerLink.h"
#include "Kit/Controls/UndimmedPlainButton.h"
#include "Kit/Text/TextLabel.h"
#include "Kit/Text/Typography.h"
#include "Kit/Theme/Palette.h"
#include "Kit/Theme/Themed.h"
#include "Models/SettingsStoreObject.h"
#include "Profile/AccountInitials.h"
#include "QtSupport/LocalText.h"
#include "Windows/SidebarRow.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <array>

namespace zorvi::app {

namespace {

struct MainPageRow {
    MainPage page;
    const char* icon;
    K title;
};

// Rows appear in this order, and a page left out gets no row. Adding an entry means raising the
// array size too.
constexpr std::array<MainPageRow, 7> mainPageRows {{
    {MainPage::home, "house", K::home},
    {MainPage::insights, "chart.bar", K::insights},
    {MainPage::dictionary, "book.closed", K::dictionary},
    {MainPage::snippets, "bolt", K::snippets},
    {MainPage::style, "slider.horizontal.3", K::stylePage},
    {MainPage::transforms, "arrow.left.arrow.right", K::transforms},
    {MainPage::writing, "pencil", K::writing},
}};

// The warning's dot: a filled circle with a soft ring stroked over its edge.
class HotkeyDot final : public QWidget {
public:
    HotkeyDot() { setFixedSize(11, 11); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const Palette& palette = ThemeContext::of(this).palette();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The 3 px pen is centred on the edge, so the ring reaches 1.5 px outwards: 1.5 + 8 + 1.5
        // fills the 11 px widget without clipping.
        const QRectF dot(1.5, 1.5, 8, 8);
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette.warningDot);
        painter.drawEllipse(dot);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(palette.warningSoft, 3));
        painter.drawEllipse(dot);
    }
};

// The account's initials on a 30 px circle; an empty circle without initials.
class AvatarCircle final : public QWidget {
public:
    // The initials stay fixed for the circle's life; a changed account gets a new circle through
    // rebuild.
    explicit AvatarCircle(QString initials)
        : m_initials(std::move(initials))
    {
        setFixedSize(30, 30);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const Palette& palette = ThemeContext::of(this).palette();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette.accentSoft);
        painter.drawEllipse(QRectF(rect()));
        if (m_initials.isEmpty())
            return;
        const TextBlock text(m_initials, Typography::readexPro(12, FontWeight::semibold),
            {.alignment = Qt::AlignHCenter, .direction = Qt::LeftToRight});
        const double textHeight = text.naturalSize().height();
        // Alignment centres the text across the full width, so only its top has to be worked out.
        text.draw(painter, QRectF(0, text.centredTop(height(), width()), width(), textHeight), palette.accentInk);
    }

private:
    QString m_initials;
};

// The rule across the top of the bottom group.
class SidebarBottomGroup final : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(QRectF(0, 0, width(), 1), ThemeContext::of(this).palette().divider);
    }
};

} // namespace

MainSidebar::MainSidebar(SettingsStoreObject& store, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
{
    setFixedWidth(sidebarWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // A store value that rebuild starts to read needs its signal here, or the sidebar goes on
    // showing the old one. The signals must share one signature to fit in this list.
    for (auto signal : {&SettingsStoreObject::pageChanged, &SettingsStoreObject::langChanged,
             &SettingsStoreObject::hotkeyActiveChanged, &SettingsStoreObject::signedInChanged,
             &SettingsStoreObject::profileChanged, &SettingsStoreObject::fetchedAccountChanged,
             &SettingsStoreObject::signInEmailChanged})
        connect(&m_store, signal, this, [this] { rebuild(); });
    rebuild();
}

// Leaves the rows alone: the highlight comes from the store's page at the next rebuild.
void MainSidebar::choose(MainPage page)
{
    SettingsStore& store = m_store.store();
    store.setPage(page);
    store.mainPageShown();
}

void MainSidebar::rebuild()
{
    // The old rows may be the sender of this change: they go once it is handled.
    if (m_body != nullptr) {
        // Deletion waits for the event loop, so the old body is hidden at once; a hidden widget
        // takes no room in the layout beside its successor.
        m_body->hide();
        m_body->deleteLater();
    }
    // These would dangle once the old body is deleted. The warning and avatar stay null when their
    // row is not built.
    m_pageRows.clear();
    m_hotkeyWarning = nullptr;
    m_avatar = nullptr;
    const SettingsStore& store = m_store.store();
    const Lang lang = store.lang();

    m_body = new QWidget(this);
    auto* column = new QVBoxLayout(m_body);
    column->setContentsMargins(12, 50, 12, 14);
    column->setSpacing(0);
    auto* pages = new QVBoxLayout;
    pages->setSpacing(2);
    for (const MainPageRow& row : mainPageRows) {
        auto* view = new SidebarRow(localText(row.title, lang), row.icon, store.page() == row.page);
        const std::string_view raw = toRaw(row.page);
        // The raw value names the row independently of the language.
        view->setObjectName(qtText(raw));
        connect(view, &QAbstractButton::clicked, this, [this, page = row.page] { choose(page); });
        pages->addWidget(view);
        m_pageRows.append(view);
    }
    column->addLayout(pages);
    // Takes the spare height, which pushes the bottom group to the lower edge.
    column->addStretch(1);

    auto* bottom = new SidebarBottomGroup;
    auto* group = new QVBoxLayout(bottom);
    // The top margin keeps the first row clear of the rule painted along the group's upper edge.
    group->setContentsMargins(0, 10, 0, 0);
    group->setSpacing(6);
    if (!store.hotkeyActive()) {
        m_hotkeyWarning = makeHotkeyWarning();
        group->addWidget(m_hotkeyWarning);
    }
    m_settingsRow = new SidebarRow(localText(K::settingsTitle, lang), "gearshape", false);
    // No panel is named here, whereas the avatar asks for the account panel.
    connect(m_settingsRow, &QAbstractButton::clicked, this, [this] { m_store.store().openSettings(std::nullopt); });
    group->addWidget(m_settingsRow);
    if (store.signedIn()) {
        m_avatar = makeAvatar();
        group->addWidget(m_avatar);
    }
    column->addWidget(bottom);
    layout()->addWidget(m_body);
}

// The line is returned without a parent; adding it to the group's layout gives it one.
QWidget* MainSidebar::makeHotkeyWarning()
{
    auto* line = new QWidget;
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(10, 0, 10, 4);
    row->setSpacing(8);
    row->addWidget(new HotkeyDot, 0, Qt::AlignVCenter);
    auto* text = new TextLabel(localText(K::hotkeyNotActive, m_store.store().lang()),
        TextFace::style(TextStyle::caption), ColourRole::of(&Palette::text));
    row->addWidget(text, 1, Qt::AlignVCenter);
    return line;
}

QAbstractButton* MainSidebar::makeAvatar()
{
    const SettingsStore& store = m_store.store();
    const std::optional<std::string> name = store.accountName();
    const std::optional<std::string> email = store.accountEmail();
    const std::optional<std::string> initials = AccountInitials::make(name, email);

    auto* label = new QWidget;
    auto* row = new QHBoxLayout(label);
    row->setContentsMargins(8, 4, 8, 4);
    row->setSpacing(10);
    row->addWidget(new AvatarCircle(initials ? QString::fromStdString(*initials) : QString()), 0, Qt::AlignVCenter);
    // The name wins over the email whenever it is present; the email stands in only when there is
    // no name at all.
    const std::optional<std::string>& shown = name ? name : email;
    if (shown) {
        // The caption's size, but semibold and without its extra line spacing.
        const TextFace face = TextFace::fixed(Typography::spec(TextStyle::caption, Lang::en).size,
            Typography::spec(TextStyle::caption, Lang::ar).size, FontWeight::semibold);
        auto* text = new TextLabel(QString::fromStdString(*shown), face, ColourRole::of(&Palette::text));
        text->setOverflow(TextBlock::Overflow::elideEnd);
        // Ignoring the natural width lets a long name or email shrink to the room left and end in
        // an ellipsis.
        text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        row->addWidget(text, 1, Qt::AlignVCenter);
    } else {
        // With neither name nor email, the stretch holds the circle at the leading edge.
        row->addStretch(1);
    }
    auto* button = new UndimmedPlainButton(label);
    pointerLink(button);
    connect(button, &QAbstractButton::clicked, this, [this] { m_store.store().openSettings(SettingsPanel::account); });
    return button;
}

void MainSidebar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), ThemeContext::of(this).palette().sidebar);
}

// The background colour is read while painting, so a new theme context shows only after a repaint.
void MainSidebar::changeEvent(QEvent* event)
{
    if (Themed::isContextChange(event))
        update();
    QWidget::changeEvent(event);
}

} // namespace zorvi::app
