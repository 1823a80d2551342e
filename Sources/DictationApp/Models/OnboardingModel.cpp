/*
 * Drives the onboarding wizard's views from the OnboardingFlow, the settings store and the
 * practice target. User actions such as next, back and skip go to the flow, whose change callback
 * comes back through stepChanged; that refreshes the presence, sets up or closes the microphone
 * check, tells the application and then emits changed(). While the meter is open, a timer feeds
 * the session's level into MicStepCheck, and its verdict decides whether Skip and Continue are
 * offered. The text getters read the store afresh, so a changed() signal is enough to update them.
 */
#include "Models/OnboardingModel.h"

#include "Audio/MicPickerOptions.h"
#include "Interface/L10n.h"
#include "Microphone/MicTestSession.h"
#include "Microphone/MicrophoneManager.h"
#include "Models/MicTestsModel.h"
#include "Models/MicrophonePanelModel.h"
#include "Models/SettingsStoreObject.h"
#include "Models/ShortcutsPanelModel.h"
#include "Onboarding/OnboardingData.h"
#include "Onboarding/OnboardingFlow.h"
#include "Onboarding/OnboardingPresence.h"
#include "Onboarding/PermissionSetup.h"
#include "Onboarding/PracticeTarget.h"
#include "Onboarding/PrivacyNotice.h"
#include "Output/AppContext.h"
#include "Profile/AccountInfo.h"
#include "ShortcutDisplay/ShortcutPanel.h"
#include "Shortcuts/ShortcutAction.h"
#include "Shortcuts/ShortcutSet.h"
#include "Text/BidiText.h"

#include <QPointer>

