// The indicator panel's clicks, controls and context menu, routed to the
// controllers, the windows and the microphones.
#include "Shell/AppDelegate.h"

#include "Audio/MicPickerOptions.h"
#include "Command/CommandController.h"
#include "Dictation/ControllerEvent.h"
#include "Dictation/DictationController.h"
#include "Glyphs/BrandMark.h"
#include "IndicatorPanel/Panel/IndicatorPanel.h"
#include "InsightsPage/InsightsPageModel.h"
#include "Microphone/MicTestSession.h"
#include "Microphone/MicrophoneManager.h"
#include "Models/IndicatorModelObject.h"
#include "Models/SettingsStoreObject.h"
#include "SettingsStore/SettingsStore.h"
#include "ShareCards/ShareDeck.h"
#include "Shell/AppUpdater.h"
#include "Shell/NoticeActionRoute.h"
#include "TransformsPage/TransformsPageState.h"
#include "Tray/MenuBar.h"

namespace zorvi::app {

void AppDelegate::wireIndicator()
{
    IndicatorPanel& panel = *m_indicator;
    const auto signal = [this](ControllerEvent::Signal signal) {
        return m_alive.weakly([this, signal] {
            if (m_controller)
                m_controller->handle(ControllerEvent(signal));
        });
    };
    panel.onStartHandsFree = signal(ControllerEvent::Signal::handsFreeStart);
    // A click while the talk key is held ends the dictation as letting go would.
    panel.onStopHeld = signal(ControllerEvent::Signal::keyUp);
    panel.onChipsExpired = signal(ControllerEvent::Signal::chipsExpired);
    IndicatorModel& model = panel.model().model();
    model.onCancel = signal(ControllerEvent::Signal::cancel);
    model.onStopHandsFree = signal(ControllerEvent::Signal::handsFreeStop);
    model.onApplyChip = m_alive.weakly([this](const ResultChip& chip) {
        if (m_controller)
            m_controller->handle(ControllerEvent(ControllerEvent::ApplyChip {chip}));
    });
    // The wand's choice goes through the transforms page state, as the page's own menu does.
    model.onAutoApply = m_alive.weakly([this](const std::optional<std::string>& transformId) {
        m_settingsStore->store().transformsPage().chooseFromWand(transformId);
    });
    // The idle character's context menu.
    panel.onPasteLast = m_alive.weakly([this] { pasteLastWhereTheUserWas(); });
    panel.onOpenHistory = m_alive.weakly([this] { showMainWindow(); });
    panel.onOpenSettings = m_alive.weakly([this] { showSettingsWindow(); });
    panel.microphoneOptions = [this, token = m_alive.token()] {
        if (!token.alive() || !m_microphones)
            return MicPickerOptions {};
        return MicPickerOptions::make(m_microphones->devices(), m_microphones->settings());
    };
    panel.onChooseMicrophone
        = m_alive.weakly([this](const std::optional<std::string>& name) { chooseMicrophone(name); });
    // The notice cards' buttons.
    panel.onNoticeAction = m_alive.weakly(
        [this](NoticeAction action, const std::optional<Notice>& notice) { noticeAction(action, notice); });
    // Cards wait while a dictation or a command runs.
    panel.cardsAllowed = [this, token = m_alive.token()] { return !token.alive() || indicatorIdle(); };
    // The update card's button looks for the update now.
    panel.onUpdate = m_alive.weakly([this] {
        if (m_updater)
            m_updater->checkNow(isIdle());
    });
    // A What's New card held back by a dictation comes once the indicator is free.
    panel.onFree = m_alive.weakly([this] { showWhatsNewIfIdle(); });
    // Celebrations from the queue play the achievement sound.
    panel.setSounds(m_sounds);
    panel.setLang(m_settingsStore->store().lang());
    // The tray icon shows a recording while the indicator does; after it, the
    // status decides again between idle and a problem.
    panel.onShow = m_alive.weakly([this](const IndicatorState& state) {
        if (!m_menuBar)
            return;
        if (state.isRecording()) {
            m_menuBar->setIcon(BrandMark::IconState::recording);
        } else if (m_menuBar->iconState() == BrandMark::IconState::recording) {
            m_menuBar->setIcon(BrandMark::IconState::idle);
            refreshStatus();
        }
    });
}

void AppDelegate::noticeAction(NoticeAction action, const std::optional<Notice>& notice)
{
    const std::optional<NoticeActionRoute::Step> step = NoticeActionRoute::of(action, notice);
    if (!step)
        return;
    if (const auto* dictation = std::get_if<NoticeActionRoute::Dictation>(&*step)) {
        const auto send = m_alive.weakly([this, signal = dictation->signal] {
            if (m_controller)
                m_controller->handle(ControllerEvent(signal));
        });
        if (dictation->afterDeactivation)
            afterDeactivation(send);
        else
            send();
    } else if (std::holds_alternative<NoticeActionRoute::PasteLast>(*step)) {
        pasteLastWhereTheUserWas();
    } else if (const auto* main = std::get_if<NoticeActionRoute::OpenMain>(&*step)) {
        if (m_settingsStore)
            m_settingsStore->store().setPage(main->page);
        showMainWindow();
    } else if (const auto* settings = std::get_if<NoticeActionRoute::OpenSettings>(&*step)) {
        showSettingsWindow(settings->panel);
    } else if (const auto* answer = std::get_if<NoticeActionRoute::AnswerSwitch>(&*step)) {
        if (!m_microphones)
            return;
        m_microphones->answerSwitch(answer->name, answer->answer);
        microphonesChanged();
    } else if (const auto* growth = std::get_if<NoticeActionRoute::OpenGrowth>(&*step)) {
        openGrowth(growth->destination, notice);
    }
}

void AppDelegate::openGrowth(const GrowthDestination& destination, const std::optional<Notice>& notice)
{
    if (!m_settingsStore)
        return;
    SettingsStore& store = m_settingsStore->store();
    if (const auto* linkedIn = std::get_if<GrowthLinkedIn>(&destination)) {
        showSettingsWindow(SettingsPanel::account, LinkedInSubpanel {linkedIn->variant});
        return;
    }
    const auto& carousel = std::get<GrowthCarousel>(destination);
    store.setPage(MainPage::insights);
    showMainWindow();
    if (!m_insights)
        return;
    const Lang lang = store.lang();
    const bool fromMilestone = notice && notice->kind() == NoticeKind::milestone;
    ShareDeck deck = m_insights->shareDeck(m_setup.now(), lang,
        fromMilestone ? notice->reachedMilestone() : std::nullopt, fromMilestone ? notice->last30() : std::nullopt);
    // A deck without cards leaves the insights page without a sheet.
    store.openShare(std::move(deck), carousel.start, lang);
}

void AppDelegate::pasteLastWhereTheUserWas()
{
    afterDeactivation([this] {
        if (m_controller)
            m_controller->pasteLast();
    });
}

void AppDelegate::afterDeactivation(std::function<void()> work)
{
    if (!isActiveApplication()) {
        work();
        return;
    }
    deactivate();
    later(Seconds(0.15), m_alive.weakly(std::move(work)));
}

} // namespace zorvi::app
