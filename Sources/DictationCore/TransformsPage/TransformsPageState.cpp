/*
 * Holds the state behind the transforms page: the screen shown, the draft being edited, its
 * errors, its shortcut, and the polish instructions with their autosave. An edit of the draft is
 * checked against a freshly built model, then either queued in the current session's saver or held
 * back. The saver calls back into `save`, which adds or edits through the backend, and the answer
 * returns through `added` and `serverAnswer`. Sessions let a run that is no longer on screen
 * finish its save while a newer one uses the shared draft, so answers are matched to `m_session`
 * before they touch what the page shows. The state's setters end in `changed`, which is how the
 * page learns that it must redraw.
 */
#include "TransformsPage/TransformsPageState.h"

#include "Styles/PolishOptions.h"

#include <algorithm>

namespace zorvi {

namespace {

// Success wins over any code. A refusal is told from a failure only by whether the service gave a
// validation code: "duplicate" gives refused, no code gives failed.
AutosaveOutcome outcomeOfTransformWrite(const TransformWrite& write)
{
    if (write.ok)
        return AutosaveOutcome::saved;
    return write.invalidCode ? AutosaveOutcome::refused : AutosaveOutcome::failed;
}

// The editor shows the chord's own error apart, and a chord error alone never stops a save.
bool blocksSaving(const TransformError& error)
{
    // Used by `editDraft` to decide whether a draft may go to the saver. Any kind of error added
    // later stops saving unless it is exempted here.
    return !error.is<TransformError::Shortcut>();
}

} // namespace

// One run of the editor, from opening it to leaving it. A new transform's run
// takes the id its first add gets, so that its later saves are edits.
class TransformsPageState::Session final : public std::enable_shared_from_this<Session> {
public:
    using MakeSend = std::function<Autosave<TransformDraft>::Save(Session* owner)>;

    // `makeSend` runs while the object is still under construction and owned by no shared pointer.
    // It may keep the `owner` pointer, but must not call `shared_from_this` before a save is
    // really sent.
    Session(std::optional<std::string> transformId, After schedule, const MakeSend& makeSend)
        : id(std::move(transformId))
        , save(TransformsModel::autosaveDelay, std::move(schedule), makeSend(this))
    { }

