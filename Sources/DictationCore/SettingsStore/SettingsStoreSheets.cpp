/*
 * Runs the sheets that add and edit words, corrections and spellings, and the writes for rows and
 * transforms. open fills the form, submitSheet checks it and builds a write body, and the answer
 * closes the sheet only if it is still the one submitted. m_sheetSaves is the number that ties an
 * answer to its sheet. Spelling changes are functions applied to the settings at write time, while
 * the other items are added, edited or removed by collection and id.
 */
#include "SettingsStore/SettingsStore.h"

#include "Interface/L10n.h"
#include "Profile/ProfileServicePort.h"
#include "Settings/SpellingMap.h"
#include "SettingsStore/SheetRules.h"
#include "Text/Unicode.h"

#include <nlohmann/json.hpp>

namespace zorvi {

void SettingsStore::editForm(const std::function<void(SheetForm&)>& edit)
{
    edit(m_form);
    notify(StoreChange::form);
}

// The three body makers send nothing themselves. The body holds its own copies and leaves them
// unchanged when called, so it can be called again with another revision.
SettingsStore::WriteBody SettingsStore::addItem(ProfileCollection collection, Json::object_t fields) const
{
    return [client = m_client, collection, fields = std::move(fields)](
               std::int64_t revision, ProfileRetry::Done done) { client->add(collection, fields, revision, done); };
}

SettingsStore::WriteBody SettingsStore::editItem(
    ProfileCollection collection, std::string id, Json::object_t fields) const
{
    return [client = m_client, collection, id = std::move(id), fields = std::move(fields)](std::int64_t revision,
               ProfileRetry::Done done) { client->edit(collection, id, fields, revision, done); };
}

SettingsStore::WriteBody SettingsStore::removeItem(ProfileCollection collection, std::string id) const
{
    return [client = m_client, collection, id = std::move(id)](
               std::int64_t revision, ProfileRetry::Done done) { client->remove(collection, id, revision, done); };
}

void SettingsStore::open(SheetKind sheet)
{
    m_form.reset();
    // Makes the number of a running save stale. If save 5 is running, opening a sheet moves the
    // counter to 6, and the answer to 5 is then turned away by endSheetSave.
    ++m_sheetSaves;
    if (const auto* edit = std::get_if<EditReplacementSheet>(&sheet)) {
        // Editing a correction needs the from and to fields, so the mode is set along with them.
        m_form.mode = SheetForm::Mode::correct;
        m_form.from = edit->replacement.from;
        m_form.to = edit->replacement.to;
    } else if (const auto* edit = std::get_if<EditWordSheet>(&sheet)) {
        m_form.term = edit->entry.term;
    }
    // The form is filled and announced before the sheet appears, so the sheet never shows the
    // fields of the one before.
    notify(StoreChange::form);
    setSheet(std::move(sheet));
}

// Returns the number the caller must hand back to endSheetSave when the answer comes.
int SettingsStore::beginSheetSave()
{
    m_form.saving = true;
    notify(StoreChange::form);
    return ++m_sheetSaves;
}

bool SettingsStore::endSheetSave(int number)
{
    // A sheet opened since has a form of its own: an older answer leaves it alone.
    if (number != m_sheetSaves)
        return false;
    m_form.saving = false;
    notify(StoreChange::form);
    return true;
}

void SettingsStore::submitSheet()
{
    // A second submit during a save is ignored, so an item is not added twice.
    if (!m_sheet || m_form.saving)
        return;
    if (std::holds_alternative<AddWebsiteSheet>(*m_sheet)) {
        submitWebsite();
        return;
    }
    if (std::holds_alternative<DeleteAccountSheet>(*m_sheet)) {
        confirmDeleteAccount();
        return;
    }
    setFormError(std::nullopt);
    // Taken as copies because the notices sent further down run other code before the write is
    // built.
    const SheetKind sheet = *m_sheet;
    const SheetForm::Mode mode = m_form.mode;
    const std::string term = Unicode::trimWhitespaceAndNewlines(m_form.term);
    const std::string from = Unicode::trimWhitespaceAndNewlines(m_form.from);
    const std::string to = Unicode::trimWhitespaceAndNewlines(m_form.to);
    // Checked before beginSheetSave, so a refused form is never marked as saving and can be
    // corrected at once.
    if (const auto problem = SheetRules::check(sheet, m_form)) {
        setFormError(std::string(L10n::t(problem->message, m_lang)), problem->fields);
        return;
    }

    // beginSheetSave runs here, while the callback is being made, not when the answer comes, so
    // the form is already saving when the write starts. A failed save clears that mark and leaves
    // the sheet open with its text.
    auto closeWhenSaved = m_alive.weakly([this, number = beginSheetSave()](bool saved) {
        // Only the sheet that was submitted closes: one opened since stays.
        if (endSheetSave(number) && saved)
            setSheet(std::nullopt);
    });
    if (std::holds_alternative<AddSpellingSheet>(sheet)) {
        writeSpelling(
            [from, to](std::map<std::string, std::string> spelling) {
                // An existing entry for the same word is overwritten.
                spelling[from] = to;
                return spelling;
            },
            closeWhenSaved);
        return;
    }
    WriteBody body;
    // The edit sheets must be tested before the mode: open sets the correct mode for a replacement
    // edit too, which would otherwise be added as a second item.
    if (const auto* edit = std::get_if<EditWordSheet>(&sheet))
        body = editItem(ProfileCollection::dictionary, edit->entry.id, {{"term", term}});
    else if (const auto* edit = std::get_if<EditReplacementSheet>(&sheet))
        body = editItem(ProfileCollection::replacements, edit->replacement.id, {{"from", from}, {"to", to}});
    else if (mode == SheetForm::Mode::correct)
        body = addItem(ProfileCollection::replacements, {{"from", from}, {"to", to}});
    else
        body = addItem(ProfileCollection::dictionary, {{"term", term}});
    write(std::move(body), closeWhenSaved);
}

void SettingsStore::toggleStar(const DictionaryRow& row, Saved done)
{
    const ProfileCollection collection
        = row.kind == DictionaryRow::Kind::correction ? ProfileCollection::replacements : ProfileCollection::dictionary;
    // Sends the opposite of the star the row was showing, not of what the profile holds by now.
    write(editItem(collection, row.id, {{"starred", !row.starred}}), std::move(done));
}

// Removes the row and, once that is saved, offers an undo. The undo adds the text back as a new
// item.
void SettingsStore::remove(const DictionaryRow& row)
{
    // Adding back sends only the text: the star, the imported mark and the counts stay lost.
    Json::object_t restored;
    ProfileCollection collection = ProfileCollection::dictionary;
    if (row.kind == DictionaryRow::Kind::correction) {
        collection = ProfileCollection::replacements;
        restored = {{"from", row.wrong.value_or("")}, {"to", row.text}};
    } else {
        restored = {{"term", row.text}};
    }
    // The callback captures copies of the collection and fields, as the row passed in may be gone
    // when the answer comes.
    write(removeItem(collection, row.id), m_alive.weakly([this, collection, restored](bool saved) {
        if (!saved)
            return;
        Toast toast {m_newId(), std::string(L10n::t(K::removed, m_lang)), {}, false, std::nullopt, {}};
        toast.undo = m_alive.weakly([this, collection, restored] { write(addItem(collection, restored)); });
        show(std::move(toast));
    }));
}

void SettingsStore::highlight(const std::string& rowId)
{
    m_highlightedRow = rowId;
    // Highlighting the same row again renews the time.
    m_highlightedAt = m_clock();
    notify(StoreChange::highlightedRow);
}

// Also true while there is no profile.
bool SettingsStore::dictionaryIsEmpty() const
{
    return !m_profile || (m_profile->dictionary.empty() && m_profile->replacements.empty());
}

std::vector<SpellingPreset> SettingsStore::presets() const
{
    std::optional<std::string> dialect;
    if (m_profile)
        dialect = m_profile->settings.dialect;
    return m_presetLists.list(dialect);
}

std::vector<SpellingPair> SettingsStore::customSpellings() const
{
    return SpellingPreset::customPairs(
        m_profile ? m_profile->settings.spelling : std::map<std::string, std::string> {}, presets());
}

void SettingsStore::writeSpelling(SpellingChange change, Saved done)
{
    writeRecomputedOutcome(
        [change = std::move(change)](const UserSettings& settings) {
            // Works on the settings handed in at write time, not on a map captured earlier, so a
            // change should depend on nothing but its argument.
            return Json::object_t {{"spelling", SpellingMap::resolve(settings.spelling, change(settings.spelling))}};
        },
        Offline::toast,
        [done](WriteOutcome outcome) {
            if (done)
                done(std::holds_alternative<WriteSaved>(outcome));
        });
}

// Stores the word that was not chosen as the key and the chosen one as its value. With preferred
// "colour" and variant "color", choosing "color" stores colour to color.
void SettingsStore::choose(const SpellingPreset& preset, const std::string& chosen, Saved done)
{
    const std::string key = chosen == preset.preferred ? preset.variant : preset.preferred;
    writeSpelling(
        [key, chosen](std::map<std::string, std::string> spelling) {
            spelling[key] = chosen;
            // Drops the opposite entry from an earlier choice; with both present, each word would
            // be replaced by the other.
            spelling.erase(chosen);
            return spelling;
        },
        std::move(done));
}

void SettingsStore::removeSpelling(const std::string& variant, Saved done)
{
    writeSpelling(
        [variant](std::map<std::string, std::string> spelling) {
            // Erasing a word that is not there changes nothing.
            spelling.erase(variant);
            return spelling;
        },
        std::move(done));
}

void SettingsStore::addTransform(
    const TransformDraft& draft, std::function<void(WriteOutcome, std::optional<std::string>)> done)
{
    // The ids known before the write are kept so that the new transform can be told apart
    // afterwards, even from one with the same name.
    std::set<std::string> before;
    if (m_profile) {
        for (const CustomTransform& transform : m_profile->transforms)
            before.insert(transform.id);
    }
    writeItemOutcome(addItem(ProfileCollection::transforms, draft.fields()),
        [this, before, name = draft.name, done](WriteOutcome outcome) {
            std::optional<std::string> id;
            // Relies on m_profile holding the saved list by the time the outcome arrives. After a
            // failed write, or without a profile, done gets no id.
            if (std::holds_alternative<WriteSaved>(outcome) && m_profile)
                id = TransformsModel::addedId(before, m_profile->transforms, name);
            if (done)
                done(std::move(outcome), std::move(id));
        });
}

void SettingsStore::editTransform(const std::string& id, const TransformDraft& draft, Finished done)
{
    writeItemOutcome(editItem(ProfileCollection::transforms, id, draft.fields()), std::move(done));
}

void SettingsStore::deleteTransform(const std::string& id, Finished done)
{
    writeItemOutcome(removeItem(ProfileCollection::transforms, id), std::move(done));
}

} // namespace zorvi
