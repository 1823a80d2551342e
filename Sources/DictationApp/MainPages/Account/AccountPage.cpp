/*
 * Builds the account panel from its model: a header, and below it either the signed-in part with
 * identity, certificate card and account buttons, or the signed-out part with a text and a sign-in
 * button. The constructor fills the page through `rebuild`, and the model's `changed` signal calls
 * it again. Clicks go straight to the model, so the page shows their effect once the model reports
 * a change. The member pointers refer to widgets of the content built last and are null for parts
 * it does not have.
 */
#include "MainPages/Account/AccountPage.h"

#include "Kit/Controls/AppButton.h"
#include "Kit/Text/TextLabel.h"
#include "Kit/Theme/Palette.h"
#include "Kit/Theme/ThemeContext.h"
#include "MainPages/Account/AccountAvatar.h"
#include "MainPages/Account/SyncChipView.h"
#include "Models/AccountPanelModel.h"
#include "Profile/AccountInitials.h"
#include "QtSupport/LocalText.h"
#include "SettingsPanels/PanelKit/PanelHeader.h"
#include "SettingsPanels/PanelKit/SettingsCard.h"
#include "SettingsPanels/PanelKit/SettingsRow.h"
#include "SettingsStore/SettingsPanel.h"
#include "SettingsStore/SettingsSubpanel.h"
#include "Text/BidiText.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace zorvi::app {

namespace {

// The 1 pt line in the divider colour across the panel, above its buttons.
class AccountRule final : public QWidget {
public:
    AccountRule()
    {
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), ThemeContext::of(this).palette().divider);
    }
};

} // namespace

AccountPage::AccountPage(AccountPanelModel& model, QWidget* parent)
    : RebuildingView(parent)
    , m_model(model)
{
    // The sign-out row sits at the bottom of the panel.
    QSizePolicy fill(QSizePolicy::Preferred, QSizePolicy::Expanding);
    // The page claims the height its parent's layout has to spare; the stretch inside `signedIn`
    // turns it into space above the rule.
    fill.setVerticalStretch(1);
    setSizePolicy(fill);
    rebuild();
    // The model is held by reference and must outlive the page; with `this` as context, the
    // connection ends with the page.
    connect(&m_model, &AccountPanelModel::changed, this, [this] { rebuild(); });
}

QWidget* AccountPage::build()
{
    // The pointers are cleared first because each run sets only those of the branch it builds.
    // When signed out, `m_signOut` is then null instead of still pointing at a button of the
    // earlier content.
    m_chip = nullptr;
    m_certificate = nullptr;
    m_signOut = nullptr;
    m_delete = nullptr;
    m_signIn = nullptr;
    m_title = nullptr;
    m_address = nullptr;
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new PanelHeader(qtText(title(SettingsPanel::account, m_model.lang()))));
    // The stretch factor gives this part all the height below the header, without which its inner
    // stretch would have nothing to fill.
    column->addWidget(m_model.signedIn() ? signedIn() : signedOut(), 1);
    return content;
}

QWidget* AccountPage::identity()
{
    const std::optional<std::string> name = m_model.accountName();
    const std::optional<std::string> email = m_model.accountEmail();
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 16, 0, 0);
    line->setSpacing(12);
    const std::optional<std::string> initials = AccountInitials::make(name, email);
    // Without initials the avatar gets no value, and so draws its person symbol.
    line->addWidget(new AccountAvatar(initials ? std::optional(QString::fromStdString(*initials)) : std::nullopt));

    auto* names = new QWidget;
    auto* stack = new QVBoxLayout(names);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(1);
    // The ignored width lets a label become narrower than its text, so a long name is elided
    // instead of pushing the chip out of the row.
    const auto oneLine = [](TextLabel* label) {
        label->setOverflow(TextBlock::Overflow::elideEnd);
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        return label;
    };
    // With a name, it is the title and an address goes below it. With an address alone, that
    // becomes the title and `m_address` stays null. With neither, both stay null and the column is
    // empty.
    if (name) {
        m_title = oneLine(new TextLabel(
            QString::fromStdString(*name), TextFace::style(TextStyle::sheetTitle), ColourRole::of(&Palette::text)));
        stack->addWidget(m_title);
        if (email) {
            m_address = oneLine(new TextLabel(QString::fromStdString(BidiText::isolateLTR(*email)),
                TextFace::style(TextStyle::caption), ColourRole::of(&Palette::textMuted)));
            stack->addWidget(m_address);
        }
    } else if (email) {
        m_title = oneLine(new TextLabel(
            QString::fromStdString(*email), TextFace::style(TextStyle::sheetTitle), ColourRole::of(&Palette::text)));
        // The address alone reads left to right, as it is written.
        m_title->setLayoutDirection(Qt::LeftToRight);
        stack->addWidget(m_title);
    }
    // The names take the spare width, which keeps the chip at the far end of the row even when
    // there is no name to show.
    line->addWidget(names, 1);
    m_chip = new SyncChipView(m_model.syncChip(), m_model.animateSpinners(), m_model.lang());
    line->addWidget(m_chip);
    return row;
}