    // Empty until the first add succeeds. `save` chooses between add and edit by it, and
    // `deleteTransform` uses it to tell whether there is anything to remove yet.
    std::optional<std::string> id;
    Autosave<TransformDraft> save;
    // Cut off by a sign-out: its late answers bind and show nothing.
    bool dropped {false};
    // Deleted while its first add was in flight: what that add makes is deleted in turn.
    bool deleteWhenAdded {false};
    // The chord last recorded or cleared in this run; a chord recorded after
    // the last edit is in no saved draft, yet must be bound once the add answers.
    std::optional<KeyChord> shortcut;
};

TransformsPageState::TransformsPageState(Backend backend)
    : m_backend(std::move(backend))
{
    // The session is replaced but never left null, and the other methods use it without checking.
    m_session = makeSession(std::nullopt);
    m_instructionsSave
        = std::make_unique<Autosave<std::vector<std::string>>>(TransformsModel::autosaveDelay, m_backend.schedule,
            [this](const std::vector<std::string>& instructions, std::function<void(AutosaveOutcome)> completion) {
                saveInstructions(instructions, std::move(completion));
            });
    m_instructionsSave->onStatus = [this](AutosaveStatus) { changed(); };
}

TransformsPageState::~TransformsPageState() = default;

std::shared_ptr<TransformsPageState::Session> TransformsPageState::makeSession(std::optional<std::string> id)
{
    const AliveGuard::Token alive = m_alive.token();
    // The saver lives inside its session, so the session exists whenever the saver sends.
    auto session = std::make_shared<Session>(std::move(id), m_backend.schedule, [this, alive](Session* owner) {
        // `owner` is a plain pointer because the session owns this function through its saver. A
        // shared pointer here would make a cycle and the session would never be freed.
        return [this, alive, owner](const TransformDraft& draft, std::function<void(AutosaveOutcome)> done) {
            if (!alive.alive()) {
                // The saver still gets an outcome when the page state is gone, without `this`
                // being touched.
                done(AutosaveOutcome::failed);
                return;
            }
            // From here the request shares ownership of the session, so the session outlives its
            // removal from `m_session` and `m_earlier` until the answer has come.
            save(owner->shared_from_this(), draft, std::move(done));
        };
    });
    Session* const owner = session.get();
    session->save.onStatus = [this, alive, owner](AutosaveStatus) {
        // Sessions that left the editor go on saving, but their status is not on screen, so they
        // cause no redraw.
        if (alive.alive() && m_session.get() == owner)
            changed();
    };
    return session;
}

void TransformsPageState::changed()
{
    // Copied: the page may replace the handler from inside it.
    const std::function<void()> handler = onChange;
    if (handler)
        handler();
}

void TransformsPageState::setScreen(Screen screen)
{
    m_screen = screen;
    changed();
}

void TransformsPageState::setDraft(TransformDraft draft)
{
    m_draft = std::move(draft);
    changed();
}

void TransformsPageState::setRecording(bool recording)
{
    m_recording = recording;
    changed();
}

void TransformsPageState::setShortcutError(std::optional<ShortcutError> error)
{
    m_shortcutError = std::move(error);
    changed();
}

void TransformsPageState::setInstructions(std::vector<std::string> instructions)
{
    m_instructions = std::move(instructions);
    changed();
}

TransformsModel TransformsPageState::model() const
{
    // Built anew on each call, so checks use the backend's present transforms and shortcuts, not
    // those from when the editor opened.
    return {m_backend.transforms(), m_backend.shortcuts()};
}

AutosaveStatus TransformsPageState::editorStatus() const
{
    // A sample's status comes first, then idle while the draft is held back by an error, and only
    // then the saver's own status.
    if (m_sampleStatus)
        return *m_sampleStatus;
    return m_heldBack ? AutosaveStatus::idle : m_session->save.status();
}

AutosaveStatus TransformsPageState::instructionsStatus() const
{
    return m_instructionsSave->status();
}

std::optional<std::string> TransformsPageState::editingId() const
{
    return m_session->id;
}

std::vector<TransformError> TransformsPageState::errors() const
{
    // Errors about a name, a prompt or a sample appear only once that field has been touched. If
    // only the prompt was edited and validation reports `NameRequired`, the error stays hidden
    // here although `editDraft` already holds the save back. Kinds not named in the chain are
    // shown at once.
    std::vector<TransformError> shown;
    for (const TransformError& error : model().validate(m_draft)) {
        bool show = true;
        if (error.is<TransformError::NameRequired>())
            show = m_touched.contains(Field::name());
        else if (error.is<TransformError::PromptRequired>())
            show = m_touched.contains(Field::prompt());
        else if (const auto* shortSample = std::get_if<TransformError::SampleTooShort>(&error.value))
            show = m_touched.contains(Field::sample(shortSample->position));
        else if (const auto* longSample = std::get_if<TransformError::SampleTooLong>(&error.value))
            show = m_touched.contains(Field::sample(longSample->position));
        else if (error.is<TransformError::Shortcut>())
            show = false;
        if (show)
            shown.push_back(error);
    }
    // The local check may have found the same error as the service, and it should be listed once.
    if (m_serverError && std::find(shown.begin(), shown.end(), *m_serverError) == shown.end())
        shown.push_back(*m_serverError);
    return shown;
}

AutoApply TransformsPageState::autoApply() const
{
    // Settings that are not there count as no transform chosen, which leaves the model with the
    // remembered choice.
    const std::optional<UserSettings> settings = m_backend.settings();
    return model().autoApply(settings ? settings->autoApplyTransform : std::nullopt, m_backend.rememberedChoice());
}

// --- Screens ---

void TransformsPageState::openPolish()
{
    // The screen edits its own copy of the instructions. Filling it goes through `setInstructions`
    // alone, so opening the screen queues no save.
    const std::optional<UserSettings> settings = m_backend.settings();
    setInstructions(settings ? settings->polish.instructions : std::vector<std::string> {});
    setScreen(Screen::polish);
}

void TransformsPageState::openEditor(const std::optional<CustomTransform>& transform)
{
    // The limit stops only a new transform. With the list full, an existing one still opens for
    // editing.
    if (!transform && m_backend.transforms().size() >= TransformsModel::maxCustom)
        return;
    stopRecording();
    // An earlier run whose save is still waiting or in flight finishes it in the background.
    m_earlier.push_back(m_session);
    // The run being left was added first, so it passes the same test and stays only if it has
    // something unsaved. The list is what lets `signedOut` reach such runs.
    std::erase_if(m_earlier, [](const std::shared_ptr<Session>& session) { return !session->save.hasUnsaved(); });
    // From this point an answer for the previous run no longer matches `m_session`, so it cannot
    // put its error on the new draft.
    m_session = makeSession(transform ? std::optional(transform->id) : std::nullopt);
    m_touched.clear();
    m_serverError.reset();
    m_heldBack = false;
    m_sampleStatus.reset();
    setShortcutError(std::nullopt);
    setDraft(transform ? TransformDraft::of(*transform, m_backend.shortcuts().customChord(transform->id))
                       : TransformDraft {});
    m_session->shortcut = m_draft.shortcut;
    setScreen(Screen::editor);
}

void TransformsPageState::back()
{
    stopRecording();
    // The session stays current after the list is shown, so a late answer to a first add still
    // gives it its id and binds the chord in the draft.
    m_session->save.flush();
    m_instructionsSave->flush();
    setScreen(Screen::list);
}

void TransformsPageState::deleteTransform()
{
    stopRecording();
    const std::shared_ptr<Session> session = m_session;
    // Read before `cancel`, so that it tells whether an add was under way when the user pressed
    // delete.
    const bool adding = !session->id && session->save.isSending();
    session->save.cancel();
    if (!session->id) {
        // Without this the add in flight would bring back the transform the user just deleted.
        session->deleteWhenAdded = adding;
        setScreen(Screen::list);
        return;
    }
    // With an id the editor stays open until the service answers. Only a successful answer leads
    // to the list, through `deleted`.
    const std::string id = *session->id;
    m_backend.remove(id, m_alive.weakly([this, session, id](TransformWrite write) { deleted(session, id, write); }));
}

void TransformsPageState::deleted(
    const std::shared_ptr<Session>& session, const std::string& id, const TransformWrite& write)
{
    // The chord and the remembered choice are dropped only after the service confirmed the
    // deletion, so a failed one leaves both in place.
    if (!write.ok || session->dropped)
        return;
    ShortcutSet shortcuts = m_backend.shortcuts();
    if (shortcuts.customChord(id)) {
        shortcuts.removeCustom(id);
        m_backend.applyShortcuts(shortcuts);
    }
    if (m_backend.rememberedChoice() == TransformsModel::ref(id))
        m_backend.rememberChoice(std::nullopt);
    // If the user has opened another transform in the meantime, the clean-up above still happens
    // but their screen is left alone.
    if (session == m_session) {
        session->id.reset();
        setScreen(Screen::list);
    }
}

void TransformsPageState::signedOut()
{
    stopRecording();
    m_session->save.cancel();
    // Cancelling deals with the saver; the flag deals with answers to requests already sent, which
    // `added` and `deleted` then ignore. Earlier runs need both as well.
    m_session->dropped = true;
    for (const std::shared_ptr<Session>& session : m_earlier) {
        session->save.cancel();
        session->dropped = true;
    }
    m_instructionsSave->cancel();
    m_earlier.clear();
    m_session = makeSession(std::nullopt);
    setScreen(Screen::list);
}

// --- Saving the editor ---

void TransformsPageState::save(const std::shared_ptr<Session>& session, const TransformDraft& draft,
    std::function<void(AutosaveOutcome)> completion)
{
    if (session->id) {
        // The callback holds the session, and with it the saver that `completion` reports to. The
        // completion runs even if the page state is gone; only the page's own update is skipped.
        m_backend.edit(*session->id, draft,
            [this, alive = m_alive.token(), session, completion = std::move(completion)](TransformWrite write) {
                if (alive.alive())
                    serverAnswer(session, write);
                completion(outcomeOfTransformWrite(write));
            });
        return;
    }
    m_backend.add(
        draft, [this, alive = m_alive.token(), session, completion = std::move(completion)](TransformWrite write) {
            // The session learns its id before the saver may send a newer draft,
            // so that a change made during the first add goes out as an edit.
            if (alive.alive()) {
                added(session, write);
                serverAnswer(session, write);
            }
            completion(outcomeOfTransformWrite(write));
        });
}

void TransformsPageState::added(const std::shared_ptr<Session>& session, const TransformWrite& write)
{
    if (!write.ok || !write.id || session->dropped)
        return;
    // Set before anything else, so that the saver's next draft is sent as an edit instead of a
    // second add.
    session->id = write.id;
    if (session->deleteWhenAdded) {
        const std::string id = *write.id;
        m_backend.remove(
            id, m_alive.weakly([this, session, id](TransformWrite answer) { deleted(session, id, answer); }));
        return;
    }
    const bool current = session == m_session;
    // The shared draft belongs to the run on screen. If a chord was recorded for a new transform A
    // and B was opened before A's add answered, `m_draft` is B's, so A's chord has to come from
    // its own session.
    const std::optional<KeyChord> chord = current ? m_draft.shortcut : session->shortcut;
    if (chord)
        bind(*chord, *write.id);
    if (current && !m_draft.id) {
        // The id is put into the draft as it stands now, not as it was sent, so text typed during
        // the add is kept. Going through `setDraft` queues no further save.
        TransformDraft named = m_draft;
        named.id = write.id;
        setDraft(std::move(named));
    }
}

void TransformsPageState::serverAnswer(const std::shared_ptr<Session>& session, const TransformWrite& write)
{
    if (session != m_session)
        return;
    // Each answer replaces the error of the one before. Failures other than these two codes show
    // only through the saver's status.
    m_serverError.reset();
    if (!write.ok && write.invalidCode == "duplicate")
        m_serverError = TransformError {TransformError::NameTaken {}};
    else if (!write.ok && write.invalidCode == "full")
        m_serverError = TransformError {TransformError::Full {}};
    changed();
}

// --- Editor fields ---

void TransformsPageState::editDraft(TransformDraft changedDraft, std::optional<Field> field)
{
    if (field)
        m_touched.insert(*field);
    // The service's last refusal was about the previous draft, so it no longer applies.
    m_serverError.reset();
    m_sampleStatus.reset();
    const std::vector<TransformError> found = model().validate(changedDraft);
    m_heldBack = std::any_of(found.begin(), found.end(), blocksSaving);
    // Cancelling also discards an older valid draft that is still waiting. Otherwise, after a good
    // name was typed and then made invalid, the earlier text could be saved behind the user's
    // back.
    if (m_heldBack)
        m_session->save.cancel();
    else
        m_session->save.edit(changedDraft);
    // Comes last because it moves the draft away and notifies the page, which then reads the
    // held-back flag and the saver's new status.
    setDraft(std::move(changedDraft));
}

void TransformsPageState::setName(const std::string& name)
{
    TransformDraft changedDraft = m_draft;
    changedDraft.name = name;
    editDraft(std::move(changedDraft), Field::name());
}

void TransformsPageState::setPrompt(const std::string& prompt)
{
    TransformDraft changedDraft = m_draft;
    changedDraft.prompt = prompt;
    editDraft(std::move(changedDraft), Field::prompt());
}

void TransformsPageState::setSample(std::size_t index, const std::string& text)
{
    if (index >= m_draft.samples.size())
        return;
    TransformDraft changedDraft = m_draft;
    changedDraft.samples[index] = text;
    editDraft(std::move(changedDraft), Field::sample(index));
}

void TransformsPageState::addSample()
{
    if (m_draft.samples.size() >= TransformsModel::maxSamples)
        return;
    // An empty sample is never sent, so there is nothing to check or save yet.
    TransformDraft changedDraft = m_draft;
    changedDraft.samples.emplace_back();
    setDraft(std::move(changedDraft));
}

void TransformsPageState::removeSample(std::size_t index)
{
    if (index >= m_draft.samples.size())
        return;
    // Touched marks follow their samples. With samples 0, 2 and 3 touched, removing 1 keeps 0 and
    // turns 2 into 1 and 3 into 2; a mark on the removed sample itself is dropped.
    std::set<Field> renumbered;
    for (const Field& field : m_touched) {
        if (field.kind != Field::Kind::sample || field.index < index)
            renumbered.insert(field);
        else if (field.index > index)
            renumbered.insert(Field::sample(field.index - 1));
    }
    m_touched = std::move(renumbered);
    TransformDraft changedDraft = m_draft;
    changedDraft.samples.erase(changedDraft.samples.begin() + static_cast<std::ptrdiff_t>(index));
    // No field is marked as touched, but the shorter list is still checked and saved.
    editDraft(std::move(changedDraft), std::nullopt);
}

// --- Shortcut ---

void TransformsPageState::startRecording()
{
    if (m_recording)
        return;
    setShortcutError(std::nullopt);
    setRecording(true);
    onRecordingChanged(true);
}

void TransformsPageState::stopRecording()
{
    // Harmless when nothing is being recorded, so the other methods call it unconditionally and
    // `onRecordingChanged` hears only real changes.
    if (!m_recording)
        return;
    setRecording(false);
    onRecordingChanged(false);
}

void TransformsPageState::record(const KeyChord& chord)
{
    stopRecording();
    if (auto error = m_backend.shortcuts().validateCustom(chord, m_session->id.value_or(std::string()))) {
        // A refused chord leaves the draft and the chord already bound as they were.
        setShortcutError(std::move(error));
        return;
    }
    setShortcutError(std::nullopt);
    // Kept in the session as well as the draft, because the draft may belong to another transform
    // by the time an add answers.
    m_session->shortcut = chord;
    TransformDraft changedDraft = m_draft;
    changedDraft.shortcut = chord;
    setDraft(std::move(changedDraft));
    // Without an id there is nothing to bind to yet; `added` does it once the service has
    // answered.
    if (m_session->id)
        bind(chord, *m_session->id);
}

void TransformsPageState::bind(const KeyChord& chord, const std::string& id)
{
    ShortcutSet shortcuts = m_backend.shortcuts();
    // Checked again: the set may have changed since the chord was recorded.
    if (shortcuts.validateCustom(chord, id))
        return;
    const auto before = shortcuts.custom;
    shortcuts.custom[id] = chord;
    // Binding the chord a transform already has changes nothing, so the shortcuts are not applied
    // again.
    if (shortcuts.custom != before)
        m_backend.applyShortcuts(shortcuts);
}

void TransformsPageState::clearShortcut()
{
    stopRecording();
    setShortcutError(std::nullopt);
    // Both copies are cleared, since `added` reads the draft for the current run and the session
    // for an earlier one. One left over would bind the cleared chord.
    m_session->shortcut.reset();
    TransformDraft changedDraft = m_draft;
    changedDraft.shortcut.reset();
    setDraft(std::move(changedDraft));
    if (!m_session->id)
        return;
    ShortcutSet shortcuts = m_backend.shortcuts();
    if (shortcuts.customChord(*m_session->id)) {
        shortcuts.removeCustom(*m_session->id);
        m_backend.applyShortcuts(shortcuts);
    }
}

// --- Polish screen ---

void TransformsPageState::setPolish(PolishOption option, bool on)
{
    m_backend.patchSettings(PolishOptions::patch(option, on), [](TransformWrite) {});
}

void TransformsPageState::setInstruction(std::size_t index, const std::string& text)
{
    if (index >= m_instructions.size())
        return;
    std::vector<std::string> changedList = m_instructions;
    changedList[index] = text;
    setInstructions(std::move(changedList));
    queueInstructions();
}

void TransformsPageState::addInstruction()
{
    if (m_instructions.size() >= PolishOptions::maxInstructions)
        return;
    std::vector<std::string> changedList = m_instructions;
    changedList.emplace_back();
    // The empty line is not queued. It reaches the saver only with the next change or removal,
    // which hands over the whole list.
    setInstructions(std::move(changedList));
}

void TransformsPageState::removeInstruction(std::size_t index)
{
    if (index >= m_instructions.size())
        return;
    std::vector<std::string> changedList = m_instructions;
    changedList.erase(changedList.begin() + static_cast<std::ptrdiff_t>(index));
    setInstructions(std::move(changedList));
    queueInstructions();
}

void TransformsPageState::queueInstructions()
{
    // No patch means the list cannot be sent as it stands. A version still waiting is then
    // cancelled, so that an outdated list is not saved in its place.
    if (PolishOptions::patchInstructions(m_instructions))
        m_instructionsSave->edit(m_instructions);
    else
        m_instructionsSave->cancel();
}

void TransformsPageState::saveInstructions(
    const std::vector<std::string>& instructions, std::function<void(AutosaveOutcome)> completion)
{
    const std::optional<Json::object_t> patch = PolishOptions::patchInstructions(instructions);
    if (!patch) {
        completion(AutosaveOutcome::refused);
        return;
    }
    // The callback uses only the completion and not the page state, so it needs no alive token.
    m_backend.patchSettings(*patch,
        [completion = std::move(completion)](TransformWrite write) { completion(outcomeOfTransformWrite(write)); });
}

// --- Auto-apply ---

void TransformsPageState::sendAutoApply(const Json::object_t& patch)
{
    m_backend.patchSettings(patch, [](TransformWrite) {});
}

void TransformsPageState::setAutoApply(bool enabled)
{
    // Switches the setting while keeping the transform that `autoApply` currently resolves to.
    sendAutoApply(AutoApply {enabled, autoApply().transformId}.patch());
}

void TransformsPageState::chooseAutoApply(const std::string& id)
{
    // Remembered first, because `autoApply` below reads the remembered choice. While auto-apply is
    // off, the choice is only remembered and nothing is sent.
    m_backend.rememberChoice(id);
    changed();
    if (autoApply().enabled)
        sendAutoApply(AutoApply {true, id}.patch());
}

void TransformsPageState::chooseFromWand(const std::optional<std::string>& id)
{
    if (id)
        m_backend.rememberChoice(*id);
    changed();
    // Choosing none turns auto-apply off but leaves the remembered choice, so switching it on
    // again can still find it.
    sendAutoApply(id ? AutoApply {true, *id}.patch() : AutoApply {false, {}}.patch());
}

// --- Sample screens ---

void TransformsPageState::loadSample(const Sample& sample)
{
    // Fills the page directly, past the savers and the backend's writes, so showing a sample saves
    // nothing. The sample's status hides the real one until the draft is next edited or the editor
    // is opened again.
    if (sample.draft) {
        m_session->id = sample.draft->id;
        setDraft(*sample.draft);
    }
    m_touched = sample.touched;
    m_sampleStatus = sample.status;
    setRecording(sample.recording);
    if (sample.instructions)
        setInstructions(*sample.instructions);
    setScreen(sample.screen);
}

} // namespace zorvi
