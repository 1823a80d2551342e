/*
 * Lists the gallery states of the main and settings windows, then a page-kit sample and the about
 * card. The window states go through two helpers that pair a size and a view with an optional
 * setup. A setup drives the image's store through its own calls to choose pages and open sheets or
 * panels, and the view is made on the store afterwards. The error states put input into an open
 * form and then run the store's submit or validate call. The last two states leave the store
 * unused and build their widgets from the language alone.
 */
#include "Snapshot/WindowStates.h"

#include "Interface/L10n.h"
#include "Kit/Controls/AppButton.h"
#include "Kit/Controls/KeyCapView.h"
#include "Kit/Controls/ToggleSwitch.h"
#include "Kit/PageKit/PageTemplate.h"
#include "Models/SettingsStoreObject.h"
#include "Profile/AccountInfo.h"
#include "QtSupport/LocalText.h"
#include "SettingsPanels/PanelKit/PanelHeader.h"
#include "SettingsPanels/PanelKit/SettingsCard.h"
#include "SettingsPanels/PanelKit/SettingsRow.h"
#include "Snapshot/Samples/SampleVersion.h"
#include "Windows/AboutView.h"
#include "Windows/MainView.h"
#include "Windows/SettingsView.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zorvi::app {

namespace {

// The two main sizes share their height and differ by 120 in width.
constexpr QSize windowStateMain {1000, 700};
constexpr QSize windowStateNarrow {880, 700};
constexpr QSize windowStateSettings {760, 600};

// For the labels that the page-kit sample spells out itself. Any language but Arabic gets the
// English text, and both literals are read as UTF-8.
QString windowStateText(const char* english, const char* arabic, Lang lang)
{
    return QString::fromUtf8(lang == Lang::ar ? arabic : english);
}

using Setup = std::function<void(SettingsStore&)>;

// The size is a parameter because the main window is shown at two widths; `settingsState` has only
// one size and sets it itself.
SnapshotState mainState(std::string name, QSize size, Setup setup = {})
{
    return SnapshotState {
        .name = std::move(name),
        .size = size,
        .build = [setup = std::move(setup)](SettingsStoreObject& store, Lang) -> QWidget* {
            // Calling an empty `std::function` throws, and the states without a setup leave it
            // empty.
            if (setup)
                setup(store.store());
            // Made after the setup, so the view starts from a store that is already filled.
            return new MainView(store);
        },
    };
}

SnapshotState settingsState(std::string name, Setup setup = {})
{
    return SnapshotState {
        .name = std::move(name),
        .size = windowStateSettings,
        .build = [setup = std::move(setup)](SettingsStoreObject& store, Lang) -> QWidget* {
            if (setup)
                setup(store.store());
            return new SettingsView(store);
        },
    };
}

// The sign-in flag and the account details are separate calls on the store, so both are made. The
// inactive hotkey is set on top of them.
void signedInWithWarning(SettingsStore& store)
{
    store.setSignedIn(true);
    store.noteAccount(
        AccountInfo {.userId = "u-1", .email = "layla@example.com", .name = "Layla Hassan", .features = {}});
    store.setHotkeyActive(false);
    store.setPage(MainPage::dictionary);
}

// Only the id and the term are set; the other fields keep their defaults.
DictionaryEntry sampleEntry()
{
    DictionaryEntry entry;
    entry.id = "w-1";
    entry.term = "ROAS";
    return entry;
}

// Replaces an Arabic spelling with the same Latin term that `sampleEntry` holds.
Replacement sampleCorrection()
{
    Replacement replacement;
    replacement.id = "r-1";
    replacement.from = "الروئس";
    replacement.to = "ROAS";
    return replacement;
}

// The page kit's pieces in one page: header actions, tabs, a settings card
// with and without subtitles and a key list, and a panel header with both links.
QWidget* pageKitSample(Lang lang)
{
    // Has no parent, so it belongs to whoever asked for the image. Widgets added to its layouts
    // become its children and are deleted with it.
    auto* body = new QWidget;
    // Without this, a plain widget placed inside another would let its parent show through.
    body->setAutoFillBackground(true);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(32, 40, 32, 24);
    column->setSpacing(24);

    auto* card = new SettingsCard;
    auto* toggle = new ToggleSwitch(true);
    // Each row is told its place in the card: this one is `inside` and the one after it `last`. A
    // row added at the end has to take over `last`.
    card->addRow(new SettingsRow(windowStateText("Sounds", "الأصوات", lang),
        windowStateText("Play a sound when dictation starts and stops", "تشغيل صوت عند بدء الإملاء وانتهائه", lang),
        SettingsRow::Position::inside, toggle));
    auto* keys = new QWidget;
    auto* keyRow = new QHBoxLayout(keys);
    keyRow->setContentsMargins(0, 0, 0, 0);
    keyRow->setSpacing(4);
    // Keys read left to right in Arabic too. In a right-to-left layout the row would be mirrored
    // to Space, Alt, Ctrl.
    keys->setLayoutDirection(Qt::LeftToRight);
    for (const char* key : {"Ctrl", "Alt", "Space"})
        keyRow->addWidget(new KeyCapView(QString::fromLatin1(key)));
    card->addRow(new SettingsRow(
        windowStateText("Hands-free mode", "وضع بدون يدين", lang), std::nullopt, SettingsRow::Position::last, keys));

    auto* content = new QWidget;
    auto* inside = new QVBoxLayout(content);
    // `body` already has the outer margins, so this inner column adds none of its own.
    inside->setContentsMargins(0, 0, 0, 0);
    inside->setSpacing(24);
    inside->addWidget(card);
    inside->addWidget(new PanelHeader(windowStateText("Keyboard shortcuts", "اختصارات لوحة المفاتيح", lang),
        PanelHeader::Link {windowStateText("General", "عام", lang), {}},
        PanelHeader::Link {windowStateText("Reset", "إعادة الضبط", lang), {}}));

    column->addWidget(new PageTemplate(
        {
            .title = localText(K::dictionary, lang),
            .actions = {
                {.title = localText(K::add, lang), .systemImage = "plus", .kind = PageAction::Kind::primary},
                {.title = windowStateText("Import", "استيراد", lang), .systemImage = "square.and.arrow.down",
                    .kind = PageAction::Kind::secondary},
            },
            .tabs = PageTabs {.titles = {windowStateText("All", "الكل", lang), windowStateText("Words", "كلمات", lang),
                                  windowStateText("Corrections", "تصحيحات", lang)},
                .selected = 1},
        },
        content));
    return body;
}

} // namespace

