#pragma once

#include "Interface/Lang.h"

#include <memory>

namespace zorvi::app {

class AccountPanelModel;
class DictionaryPageModel;
class HomePageModel;
class SnippetsPageModel;
class InsightsPageObject;
class SettingsStoreObject;
class DataPrivacyPanelModel;
class DevicePanelModel;
class GeneralPanelModel;
class MicrophonePanelModel;
class ShortcutsPanelModel;
class TransformsPageModel;
class WritingPageModel;
class StylesPageModel;

// What a window's page and panel slots hand their views. Each page or panel
// view takes its own narrow model from here, never the store itself: the
// model is made over the store on first use and lives as long as the window,
// so it keeps its state while the user visits other pages. A new page adds
// its model here (`HomePageModel& home();`, held in a `std::unique_ptr`).
class PageModels final {
public:
    explicit PageModels(SettingsStoreObject& store);
    ~PageModels();
    PageModels(const PageModels&) = delete;
    PageModels& operator=(const PageModels&) = delete;

    // The interface language, for a slot that shows only its title.
    Lang lang() const;
    HomePageModel& home();

    GeneralPanelModel& general();
    DevicePanelModel& system();
    DevicePanelModel& experimental();
    DataPrivacyPanelModel& dataPrivacy();
    ShortcutsPanelModel& shortcuts();
    MicrophonePanelModel& microphone();
    // The account panel, its delete-account sheet and its certificate sub-panel.
    AccountPanelModel& account();

    InsightsPageObject& insights();
    TransformsPageModel& transforms();
    WritingPageModel& writing();
    StylesPageModel& styles();
    DictionaryPageModel& dictionary();
    SnippetsPageModel& snippets();

private:
    SettingsStoreObject& m_store;
    std::unique_ptr<HomePageModel> m_home;
    std::unique_ptr<GeneralPanelModel> m_general;
    std::unique_ptr<DevicePanelModel> m_system;
    std::unique_ptr<DevicePanelModel> m_experimental;
    std::unique_ptr<DataPrivacyPanelModel> m_dataPrivacy;
    std::unique_ptr<ShortcutsPanelModel> m_shortcuts;
    std::unique_ptr<MicrophonePanelModel> m_microphone;
    std::unique_ptr<AccountPanelModel> m_account;
    std::unique_ptr<InsightsPageObject> m_insights;
    std::unique_ptr<TransformsPageModel> m_transforms;
    std::unique_ptr<WritingPageModel> m_writing;
    std::unique_ptr<StylesPageModel> m_styles;
    std::unique_ptr<DictionaryPageModel> m_dictionary;
    std::unique_ptr<SnippetsPageModel> m_snippets;
};

} // namespace zorvi::app
