/*
 * Checks how the store's single open sheet is shared out between the main window and the settings
 * window. The first test runs the two filters on plain values. The second puts sheets into the
 * store, dismisses them from each window in turn and counts the change signals. Account deletion
 * belongs to the settings window, the other kinds tried here to the main window.
 */
#include "Windows/SheetFilter.h"
#include "Windows/WindowsTestSupport.h"

namespace zorvi::app {
namespace {

using test::WindowsFixture;

class SheetFilterTests : public WindowsFixture { };

TEST_F(SheetFilterTests, eachWindowReadsOnlyItsOwnSheets)
{
    DictionaryEntry entry;
    entry.id = "w-1";
    struct Case {
        std::optional<SheetKind> sheet;
        std::optional<SheetKind> main;
        std::optional<SheetKind> settings;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt, std::nullopt},
        {EditWordSheet {entry}, EditWordSheet {entry}, std::nullopt},
        {AddWebsiteSheet {}, AddWebsiteSheet {}, std::nullopt},
        {AddSpellingSheet {}, AddSpellingSheet {}, std::nullopt},
        {DeleteAccountSheet {}, std::nullopt, DeleteAccountSheet {}},
    };
    for (const Case& item : cases) {
        EXPECT_EQ(SheetFilter::mainWindow(item.sheet), item.main);
        EXPECT_EQ(SheetFilter::settingsWindow(item.sheet), item.settings);
    }
}

TEST_F(SheetFilterTests, dismissingClearsOnlyTheWindowsOwnSheetThroughTheStoresSetter)
{
    QSignalSpy changes(object.get(), &SettingsStoreObject::sheetChanged);
    struct Case {
        SheetKind sheet;
        bool mainClears;
        bool settingsClears;
    };
    const Case cases[] = {
        {AddDictionarySheet {}, true, false},
        {AddWebsiteSheet {}, true, false},
        {DeleteAccountSheet {}, false, true},
    };
    for (const Case& item : cases) {
        core().setSheet(item.sheet);
        // Drops whatever setSheet() emitted, so the count covers the dismissal alone.
        changes.clear();
        SheetFilter::dismissInMainWindow(core());
        EXPECT_EQ(core().sheet().has_value(), !item.mainClears);
        EXPECT_EQ(changes.count(), item.mainClears ? 1 : 0) << "the store's change observer runs";

        // Set again because the main window may just have cleared it. Without this,
        // AddWebsiteSheet would already be gone when the settings window is expected to leave it
        // in place.
        core().setSheet(item.sheet);
        changes.clear();
        SheetFilter::dismissInSettingsWindow(core());
        EXPECT_EQ(core().sheet().has_value(), !item.settingsClears);
        EXPECT_EQ(changes.count(), item.settingsClears ? 1 : 0);
    }
}

} // namespace
} // namespace zorvi::app