QWidget* AccountPage::certificateCard()
{
    const std::optional<LinkedInVariant> variant = m_model.certificateVariant();
    // Null tells `signedIn` to leave the card out, together with its top margin.
    if (!variant)
        return nullptr;
    const Lang lang = m_model.lang();
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 12, 0, 0);
    auto* card = new SettingsCard;
    m_certificate = new AppButton(localText(K::addToLinkedIn, lang),
        AppButtonStyle {.kind = AppButtonStyle::Kind::linkedIn, .height = 28, .hPadding = 12});
    // The variant is copied into the lambda, as the local one is gone by the time of a click. The
    // button thus opens the variant its row was built for.
    connect(m_certificate, &AppButton::clicked, this, [this, variant = *variant] { m_model.openCertificate(variant); });
    // The card has this single row, so it takes the last position.
    card->addRow(new SettingsRow(qtText(title(SettingsSubpanel {LinkedInSubpanel {*variant}}, lang)),
        localText(K::linkedInRowSub, lang), SettingsRow::Position::last, m_certificate));
    column->addWidget(card);
    return holder;
}

QWidget* AccountPage::signedIn()
{
    const Lang lang = m_model.lang();
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(identity());
    if (QWidget* card = certificateCard())
        column->addWidget(card);
    // The 24 pixels are the least gap above the rule; the stretch after them adds whatever height
    // is left and so holds the buttons at the bottom.
    column->addSpacing(24);
    column->addStretch(1);
    column->addWidget(new AccountRule);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 14, 0, 0);
    buttons->setSpacing(12);
    m_signOut
        = new AppButton(localText(K::signOutButton, lang), AppButtonStyle {.kind = AppButtonStyle::Kind::secondary});
    connect(m_signOut, &AppButton::clicked, this, [this] { m_model.signOut(); });
    m_delete = new AppButton(
        localText(K::deleteAccountLink, lang), AppButtonStyle {.kind = AppButtonStyle::Kind::destructive});
    connect(m_delete, &AppButton::clicked, this, [this] { m_model.openDeleteAccount(); });
    buttons->addWidget(m_signOut);
    // The stretch sends the two buttons to opposite ends: sign-out to the leading side, delete to
    // the trailing one. Qt mirrors the row by itself when the direction is right to left.
    buttons->addStretch(1);
    buttons->addWidget(m_delete);
    column->addLayout(buttons);
    return content;
}

QWidget* AccountPage::signedOut()
{
    const Lang lang = m_model.lang();
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 20, 0, 0);
    column->setSpacing(14);
    auto* line = new TextLabel(localText(K::accountSignedOut, lang), TextFace::style(TextStyle::body),
        ColourRole::of(&Palette::textSecondary));
    line->setWrap(TextBlock::Wrap::words);
    column->addWidget(line);
    m_signIn = new AppButton(localText(K::signInMenu, lang), AppButtonStyle {.kind = AppButtonStyle::Kind::primary});
    connect(m_signIn, &AppButton::clicked, this, [this] { m_model.signIn(); });
    // The alignment keeps the button at its own width on the side where reading starts, instead of
    // letting the column widen it.
    column->addWidget(m_signIn, 0, Qt::AlignLeading);
    column->addSpacing(24 - 14);
    // Spare height collects below the button, so text and button stay at the top.
    column->addStretch(1);
    return content;
}

} // namespace zorvi::app
