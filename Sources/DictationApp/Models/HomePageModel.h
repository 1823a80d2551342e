#pragma once

#include "History/HistoryList.h"
#include "History/LocalStorageMode.h"
#include "Insights/HomeStats.h"
#include "Interface/Lang.h"
#include "Onboarding/ChecklistItem.h"
#include "Onboarding/GettingStarted.h"
#include "Onboarding/HomeBanner.h"
#include "Support/Clock.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <optional>
#include <string>
#include <variant>

namespace zorvi {
class HomeHistoryModel;
struct ShortcutSet;
} // namespace zorvi

namespace zorvi::app {

class AppIcons;
class SettingsStoreObject;

// What the home page binds to: the store's figures, the teaching slot's
// choice, the history list with its search and the history model's row
// state, and the page's actions. It decides what shows; the views only draw
// it and call it back. The history list is built again only when what it is
// made of changed, never at a mere redraw.
class HomePageModel final : public QObject {
    Q_OBJECT

public:
    // The privacy-update notice of this user.
    struct PrivacySlot {
        std::string userId;
        bool operator==(const PrivacySlot&) const = default;
    };
    // The one teaching element under the figures, if any.
    using Teaching = std::variant<std::monostate, PrivacySlot, HomeBanner, GettingStarted>;
    // What the history section shows.
    enum class Section { loading, off, empty, noMatches, rows };

    explicit HomePageModel(SettingsStoreObject& store, QObject* parent = nullptr);
    ~HomePageModel() override;

    Lang lang() const;
    const HomeStats& stats() const;
    TimePoint now() const;
    const ShortcutSet& shortcuts() const;
    HomeHistoryModel& history() const;
    // The application's icon for a desktop-file id; none without one (yet).
    std::optional<QImage> appIcon(const std::string& appId) const;

    bool historyReset() const;
    void dismissHistoryReset();

    Teaching teaching() const;
    void skip(ChecklistItem item);
    void closeChecklist();
    void closeBanner(HomeBanner banner);
    // The banner's button or link: where it leads, closing it where it says so.
    void actOn(HomeBanner banner);
    void closePrivacyNotice(const std::string& userId);
    // Closes the notice, then opens the data and privacy settings.
    void openPrivacyNotice(const std::string& userId);
    void openDataPrivacy();

    bool guideOpen() const;
    void setGuideOpen(bool open);
    const std::string& query() const;
    void setQuery(std::string query);

    const HistoryList& list() const { return m_list; }
    Section section() const;
    // "Hold Right Alt and talk. …", with the talk shortcut's name; while the
    // history is paused, why and how it resumes.
    std::string emptyLine() const;
    // The no-match line with the query as typed.
    std::string noMatchesLine() const;

    // The page came on screen: the history loads again.
    void shown();

Q_SIGNALS:
    void langChanged();
    void statsChanged();
    void historyResetChanged();
    void teachingChanged();
    void guideChanged();
    void queryChanged();
    // The list was built again: its rows may differ.
    void listChanged();
    // Hover, menu or playback changed: rows redraw in place.
    void rowStateChanged();
    void sheetChanged();
    void iconsChanged();

private:
    void historyModelChanged();
    void rebuildList();

    SettingsStoreObject& m_store;
    QPointer<AppIcons> m_icons;
    HistoryList m_list;
    // What the list was last built from.
    std::vector<HistoryEntry> m_builtEntries;
    std::string m_builtQuery;
    int m_builtServerRevision {-1};
    TimePoint m_builtNow {};
    Lang m_builtLang {Lang::en};
    std::optional<LocalStorageMode> m_builtMode;
    // What the rows were last drawn with.
    std::optional<std::string> m_seenHovered;
    std::optional<std::string> m_seenMenuRow;
    std::optional<std::string> m_seenPlaying;
    std::map<std::string, double> m_seenPositions;
    std::optional<std::string> m_seenSheet;
    bool m_seenGuide {false};
    int m_seenCardRevision {0};
    bool m_seenLoading {false};
};

} // namespace zorvi::app
