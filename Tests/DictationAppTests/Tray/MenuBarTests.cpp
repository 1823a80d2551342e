#include "Tray/MenuBar.h"

#include "AppTestSupport/PanelContrast.h"
#include "Audio/MicPickerRow.h"
#include "Kit/Theme/Palette.h"
#include "Text/BidiText.h"

#include <QAction>
#include <QApplication>
#include <QFont>
#include <QImage>
#include <QMenu>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QUrl>
#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <cstdlib>

namespace zorvi::app {
namespace {

using ::testing::ElementsAre;

// A menu bar with every fixed callback counting and a clock the test moves.
class MenuBarTest : public testing::Test {
protected:
    MenuBar::Fixed fixed()
    {
        return MenuBar::Fixed {
            .onPasteAgain = [this] { chosen.push_back("paste"); },
            .onCopyLast = [this] { chosen.push_back("copy"); },
            .onOpenZorvi = [this] { chosen.push_back("open"); },
            .onSettings = [this] { chosen.push_back("settings"); },
            .onPermissions = [this] { chosen.push_back("permissions"); },
            .onToggleLogin = [this] { chosen.push_back("login"); },
        };
    }

    // The visible rows as names ("-" for a separator).
    std::vector<std::string> rows() const
    {
        std::vector<std::string> names;
        for (QAction* action : bar.menu()->actions()) {
            if (!action->isVisible())
                continue;
            names.push_back(action->isSeparator() ? "-" : action->objectName().toStdString());
        }
        return names;
    }

    QAction* item(const char* name) const
    {
        for (QAction* action : bar.menu()->actions())
            if (action->objectName() == QLatin1String(name))
                return action;
        return nullptr;
    }

