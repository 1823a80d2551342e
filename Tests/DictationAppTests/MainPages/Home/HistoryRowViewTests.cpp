/*
 * Checks the history rows of the home page: their menu, hover buttons, inline link, playback and
 * deletion, and how the list makes row widgets and places them. Most tests add entries, show the
 * page and find a row by its id, then act on it and read the clipboard, the toasts, the model or
 * the store. Actions can change or rebuild rows, so events are processed and rows looked up again
 * before the result is read. The menu and tile letter tests call static functions without a page.
 */
#include "MainPages/Home/HomeTestSupport.h"

#include "Kit/Controls/AppButton.h"
#include "Kit/Theme/Palette.h"
#include "MainPages/Home/AppTile.h"
#include "MainPages/Home/HistoryConfirmSheet.h"
#include "MainPages/Home/HistoryListView.h"
#include "MainPages/Home/HistoryRowView.h"
#include "MainPages/Home/RowIconButton.h"

#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>

namespace zorvi::test {
namespace {

using app::HistoryRowView;
using Entry = HistoryRowView::MenuEntry;
using app::ColourRole;
using app::RowIconButton;

// The row widgets a list holds when it shows.
class RowsAtShow final : public QObject {
public:
    // An event filter runs before the watched object handles the event, so the count is of the
    // rows that exist when the list is about to show. The base class's answer lets the event go on
    // to the list.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            count = static_cast<int>(watched->findChildren<HistoryRowView*>().size());
        return QObject::eventFilter(watched, event);
    }
    // Stays at -1 if no show event was seen, which fails the test's lower bound instead of passing
    // as an empty list.
    int count {-1};
};

class HistoryRowViewTest : public HomeFixture {
protected:
    // Looks a row up through reveal rather than rowView, since a row away from the screen may have
    // no widget. A missing row is reported but doesn't stop the test, so the null still reaches
    // the caller.
    HistoryRowView* row(const std::string& id)
    {
        HistoryRowView* view = page->listView() ? page->listView()->reveal(id) : nullptr;
        EXPECT_NE(view, nullptr) << "no row " << id;
        return view;
    }

    // Matches the symbol a button has now. A playing row's button has turned to "pause.fill", so
    // looking there for "play.fill" gives null.
    RowIconButton* hoverButton(HistoryRowView* view, const std::string& symbol)
    {
        for (RowIconButton* button : view->hoverButtons())
            if (button->symbol() == symbol)
                return button;
        return nullptr;
    }

    // Chooses the menu entry with this text, as a user would.
    bool choose(HistoryRowView* view, const QString& text)
    {
        // The menu is built for this one choice and deleted on return, after the action has run
        // and its events are processed. The result is false when no entry has the text, which
        // tests also use to show that an action isn't offered.
        std::unique_ptr<QMenu> menu(view->makeMenu());
        for (QAction* action : menu->actions()) {
            if (action->text() == text) {
                action->trigger();
                QApplication::processEvents();
                return true;
            }
        }
        return false;
    }

