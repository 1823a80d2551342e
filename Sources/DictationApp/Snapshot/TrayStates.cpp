#include "Snapshot/TrayStates.h"

#include "Glyphs/BrandImages.h"
#include "Glyphs/BrandMark.h"
#include "Kit/Theme/Palette.h"
#include "Kit/Theme/QtPalette.h"
#include "Kit/Theme/ThemeContext.h"
#include "Routing/StatusLine.h"
#include "ShortcutDisplay/ShortcutList.h"
#include "ShortcutDisplay/TalkKey.h"
#include "Shortcuts/ShortcutSet.h"
#include "Tray/MenuBar.h"

#include <QCoreApplication>
#include <QMenu>
#include <QPainter>
#include <QWidget>

namespace zorvi::app {

namespace {

// The panel strip with the tray images, and below it the opened menu in the
// tree's appearance and language.
class TrayPreview final : public QWidget {
public:
    TrayPreview(Lang lang, bool withMenu, const TalkKey& talk, bool tapActive = true,
        TypingGrant typing = TypingGrant::settings)
        : m_withMenu(withMenu)
        , m_bar(MenuBar::Fixed {})
    {
        m_bar.wordsDictated = [] { return std::optional<std::int64_t>(12345); };
        m_bar.setMicrophoneOptions([] { return MicPickerOptions {}; });
        m_bar.setAccount({AppMenuAccount::SignedIn {"sam@example.com"}});
        m_bar.setUpdateStatus(UpdateStatus::ready("1.5"));
        m_bar.setLoginState(true);
        m_bar.setLang(lang);
        const StatusLine status = StatusLine::of({
            .tapActive = tapActive,
            .socketReady = true,
            .holdHint = ShortcutList::holdHint(talk, lang),
            .typing = typing,
            .typingAllowed = typing == TypingGrant::settings,
            .lang = lang,
        });
        m_bar.setStatus(QString::fromStdString(status.text));
        // The status text arrives through the event queue.
        QCoreApplication::processEvents();
        const QSize menu = m_withMenu ? m_bar.menu()->sizeHint() : QSize();
        setFixedSize(std::max(menu.width(), imageCount * (imagePixels + gap) + gap) + 2 * margin,
            stripHeight + (m_withMenu ? menu.height() + margin : 0) + margin);
    }

    QSize sizeHint() const override { return minimumSize(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const ThemeContext context = ThemeContext::of(this);
        const bool dark = context.isDark();
        const BrandImages::PanelLook look = dark ? BrandImages::PanelLook::dark() : BrandImages::PanelLook::light();
        QPainter painter(this);
        painter.fillRect(rect(), Palette::of(context.appearance).window);
        painter.fillRect(QRect(0, 0, width(), stripHeight), look.background);

        struct Shown {
            BrandMark::IconState state;
            float level;
        };
        const Shown shown[imageCount] = {{BrandMark::IconState::idle, 0}, {BrandMark::IconState::recording, 0},
            {BrandMark::IconState::recording, 0.8F}, {BrandMark::IconState::problem, 0}};
        const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
        for (int index = 0; index < imageCount; ++index) {
            const QImage image
                = BrandMark::menuBarImage(shown[index].state, shown[index].level, look.mark, imagePixels);
            const int offset = margin + gap + index * (imagePixels + gap);
            const int x = rightToLeft ? width() - offset - imagePixels : offset;
            painter.drawImage(QPoint(x, (stripHeight - imagePixels) / 2), image);
        }
        if (!m_withMenu)
            return;
        QMenu* menu = m_bar.menu();
        m_bar.setAppearance(context.appearance);
        // As the menu opens: its own size, which a widget's adjustSize would hold to two
        // thirds of the (offscreen) screen's width.
        menu->resize(menu->sizeHint());
        const QPixmap opened = menu->grab();
        const int x = rightToLeft ? width() - margin - menu->width() : margin;
        painter.drawPixmap(QPoint(x, stripHeight), opened);
    }

private:
    static constexpr int imageCount {4};
    static constexpr int imagePixels {36};
    static constexpr int gap {12};
    static constexpr int margin {16};
    static constexpr int stripHeight {56};

    bool m_withMenu;
    MenuBar m_bar;
};

} // namespace

std::vector<SnapshotState> TrayStates::states()
{
    return {
        {"gallery-tray-menu", QSize(),
            [](SettingsStoreObject&, Lang lang) {
                return new TrayPreview(lang, true, TalkKey::of(ShortcutSet::defaults(), std::nullopt));
            }},
        // Where the desktop's shortcut service holds the talk key: the key the user gave it there.
        {"gallery-tray-desktop-key", QSize(),
            [](SettingsStoreObject&, Lang lang) {
                return new TrayPreview(lang, true,
                    TalkKey::of(ShortcutSet::defaults(), DesktopKeys {{{ShortcutAction::pushToTalk, "Meta+F9"}}}));
            }},
        // The longest status lines: the desktop holds the talk key but named none, and the key tap does not run.
        {"gallery-tray-desktop-unbound", QSize(),
            [](SettingsStoreObject&, Lang lang) {
                return new TrayPreview(lang, true, TalkKey::of(ShortcutSet::defaults(), DesktopKeys {}));
            }},
        {"gallery-tray-tap-inactive", QSize(),
            [](SettingsStoreObject&, Lang lang) {
                return new TrayPreview(lang, true, TalkKey::of(ShortcutSet::defaults(), std::nullopt), false);
            }},
        // GNOME has not allowed typing: the line says what the settings' notice bar says.
        {"gallery-tray-gnome-typing", QSize(),
            [](SettingsStoreObject&, Lang lang) {
                return new TrayPreview(lang, true, TalkKey::of(ShortcutSet::defaults(), std::nullopt), true,
                    TypingGrant::gnomeWindowAgain);
            }},
        // GNOME ended the typing it allowed, and no dictation has asked again yet: no window to answer.
        {"gallery-tray-gnome-typing-ended", QSize(),
            [](SettingsStoreObject&, Lang lang) {
                return new TrayPreview(
                    lang, true, TalkKey::of(ShortcutSet::defaults(), std::nullopt), true, TypingGrant::gnomeEnded);
            }},
    };
}

} // namespace zorvi::app