    // The menu as it opens at `width` (its own width when 0), on light paper.
    QImage grabbed(int width = 0) const
    {
        QMenu* menu = bar.menu();
        const QSize natural = menu->sizeHint();
        menu->resize(width > 0 ? width : natural.width(), natural.height());
        return menu->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    // How many pixels of a row's columns [from, to) are ink, not paper.
    static int inkIn(const QImage& image, const QRect& row, int from, int to)
    {
        const int paper = qGray(Palette::of(Appearance::light).window.rgb());
        int count = 0;
        for (int x = std::max(from, 0); x < std::min(to, image.width()); ++x)
            for (int y = row.top(); y <= row.bottom(); ++y)
                count += std::abs(qGray(image.pixel(x, y)) - paper) > 60 ? 1 : 0;
        return count;
    }

    static MicPickerOptions oneMicrophone()
    {
        MicPickerOptions options;
        options.physical.push_back(MicPickerRow {.name = "Desk mic"});
        return options;
    }

    double uptime {0};
    std::vector<std::string> chosen;
    MenuBar bar {fixed(), [this] { return uptime; }};
};

// No tray here names its colours: the icon at rest must show on a dark panel
// (beside a white clock) as on a light one.
TEST_F(MenuBarTest, withoutTheTraysColoursTheIconShowsOnDarkAndLightPanels)
{
    for (const int pixels : {16, 22, 24}) {
        const QImage icon = bar.trayIcon()->icon().pixmap(QSize(pixels, pixels)).toImage();
        ASSERT_EQ(icon.size(), QSize(pixels, pixels));
        for (const QColor& panel : {QColor(0x24, 0x24, 0x24), QColor(0xf6, 0xf5, 0xf4)})
            EXPECT_GE(zorvi::test::shareStandingOut(icon, panel), 0.2)
                << pixels << " on " << panel.name().toStdString();
    }
    // A tray that names its foreground gets the mark in it.
    bar.setInk(Qt::white);
    const QImage named = bar.trayIcon()->icon().pixmap(QSize(22, 22)).toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_GE(zorvi::test::shareStandingOut(named, QColor(0x24, 0x24, 0x24)), 0.95);
}

TEST_F(MenuBarTest, arabicSignedInWithUpdateWordsAndMicrophoneShowsEveryRowRightToLeft)
{
    bar.wordsDictated = [] { return std::optional<std::int64_t>(12345); };
    bar.setMicrophoneOptions(oneMicrophone);
    bar.setAccount({AppMenuAccount::SignedIn {"sam@example.com"}});
    bar.setUpdateStatus(UpdateStatus::ready("2.0"));
    bar.setLang(Lang::ar);

    EXPECT_THAT(rows(),
        ElementsAre("update", "-", "status", "wordsDictated", "-", "openZorvi", "pasteLast", "copyLast", "microphone",
            "-", "shortcuts", "helpCenter", "shareFeedback", "talkToSupport", "-", "signedInAs", "signOut", "-",
            "startAtLogin", "-", "quit"));
    EXPECT_EQ(bar.menu()->layoutDirection(), Qt::RightToLeft);
    // Each row is a right-to-left isolate of its own (see the painted test below).
    const auto rightToLeft = [](const std::string& text) { return "\u2067" + text + "\u2069"; };
    EXPECT_EQ(
        item("wordsDictated")->text().toStdString(), rightToLeft("كلمات أمليتها: " + BidiText::isolateLTR("12,345")));
    EXPECT_FALSE(item("wordsDictated")->isEnabled());
    EXPECT_EQ(item("signedInAs")->text().toStdString(),
        rightToLeft("مسجّل الدخول باسم " + BidiText::isolateLTR("sam@example.com")));
    EXPECT_EQ(item("update")->text().toStdString(), rightToLeft("التحديث جاهز — أعد التشغيل للإنهاء"));
    EXPECT_TRUE(item("update")->font().bold());
    EXPECT_EQ(item("openZorvi")->text().toStdString(), rightToLeft("افتح زورفي"));
    ASSERT_NE(item("microphone")->menu(), nullptr);
    EXPECT_EQ(item("microphone")->menu()->actions().size(), 2) << "automatic choice and the one microphone";

    bar.setLang(Lang::en);
    EXPECT_EQ(bar.menu()->layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(item("wordsDictated")->text(), QStringLiteral("Words dictated: 12,345"));
    EXPECT_EQ(item("signedInAs")->text(), QStringLiteral("Signed in as sam@example.com"));
}

// Qt paints a menu's rows left to right even in a right-to-left menu: an
// Arabic row with an address then showed the address on the right, read
// first. A row of narrow bars for the address shows on which side it lands.
TEST_F(MenuBarTest, anArabicRowShowsItsAddressOnTheLeft)
{
    bar.setAccount({AppMenuAccount::SignedIn {"IIIIIIIIIIII"}});
    bar.setLang(Lang::ar);
    QMenu* menu = bar.menu();
    QFont large = menu->font();
    large.setPixelSize(40);
    menu->setFont(large);
    menu->resize(menu->sizeHint());
    const QRect row = menu->actionGeometry(item("signedInAs"));
    const QImage image = menu->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(row.isEmpty());
    ASSERT_TRUE(image.rect().contains(row));
    // The row's background is its most common shade.
    std::array<int, 256> shades {};
    for (int x = row.left(); x <= row.right(); ++x)
        for (int y = row.top(); y <= row.bottom(); ++y)
            ++shades[qGray(image.pixel(x, y))];
    const int background = static_cast<int>(std::max_element(shades.begin(), shades.end()) - shades.begin());
    // The widths of the ink runs across the row, left to right.
    std::vector<int> runs;
    int start = -1;
    for (int x = row.left(); x <= row.right() + 1; ++x) {
        bool ink = false;
        for (int y = row.top() + row.height() / 4; x <= row.right() && y < row.bottom() - row.height() / 4; ++y)
            ink = ink || std::abs(qGray(image.pixel(x, y)) - background) > 60;
        if (ink && start < 0)
            start = x;
        if (!ink && start >= 0) {
            runs.push_back(x - start);
            start = -1;
        }
    }
    ASSERT_GE(runs.size(), 14U);
    // The twelve bars come first, each narrower than any Arabic word.
    const int widest = *std::max_element(runs.begin(), runs.begin() + 12);
    EXPECT_LT(widest, *std::max_element(runs.begin() + 12, runs.end()) / 2)
        << "the address is not on the row's left side: " << ::testing::PrintToString(runs);
}

// The menu drawn here has the application's look, and in Arabic the quit
// row reads from the right: its name at the right edge, its keys inside the
// menu at the left.
TEST_F(MenuBarTest, theMenuHasTheApplicationsLookAndAnArabicRowReadsFromTheRight)
{
    bar.setLang(Lang::ar);
    bar.setAppearance(Appearance::dark);
    QMenu* menu = bar.menu();
    EXPECT_EQ(menu->layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(menu->font().family(), QStringLiteral("Readex Pro"));
    menu->resize(menu->sizeHint());
    const QImage image = menu->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(QColor(image.pixel(image.width() / 2, 2)), Palette::of(Appearance::dark).window)
        << "the menu's background";
    const QRect row = menu->actionGeometry(item("quit"));
    ASSERT_FALSE(row.isEmpty());
    const QRgb background = image.pixel(row.center().x(), row.top() + 1);
    const auto inkIn = [&](int from, int to) {
        int ink = 0;
        for (int x = std::max(from, 0); x < std::min(to, image.width()); ++x)
            for (int y = row.top(); y <= row.bottom(); ++y)
                ink += std::abs(qGray(image.pixel(x, y)) - qGray(background)) > 60 ? 1 : 0;
        return ink;
    };
    const int third = row.width() / 3;
    EXPECT_GT(inkIn(row.right() - third, row.right() + 1), 0) << "the name is not at the right";
    EXPECT_GT(inkIn(row.left(), row.left() + third), 0) << "the keys are not inside the menu at the left";
}

// A status line longer than the menu can be (a menu is held to the screen's
// width) is elided inside the menu in both directions: no glyph is cut at the
// menu's edge, and the row keeps its padding clear at both ends.
TEST_F(MenuBarTest, aStatusLineWiderThanTheMenuIsElidedInsideIt)
{
    const std::pair<Lang, QString> lines[] {
        {Lang::en, QStringLiteral("Ready — Hold your desktop's talk key and talk, then let go to see your words")},
        {Lang::ar, QString::fromUtf8("جاهز — اضغط مع الاستمرار على مفتاح التحدّث في سطح المكتب وتحدّث ثم اترك الزر")},
    };
    for (const auto& [lang, line] : lines) {
        bar.setLang(lang);
        bar.setStatus(line);
        QApplication::processEvents();
        const QImage image = grabbed(bar.menu()->sizeHint().width() * 2 / 3);
        const QRect row = bar.menu()->actionGeometry(item("status"));
        ASSERT_FALSE(row.isEmpty());
        // The frame and margin (6) and the row's own padding (10) at each end.
        const int clear = 16;
        EXPECT_GT(inkIn(image, row, clear, image.width() - clear), 0) << "the line is drawn";
        EXPECT_EQ(inkIn(image, row, 0, clear), 0) << "ink at the left edge: the line is cut, not elided";
        EXPECT_EQ(inkIn(image, row, image.width() - clear, image.width()), 0)
            << "ink at the right edge: the line is cut";
    }
}

// The update row's arrow stands apart from its name, at the leading side in
// both directions, as the check mark of a checked row does.
TEST_F(MenuBarTest, theUpdateArrowStandsApartFromItsName)
{
    bar.setUpdateStatus(UpdateStatus::ready("2.0"));
    for (const Lang lang : {Lang::en, Lang::ar}) {
        bar.setLang(lang);
        QApplication::processEvents();
        const QImage image = grabbed();
        const QRect row = bar.menu()->actionGeometry(item("update"));
        ASSERT_FALSE(row.isEmpty());
        // Columns from the leading edge: the arrow's ink, the blank gap, then the name's ink.
        const bool rightToLeft = lang == Lang::ar;
        const auto inkAt = [&](int step) {
            const int x = rightToLeft ? row.right() - step : row.left() + step;
            return inkIn(image, row, x, x + 1) > 0;
        };
        int step = 0;
        while (step < row.width() && !inkAt(step))
            ++step;
        while (step < row.width() && inkAt(step))
            ++step;
        const int arrowEnd = step;
        while (step < row.width() && !inkAt(step))
            ++step;
        ASSERT_LT(step, row.width()) << "no name after the arrow";
        EXPECT_GE(step - arrowEnd, 4) << (rightToLeft ? "ar" : "en") << ": the arrow touches the name";
    }
}

TEST_F(MenuBarTest, builtInServerHasNoAccountRowsAndChoicesReachTheirCallbacks)
{
    bar.canPasteLast = [] { return false; };
    bar.menuAboutToShow();
    EXPECT_THAT(rows(),
        ElementsAre("status", "-", "openZorvi", "pasteLast", "copyLast", "-", "shortcuts", "helpCenter",
            "shareFeedback", "talkToSupport", "-", "startAtLogin", "-", "quit"));
    EXPECT_FALSE(item("pasteLast")->isEnabled());
    EXPECT_FALSE(item("copyLast")->isEnabled()) << "no last transcript to copy either";
    EXPECT_FALSE(item("status")->isEnabled());
    EXPECT_EQ(item("status")->text(), QString::fromUtf8("\u2026"));

    bar.canPasteLast = [] { return true; };
    bar.menuAboutToShow();
    EXPECT_TRUE(item("pasteLast")->isEnabled());
    EXPECT_TRUE(item("copyLast")->isEnabled());
    item("openZorvi")->trigger();
    item("copyLast")->trigger();
    item("startAtLogin")->trigger();
    // Callbacks installed after the rows were made still count; absent ones do nothing.
    item("shortcuts")->trigger();
    bar.onShortcuts = [this] { chosen.push_back("shortcuts"); };
    item("shortcuts")->trigger();
    EXPECT_THAT(chosen, ElementsAre("open", "copy", "login", "shortcuts"));

    bar.setAccount({AppMenuAccount::SignedOut {}});
    ASSERT_NE(item("signIn"), nullptr);
    EXPECT_EQ(item("signOut"), nullptr);
}

TEST_F(MenuBarTest, equalValuesDoNotRebuildAndReusedRowsKeepTheirState)
{
    const int start = bar.rebuilds();
    bar.setUpdateStatus(UpdateStatus::ready("2.0"));
    bar.setUpdateStatus(UpdateStatus::ready("2.0"));
    EXPECT_EQ(bar.rebuilds(), start + 1) << "the same ready status twice rebuilds once";
    bar.setAccount({AppMenuAccount::NotNeeded {}});
    bar.setServer(ApiEnvironment::production);
    EXPECT_EQ(bar.rebuilds(), start + 1);
    bar.setServer(ApiEnvironment::staging);
    EXPECT_EQ(bar.rebuilds(), start + 2);

    bar.setStatus(QStringLiteral("Ready: hold Fn to talk"));
    bar.setLoginState(true);
    QApplication::processEvents();
    EXPECT_EQ(bar.rebuilds(), start + 2) << "status and check mark change no rows";
    bar.menuAboutToShow();
    EXPECT_EQ(item("status")->text(), QStringLiteral("Ready: hold Fn to talk"));
    EXPECT_TRUE(item("startAtLogin")->isChecked());
}

// A panel that draws the menu over D-Bus may show it without asking first:
// the words row follows the count as it changes, not only when the menu opens.
TEST_F(MenuBarTest, theWordsRowFollowsTheCountWithoutTheMenuOpening)
{
    std::optional<std::int64_t> words;
    bar.wordsDictated = [&words] { return words; };
    bar.wordsMayHaveChanged();
    EXPECT_EQ(item("wordsDictated"), nullptr) << "no count, no row";

    words = 32;
    bar.wordsMayHaveChanged();
    ASSERT_NE(item("wordsDictated"), nullptr);
    EXPECT_EQ(item("wordsDictated")->text(), QStringLiteral("Words dictated: 32"));
    words = 108;
    bar.wordsMayHaveChanged();
    EXPECT_EQ(item("wordsDictated")->text(), QStringLiteral("Words dictated: 108"));

    const int rebuilt = bar.rebuilds();
    bar.wordsMayHaveChanged();
    EXPECT_EQ(bar.rebuilds(), rebuilt) << "the same count rebuilds nothing";
}

TEST_F(MenuBarTest, levelImageIsDrawnAtMostFifteenTimesASecondAndOnlyWhileRecording)
{
    const int start = bar.imageDraws();
    uptime = 5;
    bar.setLevel(0.5F);
    EXPECT_EQ(bar.imageDraws(), start) << "idle ignores levels";

    bar.setIcon(BrandMark::IconState::recording);
    QApplication::processEvents();
    EXPECT_EQ(bar.iconState(), BrandMark::IconState::recording);
    const int recording = bar.imageDraws();
    EXPECT_EQ(recording, start + 1);
    bar.setLevel(0.4F);
    EXPECT_EQ(bar.imageDraws(), recording + 1);
    EXPECT_FLOAT_EQ(bar.drawnLevel(), 0.4F);
    uptime += 0.05;
    bar.setLevel(0.9F);
    EXPECT_EQ(bar.imageDraws(), recording + 1) << "sooner than 1/15 s after the last";
    uptime += 0.02;
    bar.setLevel(0.7F);
    EXPECT_EQ(bar.imageDraws(), recording + 2);
    EXPECT_FLOAT_EQ(bar.drawnLevel(), 0.7F);

    bar.setIcon(BrandMark::IconState::problem);
    QApplication::processEvents();
    uptime += 1;
    bar.setLevel(0.3F);
    EXPECT_EQ(bar.imageDraws(), recording + 3) << "only the state change drew";
    EXPECT_FLOAT_EQ(bar.drawnLevel(), 0);
}

TEST_F(MenuBarTest, developerItemsAreHiddenUnlessThePreferenceShowsThem)
{
    bool developer = false;
    bar.showDeveloperItems = [&developer] { return developer; };
    bar.menuAboutToShow();
    for (const auto& hidden : bar.developerItems())
        EXPECT_FALSE(hidden->isVisible());
    EXPECT_EQ(rows().back(), "quit");
    EXPECT_EQ(item("checkForUpdates"), nullptr) << "no local update feed";

    bar.setOnReplaySetup([this] { chosen.push_back("replay"); });
    bar.setOnCheckForUpdates([this] { chosen.push_back("check"); });
    bar.onChooseServer = [this](ApiEnvironment env) { chosen.push_back(std::string(toRaw(env))); };
    developer = true;
    bar.menuAboutToShow();
    EXPECT_THAT(rows(),
        ElementsAre("status", "-", "openZorvi", "pasteLast", "copyLast", "-", "shortcuts", "helpCenter",
            "shareFeedback", "talkToSupport", "-", "startAtLogin", "-", "checkForUpdates", "-", "server-production",
            "server-staging", "server-local", "replaySetup", "settings", "permissions", "-", "quit"));
    EXPECT_TRUE(item("server-production")->isChecked());
    EXPECT_FALSE(item("server-staging")->isChecked());
    EXPECT_EQ(item("server-local")->text(), QStringLiteral("Server: Local"));

    item("server-staging")->trigger();
    item("replaySetup")->trigger();
    item("settings")->trigger();
    item("checkForUpdates")->trigger();
    EXPECT_THAT(chosen, ElementsAre("staging", "replay", "settings", "check"));

    developer = false;
    bar.menuAboutToShow();
    const auto hiddenAgain = rows();
    EXPECT_EQ(hiddenAgain.back(), "quit");
    EXPECT_EQ(std::count(hiddenAgain.begin(), hiddenAgain.end(), "server-local"), 0) << "hidden again";
}

TEST_F(MenuBarTest, helpCenterOpensThePageInTheMenusLanguage)
{
    std::vector<QUrl> opened;
    bar.openUrl = [&opened](const QUrl& url) { opened.push_back(url); };
    item("helpCenter")->trigger();
    bar.setLang(Lang::ar);
    item("helpCenter")->trigger();
    EXPECT_THAT(opened,
        ElementsAre(
            QUrl(QStringLiteral("https://zorvi.app/en/help/")), QUrl(QStringLiteral("https://zorvi.app/help/"))));
}

} // namespace
} // namespace zorvi::app