    // Adds an entry together with a recording named after its id. Only a done entry gets text; the
    // others have nothing but their recording. The duration is just the number stored with the
    // entry and isn't worked out from the bytes, so a test can pick either side of the five
    // seconds a retry needs.
    HistoryEntry withRecording(std::string id, HistoryStatus status, std::int64_t durationMs)
    {
        HistoryEntry made = entry(id, status == HistoryStatus::done ? "spoken words" : "");
        made.status = status;
        made.durationMs = durationMs;
        made.audioFile = id + ".m4a";
        add(made, Bytes(3200, 1));
        return made;
    }
};

TEST(HistoryRowMenu, ListsItsEntriesWithBothSeparatorsWhateverIsMissing)
{
    HistoryRow onlyDelete;
    onlyDelete.actions = {RowAction::deleteEntry};
    // An empty entry, without title or action, is a separator. Both are kept when the groups
    // around them are empty, so a row that can only be deleted still gives three entries.
    EXPECT_EQ(HistoryRowView::menuEntries(onlyDelete, false),
        (std::vector<Entry> {
            {}, {}, {.title = K::deleteTranscript, .action = RowAction::deleteEntry, .destructive = true}}));

    HistoryRow full;
    // The actions are listed in another order than the menu's, so the expected titles show that
    // menuEntries sets the order itself.
    full.actions = {RowAction::copy, RowAction::play, RowAction::flag, RowAction::undoAIEdit, RowAction::retry,
        RowAction::deleteEntry, RowAction::extractAudio};
    const std::vector<Entry> playing = HistoryRowView::menuEntries(full, true);
    std::vector<std::optional<K>> titles;
    for (const Entry& item : playing)
        titles.push_back(item.title);
    EXPECT_EQ(titles,
        (std::vector<std::optional<K>> {K::undoAIEdit, K::retryTranscript, std::nullopt, K::copyAction, K::pauseAction,
            K::flagAction, K::extractAudio, std::nullopt, K::deleteTranscript}));
    // Index 4 is the play entry, after undo, retry, a separator and copy. Its title depends on the
    // second argument: pause while the row plays, play otherwise.
    EXPECT_EQ(HistoryRowView::menuEntries(full, false)[4].title, K::playAction);
}

TEST_F(HistoryRowViewTest, AClickOrReturnCopiesADoneRowOnly)
{
    add(entry("a", "Budget review at ten", 2));
    HistoryEntry cancelled = entry("c", "", 5);
    cancelled.status = HistoryStatus::cancelled;
    // The cancelled entry has spoken words in raw, so there is text that could be copied by
    // mistake; the clipboard count of 2 must not change.
    cancelled.raw = "cut off";
    add(cancelled);
    auto host = showPage();
    HistoryRowView* done = row("a");
    click(done, QPoint(120, done->height() / 2));
    ASSERT_EQ(clipboard->written.size(), 1U);
    EXPECT_EQ(clipboard->written.back(), "Budget review at ten");
    EXPECT_EQ(toasts.back(), "Transcript copied");

    done->setFocus();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(done, &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_EQ(clipboard->written.size(), 2U);

    HistoryRowView* other = row("c");
    click(other, QPoint(120, other->height() / 2));
    other->setFocus();
    QKeyEvent ignored(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // A key event starts out accepted. It is ignored before it is sent, so that it ends accepted
    // only if something takes the key.
    ignored.ignore();
    QApplication::sendEvent(other, &ignored);
    EXPECT_EQ(clipboard->written.size(), 2U) << "a cancelled row copies nothing";
    EXPECT_FALSE(ignored.isAccepted()) << "Return is left to other views";
}

// A dictation in the other language's direction sits beside the row's time
// and icon, on the interface's side, not across the row from them.
TEST_F(HistoryRowViewTest, AParagraphSitsBesideTheIconWhateverItsDirection)
{
    struct Case {
        Lang lang;
        const char* text;
    };
    for (const Case& test : {Case {Lang::ar, "Budget review"}, Case {Lang::en, "مراجعة الميزانية"},
             Case {Lang::ar, "مراجعة الميزانية"}, Case {Lang::en, "Budget review"}}) {
        SCOPED_TRACE(test.text);
        // The same store serves all four cases, so the id joins language and text to keep the rows
        // apart.
        const std::string id = "row-" + std::to_string(static_cast<int>(test.lang)) + test.text;
        core().setLanguage(test.lang);
        add(entry(id, test.text, 2));
        auto host = showPage(test.lang);
        HistoryRowView* view = row(id);
        ASSERT_NE(view, nullptr);
        const QImage image = host->imageOf(*view);
        const QRect tile = view->tile()->geometry();
        // The first column of ink met going away from the icon, over the icon's height.
        const int step = test.lang == Lang::ar ? -1 : 1;
        int x = test.lang == Lang::ar ? tile.left() - 1 : tile.right() + 1;
        // Pixels with an alpha of 100 or less are passed over, so a faint tint or the soft edge of
        // a letter isn't taken for text.
        const auto inkAt = [&](int column) {
            for (int y = tile.top(); y <= tile.bottom(); ++y)
                if (image.pixelColor(column, y).alpha() > 100)
                    return true;
            return false;
        };
        // The search also stops at the image's edge. Text set on the far side of the row, or none
        // at all, therefore ends well over 24 pixels from the tile and fails the check below.
        while (x > 0 && x < image.width() - 1 && !inkAt(x))
            x += step;
        EXPECT_LE(std::abs(x - (test.lang == Lang::ar ? tile.left() : tile.right())), 24);
        // The page goes before the language is set back, and the next case starts from English
        // again.
        host.reset();
        core().setLanguage(Lang::en);
    }
}

TEST_F(HistoryRowViewTest, HoverFocusAndPlaybackShowTheButtons)
{
    add(entry("a", "first", 2));
    add(entry("b", "second", 3));
    auto host = showPage();
    HistoryRowView* a = row("a");
    HistoryRowView* b = row("b");
    EXPECT_FALSE(a->showsActions());
    QEnterEvent enterA(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(a, &enterA);
    EXPECT_TRUE(a->highlighted());
    // B's enter reported before A's leave: B stays hovered.
    QEnterEvent enterB(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(b, &enterB);
    // A's late leave must clear the hover only if it is still A's; clearing it whatever the row
    // would take the buttons from B.
    QEvent leaveA(QEvent::Leave);
    QApplication::sendEvent(a, &leaveA);
    EXPECT_EQ(home().hovered(), std::optional<std::string>("b"));
    QApplication::processEvents();
    EXPECT_TRUE(b->hoverButtons().at(0)->isVisible());
    EXPECT_FALSE(a->showsActions());
}

TEST_F(HistoryRowViewTest, PlayTogglesTheRecordingAndOnlyThatRowReadsPause)
{
    withRecording("a", HistoryStatus::done, 6000);
    withRecording("b", HistoryStatus::done, 6000);
    auto host = showPage();
    HistoryRowView* a = row("a");
    RowIconButton* play = hoverButton(a, "play.fill");
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->symbolColour(), ColourRole::of(&app::Palette::accent));
    EXPECT_TRUE(play->filled());
    // The button is kept and changes in place: the same pointer reads "pause.fill" after this
    // click, and clicking it again stops the playback.
    play->click();
    QApplication::processEvents();
    EXPECT_EQ(players->loads, 1);
    EXPECT_EQ(home().playback().playing, std::optional<std::string>("a"));
    EXPECT_EQ(play->symbol(), "pause.fill");
    EXPECT_EQ(play->toolTip(), QStringLiteral("Pause"));
    EXPECT_TRUE(a->showsActions()) << "a playing row keeps its buttons";
    EXPECT_FALSE(a->highlighted()) << "but is not highlighted";
    // Looked up by its play symbol, so this also shows that b's button did not change along with
    // a's.
    EXPECT_EQ(hoverButton(row("b"), "play.fill")->toolTip(), QStringLiteral("Play"));
    play->click();
    EXPECT_FALSE(home().playback().playing.has_value());
}

TEST_F(HistoryRowViewTest, RetryAndRecoverGoThroughTheModelWhereTheRowListsThem)
{
    withRecording("d", HistoryStatus::done, 6000);
    withRecording("f", HistoryStatus::failed, 6000);
    withRecording("x", HistoryStatus::cancelled, 6000);
    // At 4000 ms this failed row is under the five seconds a retry needs, so it gets neither the
    // link nor the menu entry; the failed row of 6000 ms does get the link.
    withRecording("s", HistoryStatus::failed, 4000);
    auto host = showPage();
    // A done row's recording is decoded and sent to the dictation again.
    EXPECT_TRUE(choose(row("d"), QStringLiteral("Retry transcript")));
    EXPECT_EQ(resent, 1);

    HistoryRowView* failed = row("f");
    ASSERT_NE(failed->lineLink(), nullptr);
    EXPECT_EQ(failed->lineLink()->accessibleName(), QStringLiteral("Retry"));
    click(failed->lineLink());
    EXPECT_EQ(toasts.back(), "This audio isn't available anymore.") << "the store no longer holds that recording";
    HistoryRowView* cancelled = row("x");
    ASSERT_NE(cancelled->lineLink(), nullptr);
    EXPECT_EQ(cancelled->lineLink()->accessibleName(), QStringLiteral("Recover"));
    EXPECT_FALSE(choose(cancelled, QStringLiteral("Copy"))) << "a cancelled row is never copied";
    EXPECT_EQ(row("s")->lineLink(), nullptr) << "shorter than five seconds: no retry";
    EXPECT_FALSE(choose(row("s"), QStringLiteral("Retry transcript")));
}

TEST_F(HistoryRowViewTest, DeletingAsksInASheetAndTheEntryIsGone)
{
    add(entry("a", "keep me", 2));
    add(entry("b", "delete me\nsecond line", 3));
    auto host = showPage();
    EXPECT_TRUE(choose(row("b"), QStringLiteral("Delete transcript")));
    auto* sheet = qobject_cast<app::HistoryConfirmSheet*>(page->sheetView());
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(backend->list(std::nullopt, 10, std::nullopt).size(), 2U) << "nothing deleted before the answer";

    // Return cancels a deletion.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(sheet, &enter);
    QApplication::processEvents();
    EXPECT_EQ(page->sheetView(), nullptr);
    EXPECT_EQ(backend->list(std::nullopt, 10, std::nullopt).size(), 2U);

    // The first sheet is gone after the cancel, so the deletion is asked for again and the pointer
    // fetched anew.
    EXPECT_TRUE(choose(row("b"), QStringLiteral("Delete transcript")));
    sheet = qobject_cast<app::HistoryConfirmSheet*>(page->sheetView());
    ASSERT_NE(sheet, nullptr);
    click(sheet->confirmButton());
    QApplication::processEvents();
    EXPECT_EQ(page->sheetView(), nullptr);
    const auto left = backend->list(std::nullopt, 10, std::nullopt);
    // Deletion is checked in the store first and in the list's row count below, as either could be
    // left behind by the other.
    ASSERT_EQ(left.size(), 1U);
    EXPECT_EQ(left.front().id, "a");
    EXPECT_EQ(toasts.back(), "Transcript deleted");
    EXPECT_EQ(page->listView()->rowCount(), 1);
}

TEST_F(HistoryRowViewTest, UndoingTheAIEditCopiesTheSpokenWordsAndOffersRedo)
{
    HistoryEntry edited = entry("a", "Budget at 10.", 2);
    // The words as spoken differ from the edited text, which gives the row an edit to undo. Undo
    // copies "umm budget at ten" and shows it; redo copies "Budget at 10." and goes back.
    edited.raw = "umm budget at ten";
    add(edited);
    auto host = showPage();
    EXPECT_EQ(row("a")->lineLink(), nullptr);
    EXPECT_TRUE(choose(row("a"), QStringLiteral("Undo AI edit")));
    EXPECT_EQ(clipboard->written.back(), "umm budget at ten");
    QApplication::processEvents();
    // The row is looked up again after the events, since the view from before the undo may have
    // been replaced.
    HistoryRowView* undone = row("a");
    ASSERT_TRUE(undone->row().showsOriginal);
    ASSERT_NE(undone->lineLink(), nullptr);
    EXPECT_EQ(undone->lineLink()->accessibleName(), QStringLiteral("Redo AI edit"));
    EXPECT_FALSE(choose(undone, QStringLiteral("Undo AI edit")));
    click(undone->lineLink());
    EXPECT_EQ(clipboard->written.back(), "Budget at 10.");
    QApplication::processEvents();
    EXPECT_FALSE(row("a")->row().showsOriginal);
}

TEST_F(HistoryRowViewTest, OnlyTheRowsNearTheScreenExistAsWidgets)
{
    for (int index = 0; index < 400; ++index)
        add(entry("r" + std::to_string(index), "Dictation number " + std::to_string(index), index + 1));
    // First the list comes once the page shows; then the page is made again
    // over the model that holds it, as when the user comes back to the page,
    // and the list comes with the page, before the page is in its window.
    for (const bool comingBack : {false, true}) {
        SCOPED_TRACE(comingBack ? "coming back" : "first opening");
        page = new app::HomePage(pageModel());
        RowsAtShow rowsAtShow;
        // On the first pass the model holds no list yet and the page starts without one. On the
        // second the new page has its list at once, so the filter can be set before the list is
        // ever shown.
        ASSERT_EQ(page->listView() != nullptr, comingBack);
        if (comingBack)
            page->listView()->installEventFilter(&rowsAtShow);
        auto* area = new QScrollArea;
        area->setWidgetResizable(true);
        area->setWidget(page);
        KitHost host(area, app::ThemeContext {}, {900, 700});
        QApplication::processEvents();
        app::HistoryListView* list = page->listView();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->rowCount(), 400);
        if (comingBack) {
            // The lower bound matters as much as the upper: a list that showed with no rows, or
            // whose show was never seen, fails here.
            EXPECT_GT(rowsAtShow.count, 3);
            EXPECT_LT(rowsAtShow.count, 60) << "rows made for the whole list before it showed";
        }
        const auto made = list->rowViews();
        EXPECT_GT(made.size(), 3U);
        EXPECT_LT(made.size(), 60U) << "a widget per row on screen, not per dictation";
        EXPECT_EQ(made.front()->row().id, "r0");

        HistoryRowView* last = list->reveal("r399");
        ASSERT_NE(last, nullptr);
        QApplication::processEvents();
        EXPECT_EQ(list->rowView("r0"), nullptr) << "the top rows went once scrolled away";
        EXPECT_LT(list->rowViews().size(), 60U);
        const QRect box = *list->rowRect("r399");
        EXPECT_EQ(last->geometry(), box);
        // QRect::bottom() is the last pixel row inside the rectangle, so one is added to get the
        // edge. Equality means that nothing is left below the last row and nothing is cut off.
        EXPECT_EQ(box.bottom() + 1, list->height());
    }
}

TEST_F(HistoryRowViewTest, RowsShowAtTheirMeasuredHeightAndScrollingUpDoesNotMoveTheRowsOnScreen)
{
    // Lengths from one line to many, Arabic among them: the list's first guesses at their heights are off.
    for (int index = 0; index < 300; ++index) {
        std::string text = index % 4 == 0 ? "\u0645\u062D\u062A\u0627\u062C\u064A\u0646 \u0646\u0631\u0627\u062C\u0639 "
                                          : "Dictation " + std::to_string(index) + " ";
        // Gives 0 to 59 extra words in a mixed order: index 8 gets 56, index 9 only 3.
        // Neighbouring rows thus differ much in height, and an estimate carried from one to the
        // next would be wrong.
        for (int word = 0; word < (index * 7) % 60; ++word)
            text += index % 4 == 0 ? "\u0627\u0644\u0623\u0631\u0642\u0627\u0645 " : "numbers ";
        if (index % 5 == 0)
            text += "\nA second paragraph.";
        add(entry("r" + std::to_string(index), text, index + 1));
    }
    page = new app::HomePage(pageModel());
    auto* area = new QScrollArea;
    area->setWidgetResizable(true);
    area->setWidget(page);
    KitHost host(area, app::ThemeContext {}, {900, 700});
    QApplication::processEvents();
    app::HistoryListView* list = page->listView();
    ASSERT_NE(list, nullptr);
    QScrollBar* bar = area->verticalScrollBar();

    // Compares each row widget on hand with the height its content needs at the list's present
    // width, so a row still at its guessed height is caught.
    const auto shownAsMeasured = [&] {
        for (HistoryRowView* view : list->rowViews())
            EXPECT_EQ(view->height(), HistoryRowView::heightFor(view->row(), list->width(), Lang::en))
                << view->row().id;
    };
    // The first row whose top is on screen, and how far below the screen's top it is.
    const auto topRow = [&] {
        std::pair<std::string, int> top {"", 0};
        for (HistoryRowView* view : list->rowViews()) {
            const int y = view->mapTo(area->viewport(), QPoint(0, 0)).y();
            // A row cut by the screen's upper edge has a negative y and is skipped. Of the others
            // the smallest y wins, whatever the order of the views.
            if (y >= 0 && (top.first.empty() || y < top.second))
                top = {view->row().id, y};
        }
        return top;
    };
    shownAsMeasured();

    // A jump into the middle, then up a wheel step at a time over rows never measured.
    bar->setValue(bar->maximum() * 2 / 3);
    QApplication::processEvents();
    shownAsMeasured();
    for (int step = 0; step < 12 && bar->value() > 0; ++step) {
        SCOPED_TRACE(step);
        // Taken before the scroll, as an id and a number rather than a view, because the widget
        // may be replaced while the list updates.
        const auto [id, y] = topRow();
        ASSERT_FALSE(id.empty());
        // Read from the bar at each step instead of counted down by 90, since the list may correct
        // the bar's value as it measures rows.
        const int before = bar->value();
        bar->setValue(before - 90);
        QApplication::processEvents();
        HistoryRowView* same = list->rowView(id);
        ASSERT_NE(same, nullptr);
        // Scrolling up by 90 moves the row down by 90. Near the top the bar stops at 0, so from a
        // value of 40 the row moves by 40 only. Any further shift would come from the heights of
        // rows measured above it.
        EXPECT_EQ(same->mapTo(area->viewport(), QPoint(0, 0)).y(), y + std::min(90, before))
            << id << " moved by more than the scroll";
        shownAsMeasured();
    }

    // Down to the end: the last row ends the list.
    bar->setValue(bar->maximum());
    QApplication::processEvents();
    // Measuring the rows at the end can change the list's height, and with it the bar's maximum,
    // so the bar is sent to the new maximum once events have run.
    bar->setValue(bar->maximum());
    QApplication::processEvents();
    HistoryRowView* last = list->rowView("r299");
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->geometry().bottom() + 1, list->height());
    shownAsMeasured();
}

TEST(AppTileLetters, TakeTheLastPartsFirstCharacterOrABullet)
{
    // The letter comes from the last part between dots that isn't empty, in upper case: "app."
    // gives A, while "." has no such part and gets the bullet. It is a string and not one
    // character because ß becomes SS.
    const std::vector<std::pair<std::optional<std::string>, QString>> cases {
        {"org.xfce.mousepad", QStringLiteral("M")},
        {"org.gnome.TextEditor", QStringLiteral("T")},
        {"firefox", QStringLiteral("F")},
        {"com.example.ßoft", QStringLiteral("SS")},
        {std::nullopt, QStringLiteral("•")},
        {"", QStringLiteral("•")},
        {".", QStringLiteral("•")},
        {"app.", QStringLiteral("A")},
    };
    for (const auto& [name, letter] : cases)
        EXPECT_EQ(app::AppTile::letter(name), letter) << name.value_or("(none)");
}

TEST(AppTileLetters, PickTheirColoursByCodePointInLightAndOnePairInDark)
{
    EXPECT_EQ(app::AppTile::colours(QStringLiteral("•"), false),
        (app::AppTile::Colours {QColor::fromRgb(0xE4DCEA), QColor::fromRgb(0x45305A)}));
    EXPECT_EQ(app::AppTile::colours(QStringLiteral("M"), false).background, QColor::fromRgb(0xF1DEDA));
    // M and the bullet have different backgrounds in light mode but must give an equal pair in
    // dark mode, where the letter has no say.
    EXPECT_EQ(app::AppTile::colours(QStringLiteral("M"), true), app::AppTile::colours(QStringLiteral("•"), true));
    EXPECT_EQ(app::AppTile::colours(QStringLiteral("M"), true).background, QColor(58, 54, 51));
}

} // namespace
} // namespace zorvi::test