std::vector<SnapshotState> WindowStates::states()
{
    // The braces make an initializer list, from which the vector copies its states, so what the
    // setups capture must be copyable.
    return {
        mainState("gallery-main-window", windowStateMain),
        mainState("gallery-main-window-880", windowStateNarrow),
        mainState("gallery-main-window-signed-in", windowStateMain, signedInWithWarning),
        mainState("gallery-main-window-toast", windowStateNarrow,
            [](SettingsStore& store) {
                store.setPage(MainPage::style);
                // The setup is not given the image's language, so the text is looked up in the
                // store's own. The toast's callback does nothing.
                store.show(
                    Toast {"t-1", std::string(L10n::t(K::removed, store.lang())), [] {}, false, std::nullopt, {}});
            }),
        mainState("gallery-main-sheet-edit-word", windowStateMain,
            [](SettingsStore& store) { store.open(EditWordSheet {sampleEntry()}); }),
        mainState("gallery-main-sheet-edit-correction", windowStateMain,
            [](SettingsStore& store) { store.open(EditReplacementSheet {sampleCorrection()}); }),
        mainState("gallery-main-sheet-add-word", windowStateMain,
            [](SettingsStore& store) { store.open(AddDictionarySheet {}); }),
        mainState("gallery-main-sheet-add-correction-error", windowStateNarrow,
            [](SettingsStore& store) {
                // The steps follow a user's order: open the sheet, fill in its form, then submit.
                // The form gets only its mode and `from`, so the submit runs on a correction with
                // one side given.
                store.open(AddDictionarySheet {});
                store.editForm([](SheetForm& form) {
                    form.mode = SheetForm::Mode::correct;
                    form.from = "teh";
                });
                store.submitSheet();
            }),
        mainState("gallery-main-sheet-add-spelling", windowStateMain,
            [](SettingsStore& store) { store.open(AddSpellingSheet {}); }),
        mainState("gallery-main-sheet-add-website", windowStateMain,
            [](SettingsStore& store) { store.openAddWebsite(StyleCategory::work); }),
        mainState("gallery-main-sheet-add-website-error", windowStateNarrow,
            [](SettingsStore& store) {
                store.openAddWebsite(StyleCategory::email);
                // The space keeps this from being a host name, which gives the check below
                // something to refuse.
                store.editForm([](SheetForm& form) { form.website = "two words"; });
                // Checks the field without submitting the sheet, unlike the correction error
                // above.
                store.validateWebsiteField();
            }),
        settingsState("gallery-settings-window"),
        settingsState("gallery-settings-window-subpanels",
            [](SettingsStore& store) {
                // The order counts: the microphone panel is pushed last, after the shortcuts
                // panel.
                store.push(ShortcutsSubpanel {});
                store.push(MicrophoneSubpanel {});
            }),
        settingsState("gallery-settings-sheet-delete-account",
            [](SettingsStore& store) { store.setSheet(DeleteAccountSheet {}); }),
        settingsState("gallery-settings-sheet-data-delete-all",
            [](SettingsStore& store) { store.setDataSheet(DataSheet::deleteAll); }),
        SnapshotState {
            .name = "gallery-page-kit",
            .size = windowStateNarrow,
            .build = [](SettingsStoreObject&, Lang lang) -> QWidget* { return pageKitSample(lang); },
        },
        SnapshotState {
            .name = "gallery-about",
            .size = QSize(AboutView::cardWidth, 0),
            .build = [](SettingsStoreObject&, Lang lang) -> QWidget* {
                return new AboutView(QString::fromStdString(sampleVersion()), lang);
            },
        },
    };
}

} // namespace zorvi::app
