/*
 * Turns choices on the styles page, in the website sheet and in the wizard into saved settings.
 * Tones, placements and the clean-up level become a StyleChange computed on style() and go through
 * saveStyle or saveStyleOutcome, which keep them pending until they are sent. The sign-off takes
 * another path: writeStyles sends the edited styles and leaves nothing pending. The callbacks for
 * adding and removing a website compare a sheet or session number, so that a late one does not
 * touch a newer sheet or another account.
 */
#include "SettingsStore/SettingsStore.h"

#include "Interface/L10n.h"
#include "Output/AppContext.h"
#include "Settings/StyleEditing.h"
#include "Styles/WebsiteInput.h"
#include "Text/Unicode.h"

#include <algorithm>

namespace zorvi {

namespace {

bool saved(const WriteOutcome& outcome)
{
    return std::holds_alternative<WriteSaved>(outcome);
}

} // namespace

// Pending changes are laid over the saved settings, so a choice shows at once, before the service
// has answered, and the next choice builds on it.
StyleModel SettingsStore::style() const
{
    // Without a profile the defaults have no tones, no overrides and the light clean-up.
    const UserSettings noProfile;
    const UserSettings& settings = m_profile ? m_profile->settings : noProfile;
    return StyleModel(m_pendingStyle.applied(settings), m_styleTargets, StyleModel::desktopCanMatch);
}

StyleSettingsModel SettingsStore::styleSettings() const
{
    return m_profile ? m_profile->settings.styles : StyleSettingsModel::empty();
}

bool SettingsStore::signOffUsesSnippet() const
{
    std::vector<std::string> ids;
    if (m_profile) {
        std::ranges::transform(
            m_profile->snippets, std::back_inserter(ids), [](const Snippet& snippet) { return snippet.id; });
    }
    return StyleEditing::signOffUsesSnippet(styleSettings().signOff, ids);
}

void SettingsStore::setStyleTab(StyleCategory tab)
{
    m_styleTab = tab;
    notify(StoreChange::styleTab);
}

void SettingsStore::chooseTone(Tone tone, StyleCategory category)
{
    saveStyle(style().choose(tone, category));
}

void SettingsStore::moveApp(const StyleApp& app, StyleCategory category)
{
    saveStyle(style().move(app, category));
    setStyleTab(category);
    highlight(app.id);
}

void SettingsStore::setCleanupLevel(CleanupLevel level)
{
    saveStyle(style().setCleanupLevel(level));
}

void SettingsStore::openAddWebsite(StyleCategory category)
{
    open(AddWebsiteSheet {});
    editForm([category](SheetForm& form) { form.websiteCategory = category; });
}

void SettingsStore::submitWebsite()
{
    if (m_form.saving)
        return;
    setFormError(std::nullopt);
    StyleModel model = style();
    const StyleCategory category = m_form.websiteCategory;
    StyleChange change;
    // The id to highlight once the sheet closes. A row already in the model keeps its own id; a
    // new host h gets site:h and a new application a gets app:a.
    std::string rowId;
    // A site or application the catalogue or the user already placed is moved, not added twice.
    if (!m_form.app.empty()) {
        const std::optional<StyleApp> row = model.installedApp(m_form.app);
        change = row ? model.move(*row, category) : model.addApp(m_form.app, category);
        rowId = row ? row->id : "app:" + m_form.app;
    } else {
        const std::optional<std::string> host = WebsiteInput::normalize(m_form.website);
        if (!host) {
            setFormError(std::string(L10n::t(K::errWebsite, m_lang)), {SheetForm::Field::website});
            return;
        }
        const std::optional<StyleApp> row = model.app(*host);
        change = row ? model.move(*row, category) : model.addWebsite(*host, category);
        rowId = row ? row->id : "site:" + *host;
    }
    // No toast on refusal, because the open form shows it. The number from beginSheetSave ties the
    // answer to this sheet.
    saveStyleOutcome(
        change, false, m_alive.weakly([this, category, rowId, number = beginSheetSave()](WriteOutcome outcome) {
            // The answer of an earlier sheet's add neither marks nor closes a sheet opened since.
            if (!endSheetSave(number))
                return;
            if (const auto* refused = std::get_if<WriteInvalid>(&outcome)) {
                setFormError(
                    refused->code == "invalid" ? std::string(L10n::t(K::errWebsite, m_lang)) : couldNotSaveText(),
                    {SheetForm::Field::website});
                return;
            }
            // A change not sent now stays pending and goes with a later flush.
            setSheet(std::nullopt);
            setStyleTab(category);
            highlight(rowId);
        }));
}

// A field that is empty or holds only white space is not marked. This check only adds an error and
// does not clear an earlier one.
void SettingsStore::validateWebsiteField()
{
    const std::string typed = Unicode::trimWhitespaceAndNewlines(m_form.website);
    if (!typed.empty() && !WebsiteInput::normalize(typed))
        setFormError(std::string(L10n::t(K::errWebsite, m_lang)), {SheetForm::Field::website});
}

void SettingsStore::removeWebsite(const std::string& host)
{
    StyleModel model = style();
    const std::optional<StyleApp> row = model.app(host);
    // The catalogue's sites can be moved but not removed.
    if (!row || !row->isUserOwn())
        return;
    // Read before the removal is computed, so that undo can put the site back where it was.
    const StyleCategory former = model.category(*row);
    const int session = m_session;
    saveStyleOutcome(
        model.removeWebsite(host), true, m_alive.weakly([this, host, former, session](WriteOutcome outcome) {
            if (!saved(outcome))
                return;
            Toast toast {m_newId(), std::string(L10n::t(K::removed, m_lang)), {}, false, std::nullopt, {}};
            toast.undo = m_alive.weakly([this, host, former, session] {
                // An undo offered before a sign-out must not touch the next account.
                if (session == m_session)
                    saveStyle(style().addWebsite(host, former));
            });
            show(std::move(toast));
        }));
}

void SettingsStore::setWizard(std::optional<StyleWizard> wizard)
{
    m_wizard = wizard;
    notify(StoreChange::wizard);
}

void SettingsStore::openWizard()
{
    setWizard(StyleWizard {StyleWizard::Step::intro});
}

// The step works on copies of the wizard and the model and returns the change to save. The model
// copy is thrown away, since saveStyle merges the change into m_pendingStyle and style() builds a
// new model from there. A finished wizard is taken away at once, without waiting for the save.
void SettingsStore::stepWizard(const std::function<StyleChange(StyleWizard&, StyleModel&)>& step)
{
    if (!m_wizard)
        return;
    StyleWizard wizard = *m_wizard;
    StyleModel model = style();
    const StyleChange change = step(wizard, model);
    setWizard(wizard.isFinished ? std::nullopt : std::optional<StyleWizard> {wizard});
    saveStyle(change);
}

void SettingsStore::wizardChoose(Tone tone)
{
    stepWizard([tone](StyleWizard& wizard, StyleModel& model) { return wizard.choose(tone, model); });
}

void SettingsStore::wizardNext()
{
    stepWizard([](StyleWizard& wizard, StyleModel& model) { return wizard.next(model); });
}

void SettingsStore::wizardSkip()
{
    stepWizard([](StyleWizard& wizard, StyleModel& model) { return wizard.skip(model); });
}

// Going back only moves the wizard: no StyleChange is made, so tones chosen before stay saved or
// pending.
void SettingsStore::wizardBack()
{
    if (!m_wizard)
        return;
    StyleWizard wizard = *m_wizard;
    wizard.back();
    setWizard(wizard);
}

// Writes only on a real change: with abc stored as the name, a draft of abc with spaces around it
// is trimmed and sends nothing. An empty draft removes the name.
void SettingsStore::commitSignOffName()
{
    const std::string name = Unicode::trimWhitespaceAndNewlines(m_signOffNameDraft);
    // A name typed while the sign-off is a snippet always switches it to the name.
    if (!signOffUsesSnippet() && name == styleSettings().signOff.name.value_or(""))
        return;
    // Name and snippet exclude each other: the first member is the name, the second the snippet's
    // id, and setting one empties the other.
    writeStyles([name](StyleSettingsModel styles) {
        styles.signOff = {name.empty() ? std::nullopt : std::optional<std::string> {name}, std::nullopt};
        return styles;
    });
}

void SettingsStore::setSignOff(const std::string& snippetId, Saved done)
{
    writeStyles(
        [snippetId](StyleSettingsModel styles) {
            styles.signOff = {std::nullopt, snippetId};
            return styles;
        },
        std::move(done));
}

// The edit runs on the settings current when the request is sent and, after a conflict, once more
// on the service's, so it must bear being called twice. The patch holds only the styles key and
// leaves other settings alone.
void SettingsStore::writeStyles(StylesEdit edit, Saved done)
{
    writeRecomputedOutcome(
        [edit = std::move(edit)](const UserSettings& settings) {
            return Json::object_t {{"styles", StyleEditing::payload(edit(settings.styles))}};
        },
        Offline::toast,
        [done = std::move(done)](WriteOutcome outcome) {
            if (done)
                done(saved(outcome));
        });
}

// Works before a profile has loaded by falling back to the settings in the cache, unlike style(),
// which then starts from the defaults. The result is empty when the model has no label for the
// application or site.
std::optional<std::string> SettingsStore::toneLabel(const AppContext& context) const
{
    const UserSettings settings = m_profile ? m_profile->settings : m_cache.offlineSettings();
    // Every target counts for a dictation, shown on the styles page or not.
    const StyleModel model(m_pendingStyle.applied(settings), m_styleTargets);
    const auto label = model.toneLabel(context.appId, context.site);
    if (!label)
        return std::nullopt;
    return L10n::toneLabel(label->first, label->second, m_lang);
}

} // namespace zorvi
