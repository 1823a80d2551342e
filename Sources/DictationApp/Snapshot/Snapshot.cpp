/*
 * Draws the app's windows in every language and appearance and writes them as PNG files, reporting
 * what was written and what failed. Groups supply the states, the filter picks among them by name,
 * and each chosen state is built over a fresh store and drawn on the calling thread. The finished
 * image goes to another thread for encoding while the next one is drawn. Results are collected
 * oldest first, so the counts, failures and progress calls are all made on the calling thread and
 * need no lock.
 */
#include "Snapshot/Snapshot.h"

#include "Kit/Theme/Themed.h"
#include "Models/SettingsStoreObject.h"
#include "QtSupport/LocalText.h"
#include "Samples/SampleGroupRows.h"
#include "Snapshot/AccountStates.h"
#include "Snapshot/GalleryStates.h"
#include "Snapshot/HomeStates.h"
#include "Snapshot/IndicatorStates.h"
#include "Snapshot/MenuIconStates.h"
#include "Snapshot/OnboardingStates.h"
#include "Snapshot/PermissionStates.h"
#include "Snapshot/SettingsStates.h"
#include "Snapshot/ShareStates.h"
#include "Snapshot/SheetStates.h"
#include "Snapshot/SignInStates.h"
#include "Snapshot/SnapshotSession.h"
#include "Snapshot/StateTable.h"
#include "Snapshot/SupportStates.h"
#include "Snapshot/TrayStates.h"
#include "Snapshot/ViewChangesStates.h"
#include "Snapshot/WhatsNewStates.h"
#include "Snapshot/WindowStates.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <deque>
#include <future>
#include <memory>
#include <span>