namespace zorvi::app {

namespace {

SettingsRowId settingsRow(OnboardingDataRow row)
{
    return row == OnboardingDataRow::cloudStorage ? SettingsRowId::cloudStorage : SettingsRowId::improve;
}

// Gives the name of the first selected row, or none when nothing in the list is selected.
std::optional<std::string> firstSelected(const std::vector<MicPickerRow>& rows)
{
    for (const MicPickerRow& row : rows) {
        if (row.selected)
            return row.name;
    }
    return std::nullopt;
}

} // namespace

// The presence is built from the members, not the parameters, which have been moved from by then.
// This relies on m_flow and m_practice being declared before m_presence. The store is held by
// reference and must outlive this model, whose destructor still uses it.
OnboardingModel::OnboardingModel(std::shared_ptr<OnboardingFlow> flow, SettingsStoreObject& store,
    std::shared_ptr<PracticeTarget> practice, QObject* parent)
    : QObject(parent)
    , m_flow(std::move(flow))
    , m_store(store)
    , m_practice(std::move(practice))
    , m_presence(std::make_shared<OnboardingPresence>(m_flow, m_practice))
    , m_micCheck(now())
{
    m_micTimer.setInterval(micTickInterval);
    connect(&m_micTimer, &QTimer::timeout, this, &OnboardingModel::checkMicrophone);

    // The callbacks sit in shared objects, so they hold a guarded pointer and do nothing once the
    // model is gone.
    const QPointer<OnboardingModel> self(this);
    m_flow->setOnChange([self] {
        if (self)
            self->stepChanged();
    });
    if (m_practice) {
        m_practice->setOnText([self](PracticeDemo demo, const std::string& text) {
            if (self)
                self->setPracticeText(demo, text);
        });
    }
    // What the steps show of the store: keys, language, account, profile switches.
    for (const auto signal : {&SettingsStoreObject::shortcutsChanged, &SettingsStoreObject::langChanged,
             &SettingsStoreObject::fetchedAccountChanged, &SettingsStoreObject::profileChanged,
             &SettingsStoreObject::micRevisionChanged, &SettingsStoreObject::deviceRevisionChanged})
        connect(&m_store, signal, this, &OnboardingModel::changed);
    // Brings the state in line with the step the flow already stands on. The application's hooks
    // are still the defaults here: onStepChanged does nothing and windowIsKey says false, so the
    // meter stays closed until setMicVisible is called later.
    stepChanged();
}

OnboardingModel::~OnboardingModel()
{
    // The flow and the practice target outlive this model: they no longer report here.
    m_flow->setOnChange([] {});
    if (m_practice)
        m_practice->setOnText([](PracticeDemo, const std::string&) {});
    // The session belongs to the store's microphone tests and would otherwise stay visible after
    // the wizard closes.
    if (m_micVisible)
        micTests().session().setVisible(false);
}

OnboardingStep OnboardingModel::step() const
{
    return m_flow->current();
}

void OnboardingModel::setSubpanel(OnboardingSubpanel subpanel)
{
    if (subpanel == m_subpanel)
        return;
    m_subpanel = subpanel;
    Q_EMIT changed();
}

void OnboardingModel::setMicState(MicStepState state)
{
    if (state == m_micState)
        return;
    m_micState = state;
    Q_EMIT micStateChanged();
    Q_EMIT changed();
}

// Replaces the whole text of the given demo; the other demo's text stays as it is.
void OnboardingModel::setPracticeText(PracticeDemo demo, std::string text)
{
    (demo == PracticeDemo::email ? m_emailText : m_personalText) = std::move(text);
    Q_EMIT changed();
}

void OnboardingModel::stepChanged()
{
    ++m_revision;
    m_presence->refresh();
    // Stays false on every step but the microphone check, so leaving that step closes the meter
    // and stops the timer.
    bool wanted = false;
    if (m_flow->current() == OnboardingStep::micTest) {
        // Coming back to the step starts a new check, so an earlier failure does not carry over.
        m_micCheck = MicStepCheck(now());
        m_micState = MicStepState::listening;
        wanted = windowIsKey();
    }
    setMicVisible(wanted);
    onStepChanged(m_flow->current());
    Q_EMIT changed();
}

// The argument is only a wish: the meter opens just on the microphone step with no sub-panel over
// it. Callers must therefore set the step and sub-panel first.
void OnboardingModel::setMicVisible(bool wanted)
{
    if (!followsWindow)
        return;
    const bool visible
        = wanted && m_flow->current() == OnboardingStep::micTest && m_subpanel == OnboardingSubpanel::none;
    // A repeated request changes nothing, so a check under way is not restarted.
    if (visible == m_micVisible)
        return;
    m_micVisible = visible;
    micTests().session().setVisible(visible);
    m_micTimer.stop();
    if (visible) {
        // The check counts from the moment the meter opens, not from when the step was entered,
        // which can be earlier if the window was not active.
        m_micCheck.restart(now());
        m_micTimer.start();
    }
}

void OnboardingModel::checkMicrophone()
{
    const MicTestSession& session = micTests().session();
    setMicState(m_micCheck.update(session.meterUnavailable(), session.meter().level(), now()));
}

// Closes the step's own meter and timer first, as setSubpanel does not touch them. Otherwise the
// check would go on ticking behind the panel.
void OnboardingModel::openMicrophone(bool quiz)
{
    setMicVisible(false);
    setSubpanel(OnboardingSubpanel::microphone);
    if (!quiz)
        return;
    // The quiz gets only devices that are neither virtual nor marked unusable; without a manager
    // the list is empty.
    std::vector<MicDevice> usable;
    if (const MicrophoneManager* manager = m_store.store().microphones()) {
        for (const MicDevice& device : manager->devices()) {
            if (!device.isVirtual() && !device.unusable)
                usable.push_back(device);
        }
    }
    micTests().session().startQuiz(usable);
}

void OnboardingModel::closeSubpanel()
{
    m_subpanel = OnboardingSubpanel::none;
    if (m_flow->current() == OnboardingStep::micTest) {
        // The check begins afresh, since the user may have picked another microphone in the panel.
        m_micCheck.restart(now());
        m_micState = MicStepState::listening;
    }
    Q_EMIT changed();
}

// The sub-panel is cleared before the flow moves, because the resulting stepChanged calls
// setMicVisible, which keeps the meter closed while a panel is open. The same order holds in next
// and back.
void OnboardingModel::skip()
{
    m_subpanel = OnboardingSubpanel::none;
    if (m_flow->current() == OnboardingStep::micTest)
        m_flow->skipMicTest(m_micState);
    else
        m_flow->skip();
}

void OnboardingModel::next()
{
    m_subpanel = OnboardingSubpanel::none;
    m_flow->next();
}

void OnboardingModel::back()
{
    m_subpanel = OnboardingSubpanel::none;
    m_flow->back();
}

OnboardingModel::StepTexts OnboardingModel::texts(OnboardingStep step)
{
    switch (step) {
    case OnboardingStep::micTest:
        return {K::obMicTitle, K::obMicSub};
    case OnboardingStep::keys:
        return {K::obKeysTitle, K::obKeysSub};
    case OnboardingStep::practicePersonal:
        return {K::obP1Title, std::nullopt};
    case OnboardingStep::practiceEmail:
        return {K::obP2Title, std::nullopt};
    case OnboardingStep::data:
        return {K::obDataTitle, K::obDataSub};
    // These steps share the icon texts below. They are listed instead of using a default label, so
    // compilers can warn about a new step without a case.
    case OnboardingStep::welcome:
    case OnboardingStep::signIn:
    case OnboardingStep::permissions:
    case OnboardingStep::meetIcon:
    case OnboardingStep::done:
        break;
    }
    return {K::obIconTitle, K::obIconSub};
}

bool OnboardingModel::micFailing() const
{
    return m_micState == MicStepState::notHeard || m_micState == MicStepState::unavailable;
}

bool OnboardingModel::skipShown() const
{
    return OnboardingFlow::canSkip(step(), m_micState);
}

bool OnboardingModel::continueEnabled() const
{
    return step() != OnboardingStep::micTest || !micFailing();
}

Lang OnboardingModel::lang() const
{
    return m_store.store().lang();
}

const ShortcutSet& OnboardingModel::shortcuts() const
{
    return m_store.store().shortcuts();
}

TalkKey OnboardingModel::talk() const
{
    return m_store.store().talkKey();
}

std::string OnboardingModel::talkKey() const
{
    return talk().spoken(lang());
}

// The talk key's spoken name goes into the "{0}" of the tip, and the key source decides which tip
// is used.
std::string OnboardingModel::holdTip() const
{
    return L10n::replacing(L10n::t(PermissionSetup::holdTip(m_store.store().keySource()), lang()), "{0}", talkKey());
}

// Looks for a selected row among the physical microphones, then among the others, then takes the
// one in use, and last the built-in microphone's text. Without a manager the options stay at their
// defaults.
std::string OnboardingModel::micName() const
{
    MicPickerOptions options;
    if (const MicrophoneManager* manager = m_store.store().microphones())
        options = MicPickerOptions::make(manager->devices(), manager->settings());
    std::optional<std::string> name = firstSelected(options.physical);
    if (!name)
        name = firstSelected(options.other);
    if (!name)
        name = options.inUse;
    if (!name)
        return std::string(L10n::t(K::obBuiltInMic, lang()));
    // A device name is often in Latin letters, so it is isolated to keep its direction from
    // disturbing the Arabic text around it.
    return lang() == Lang::ar ? BidiText::isolate(*name) : *name;
}

double OnboardingModel::meterLevel() const
{
    return meterOverride ? *meterOverride : micTests().session().meter().level();
}

MicTestsModel& OnboardingModel::micTests() const
{
    return m_store.micTests();
}

std::vector<std::string> OnboardingModel::keyCaps() const
{
    return talk().caps();
}

std::string OnboardingModel::keyCapName() const
{
    return talk().capName(lang());
}

bool OnboardingModel::alternativeKeysOn() const
{
    return ShortcutPanel::alternativeOn(shortcuts(), m_store.store().hasFnKey() ? FnKey::present : FnKey::absent);
}

// Flips the state as read from the current shortcuts; no separate flag is kept that could drift
// from them.
void OnboardingModel::switchKeyPreset()
{
    m_store.store().setAlternativeKeys(!alternativeKeysOn());
}

// Asks the store for the tone of the demo's application; without one, the casual tone and the
// demo's own label are joined with a middle dot.
std::string OnboardingModel::toneLabel(PracticeDemo demo) const
{
    if (auto label = m_store.store().toneLabel(AppContext {.appId = std::string(appId(demo))}))
        return *label;
    return std::string(L10n::t(K::toneCasual, lang())) + " · "
        + std::string(L10n::t(demo == PracticeDemo::email ? K::labelEmail : K::labelPersonal, lang()));
}

std::vector<OnboardingDataRow> OnboardingModel::dataRows() const
{
    const auto& account = m_store.store().fetchedAccount();
    // An account that was fetched but carries no features counts as missing, and the flow's
    // context is used instead.
    if (account && account->features)
        return OnboardingData::rows(account->features);
    return OnboardingData::rows(m_flow->context().features);
}

bool OnboardingModel::dataSwitch(OnboardingDataRow row) const
{
    return m_store.store().profileSwitch(settingsRow(row));
}

void OnboardingModel::setDataSwitch(OnboardingDataRow row, bool on)
{
    m_store.store().setProfileSwitch(settingsRow(row), on);
    Q_EMIT changed();
}

void OnboardingModel::closePrivacyNotice(const std::vector<OnboardingDataRow>& rows)
{
    const auto key = PrivacyNotice::keyShownByOnboarding(rows, m_store.store().accountUserId());
    // Nothing happens when the rows and account give no key, or when that banner is already
    // closed.
    if (key && !m_store.store().banners().isClosed(*key))
        m_store.store().closeBanner(*key);
}

// The model is built without a Qt parent and owned by the unique_ptr, so the returned reference
// holds as long as this object lives. Later calls give the same one.
MicrophonePanelModel& OnboardingModel::microphonePanel()
{
    if (!m_microphonePanel)
        m_microphonePanel = std::make_unique<MicrophonePanelModel>(m_store);
    return *m_microphonePanel;
}

ShortcutsPanelModel& OnboardingModel::shortcutsPanel()
{
    if (!m_shortcutsPanel)
        m_shortcutsPanel = std::make_unique<ShortcutsPanelModel>(m_store);
    return *m_shortcutsPanel;
}

} // namespace zorvi::app
