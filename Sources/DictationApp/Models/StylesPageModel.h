#pragma once

#include "Interface/Lang.h"
#include "Settings/StyleWizard.h"
#include "Settings/ToneSample.h"
#include "Styles/CleanupLevel.h"
#include "Styles/StyleApp.h"
#include "Styles/StyleCategory.h"
#include "Styles/Tone.h"

#include <QObject>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zorvi::app {

class SettingsStoreObject;

// What the styles page and its wizard bind to: everything they draw, read
// from the settings store as one value (`StylesPageState`), and the page's
// actions, each one store operation. Applications the user placed by their
// desktop-file id are named as their desktop entries name them.
class StylesPageModel final : public QObject {
    Q_OBJECT

public:
    // One application or website of the selected category's line.
    struct AppRow {
        StyleApp app;
        // The name isolated, with the list separator unless it is the last.
        std::string chip;
        bool highlighted {false};
        // The categories its menu offers to move it to.
        std::vector<StyleCategory> moveTargets;
        // Only a website the user added can be removed.
        std::optional<std::string> removableHost;
        bool operator==(const AppRow&) const = default;
    };
    struct ToneChoice {
        ToneSample sample;
        bool selected {false};
        bool operator==(const ToneChoice&) const = default;
    };
    struct SnippetChoice {
        std::string id;
        // The cue in quotation marks, isolated.
        std::string title;
        bool current {false};
        bool operator==(const SnippetChoice&) const = default;
    };
    struct SignOffState {
        // Name or snippet can be chosen only when there are snippets.
        bool offersSnippets {false};
        bool usesSnippet {false};
        std::vector<SnippetChoice> snippets;
        // The current snippet's title, or the quotation marks alone.
        std::string currentTitle;
        bool operator==(const SignOffState&) const = default;
    };
    // Everything the page draws; the page is built again only when it changes.
    struct StylesPageState {
        Lang lang {Lang::en};
        std::optional<StyleWizard> wizard;
        StyleCategory tab {StyleCategory::personal};
        bool bannerShown {false};
        std::vector<ToneChoice> tones;
        std::vector<AppRow> apps;
        // On the e-mail tab only.
        std::optional<SignOffState> signOff;
        CleanupLevel cleanup {standardCleanupLevel};
        // The wizard's cards for its step; empty on the introduction.
        std::vector<ToneChoice> wizardTones;
        bool operator==(const StylesPageState&) const = default;
    };
    // The display name of an application by its desktop-file id; none keeps the id.
    using AppNames = std::function<std::optional<std::string>(const std::string& appId)>;

    explicit StylesPageModel(SettingsStoreObject& store, AppNames names = desktopNames(), QObject* parent = nullptr);

    StylesPageState state() const;
    Lang lang() const;
    const std::string& signOffNameDraft() const;

    void selectTab(StyleCategory category);
    void chooseTone(Tone tone);
    void moveApp(const StyleApp& app, StyleCategory category);
    void removeWebsite(const std::string& host);
    void addAppOrWebsite();
    void setCleanupLevel(CleanupLevel level);
    void closeBanner();
    // The banner's action: the wizard opens at its introduction.
    void startWizard();

    void wizardChoose(Tone tone);
    void wizardNext();
    void wizardSkip();
    void wizardBack();

    void editSignOffName(const std::string& text);
    void signOffNameFocused(bool focused);
    void commitSignOffName();
    // The Name / Snippet switch: nothing when the mode is already the chosen one.
    void chooseSignOffSnippetMode(bool snippet);
    void chooseSignOffSnippet(const std::string& id);

    // The Name of the installed applications' desktop entries.
    static AppNames desktopNames();

Q_SIGNALS:
    void changed();
    // The typed sign-off name changed; the field follows without being built again.
    void signOffDraftChanged();

private:
    std::vector<AppRow> appRows(StyleCategory category) const;
    std::optional<SignOffState> signOffState() const;

    SettingsStoreObject& m_store;
    AppNames m_names;
};

} // namespace zorvi::app