namespace zorvi::app {

namespace {

// Compared with the start of a name, so "general" also covers "general-version-ready".
constexpr std::array<std::string_view, 4> settingsWindowPrefixes {"general", "account", "settings-", "linkedin-"};

// Whole names, compared exactly: a state renamed elsewhere quietly stops scrolling until it is
// renamed here too. The size must follow the list, as a longer list does not compile and a shorter
// one leaves empty entries.
constexpr std::array<std::string_view, 13> statesScrolledToEnd {
    "style-cleanup-end",
    "style-email-snippet-end",
    "general-version-uptodate",
    "general-version-ready",
    "home-history-older",
    "home-history-menu",
    "transforms-full",
    "settings-data-export-building",
    "settings-data-export-ready",
    "settings-data-export-failed",
    "settings-data-export-limited",
    "settings-shortcuts-end",
    "settings-shortcuts-alternative-end",
};

constexpr std::array<std::string_view, 1> statesInNarrowestWindow {"home-privacy-notice-880"};

// Drawing waits once this many drawn images are still being encoded: the
// encoders keep the second core busy, and memory stays a few images.
constexpr std::size_t encodingAhead = 2;

// Written aside, then renamed over an older file of the name.
std::optional<SnapshotFailure> writeFile(const QString& path, const std::optional<QByteArray>& bytes)
{
    // No bytes means the picture could not be made; the path is left untouched.
    if (!bytes)
        return SnapshotFailure {path, QStringLiteral("could not be drawn")};
    // The new content replaces an older file only at commit. After a failed or short write the
    // temporary file is dropped and the older one stays.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(*bytes) != bytes->size() || !file.commit())
        return SnapshotFailure {path, file.errorString()};
    return std::nullopt;
}

bool snapshotNameListed(std::string_view name, std::span<const std::string_view> names)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

} // namespace

// The filter is a list of name beginnings parted by commas, and one match is enough. With
// "share-,sheet-dup" the name "sheet-duplicate" fails the first piece and matches the second.
// Spaces are not trimmed, so a piece after ", " starts with a space.
bool Snapshot::wanted(std::string_view name, std::optional<std::string_view> filter)
{
    if (!filter || filter->empty())
        return true;
    std::string_view rest = *filter;
    while (true) {
        const std::size_t comma = rest.find(',');
        // Without a comma left, the position is npos and the piece is the whole rest.
        const std::string_view piece = rest.substr(0, comma);
        // An empty piece would match every name, so it is skipped: a trailing comma adds nothing,
        // and a filter of just "," selects nothing.
        if (!piece.empty() && name.substr(0, piece.size()) == piece)
            return true;
        if (comma == std::string_view::npos)
            return false;
        rest.remove_prefix(comma + 1);
    }
}

// Unset gives none and set but empty gives an empty string; both select every state.
std::optional<std::string> Snapshot::environmentFilter()
{
    const char* value = std::getenv("SNAPSHOT_ONLY");
    if (value == nullptr)
        return std::nullopt;
    return std::string(value);
}

bool Snapshot::wanted(std::string_view name)
{
    const std::optional<std::string> filter = environmentFilter();
    return filter ? wanted(name, std::string_view(*filter)) : wanted(name, std::nullopt);
}

// A language other than Arabic gets "-en". For example, "home-history-menu" in English and light
// becomes "home-history-menu-en-light.png".
QString Snapshot::fileName(std::string_view state, Lang lang, Appearance appearance)
{
    return qtText(state) + (lang == Lang::ar ? QStringLiteral("-ar") : QStringLiteral("-en"))
        + (appearance == Appearance::dark ? QStringLiteral("-dark.png") : QStringLiteral("-light.png"));
}

bool Snapshot::inSettingsWindow(std::string_view name)
{
    return std::any_of(settingsWindowPrefixes.begin(), settingsWindowPrefixes.end(),
        [&](std::string_view prefix) { return name.starts_with(prefix); });
}

bool Snapshot::scrolledToEnd(std::string_view name)
{
    return snapshotNameListed(name, statesScrolledToEnd);
}

// The settings names are checked first and get 760 × 600. Others are 700 high and 1000 wide, or
// 880 for a name in the narrowest list.
QSize Snapshot::mainTableFrame(std::string_view name)
{
    if (inSettingsWindow(name))
        return {760, 600};
    return {snapshotNameListed(name, statesInNarrowestWindow) ? 880 : 1000, 700};
}

// The order here is the order of drawing. The entries are functions, so a group's states are not
// listed until the run reaches it; a second function, where present, supplies ready-made files.
std::vector<Snapshot::Group> Snapshot::groups()
{
    return {
        {"main table", [] { return StateTable::states(); }},
        {"sheets", [] { return SheetStates::states(); }},
        {"support", [] { return SupportStates::states(); }},
        {"share", [] { return ShareStates::states(); }, [] { return ShareStates::cardImages(); }},
        {"indicator", [] { return IndicatorStates::states(); }},
        {"viewchanges", [] { return ViewChangesStates::states(); }},
        {"whats-new", [] { return WhatsNewStates::states(); }},
        {"menus-and-icons", [] { return MenuIconStates::states(); }, [] { return MenuIconStates::files(); }},
        {"setup", [] { return PermissionStates::states(); }},
        {"welcome", [] { return SignInStates::states(); }},
        {"onboarding", [] { return OnboardingStates::states(); }},
        {"gallery", [] { return GalleryStates::states(); }},
        {"gallery windows", [] { return WindowStates::states(); }},
        {"gallery tray", [] { return TrayStates::states(); }},
        {"history-sheets", [] { return HomeStates::sheetStates(); }},
        {"data-sheets", [] { return SettingsStates::dataSheetStates(); }},
        {"gallery settings", [] { return SettingsStates::gnomeTypingStates(); }},
        {"delete-account", [] { return AccountStates::deleteSheetStates(); }},
    };
}

std::vector<std::string> Snapshot::notYetRendered()
{
    return StateTable::notYetRendered();
}

// A failed image or file is recorded and the run goes on; only an unusable folder ends it early.
// Progress is called for failed paths as well as written ones.
SnapshotRun Snapshot::renderAll(const QString& folder, std::optional<std::string_view> filter,
    const std::vector<Group>& groups, const std::function<void(const QString& path)>& progress)
{
    SnapshotRun run;
    const QDir directory(folder);
    // Checked once before anything is drawn, so a bad folder gives one failure instead of one for
    // each image.
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir()) {
        const QFileInfo existing(folder);
        run.failures.push_back({folder,
            existing.exists() && !existing.isDir() ? QStringLiteral("is a file, not a folder")
                                                   : QStringLiteral("cannot create this folder")});
        return run;
    }
    SnapshotSession session;
    // Images in the order they were drawn, each encoded on a thread of its
    // own; their results are taken in that order, so failures and progress
    // read as if each were written before the next was drawn.
    struct Encoding {
        QString path;
        std::future<std::optional<SnapshotFailure>> result;
    };
    std::deque<Encoding> encoding;
    // Takes the oldest image and waits for its encoding to finish. The queue must not be empty,
    // which each caller checks first.
    const auto collect = [&] {
        Encoding done = std::move(encoding.front());
        encoding.pop_front();
        if (auto failure = done.result.get())
            run.failures.push_back(std::move(*failure));
        else
            ++run.written;
        if (progress)
            progress(done.path);
    };
    for (const Group& group : groups) {
        // A group's files are written before its own states are drawn, so the "share-png-" files
        // come ahead of the "share-carousel-" images.
        if (group.files) {
            // Files of a group come after every image drawn before them.
            while (!encoding.empty())
                collect();
            for (const SnapshotFiles& files : group.files()) {
                // The name tested has no language or appearance in it, so a filter such as
                // "share-png-words-ar" matches nothing. A rejected entry is never made.
                if (!wanted(files.name, filter))
                    continue;
                for (const SnapshotFile& file : files.make()) {
                    const QString path = directory.filePath(file.fileName);
                    if (auto failure = writeFile(path, file.bytes))
                        run.failures.push_back(std::move(*failure));
                    else
                        ++run.written;
                    if (progress)
                        progress(path);
                }
            }
        }
        for (const SnapshotState& state : group.states()) {
            if (!wanted(state.name, filter))
                continue;
            for (const Lang lang : langs) {
                for (const Appearance appearance : appearances) {
                    // A store of its own for every image, dropped once it is written.
                    const std::unique_ptr<SettingsStoreObject> store = session.freshStore(lang);
                    // Declared after the store, so the widgets are destroyed before the store they
                    // were built over, even when an exception leaves the loop.
                    auto root = std::make_unique<Themed>(ThemeContext {.appearance = appearance, .lang = lang});
                    root->setContent(state.build(*store, lang));
                    const QString path = directory.filePath(fileName(state.name, lang, appearance));
                    QImage image = SnapshotWriter::render(*root, state.size, appearance, state.scroll);
                    // The image no longer needs the widgets, and they are deleted here on the
                    // thread that made them; only the image and its path go to the encoder.
                    root.reset();
                    // Encoded beside the drawing of the next image.
                    encoding.push_back({path, std::async(std::launch::async, [image = std::move(image), path] {
                                            return SnapshotWriter::save(image, path);
                                        })});
                    // With a limit of two, adding a third image waits for the oldest, so at most
                    // two are pending when the next drawing starts.
                    while (encoding.size() > encodingAhead)
                        collect();
                }
            }
        }
    }
    // The last images are still pending after the loops; without this their results would be
    // missing from the counts and failures.
    while (!encoding.empty())
        collect();
    return run;
}

} // namespace zorvi::app
