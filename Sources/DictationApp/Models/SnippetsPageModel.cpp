/*
 * Runs the snippets page over the settings store: the list, the editor and the import preview, of
 * which one is shown at a time. The open editor belongs to the store, and this model looks it up
 * at each call, so most methods first deal with there being none. Store signals lead to
 * pageChanged or hoverChanged, while the editor's own callback leads to editorChanged. That
 * callback must be attached to each new editor, which watchEditor does whenever the store
 * announces one.
 */
#include "Models/SnippetsPageModel.h"

#include "Models/SettingsStoreObject.h"
#include "SnippetEditor/SnippetEditorState.h"
#include "Text/CountText.h"

#include <QPointer>
#include <algorithm>
#include <cctype>

namespace zorvi::app {

namespace {

// For " ab " the first search stops at a, and the search from the back stops at b, whose base() is
// the position just after it, giving "ab". The back search ends at begin, so a text of spaces
// alone gives an empty range. The test takes an unsigned char because isspace is undefined for
// negative values.
std::string trimmed(const std::string& text)
{
    const auto space = [](unsigned char letter) { return std::isspace(letter) != 0; };
    auto begin = std::find_if_not(text.begin(), text.end(), space);
    auto end = std::find_if_not(text.rbegin(), std::make_reverse_iterator(begin), space).base();
    return {begin, end};
}

std::string lower(std::string text)
{
    for (char& letter : text)
        letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    return text;
}

} // namespace

SnippetsPageModel::SnippetsPageModel(SettingsStoreObject& store, ChooseFile chooseFile, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_import(store, ImportKind::snippets, std::move(chooseFile))
{
    for (auto signal : {&SettingsStoreObject::langChanged, &SettingsStoreObject::importScreenChanged,
             &SettingsStoreObject::profileChanged})
        connect(&store, signal, this, &SnippetsPageModel::pageChanged);
    // The callback is attached before pageChanged goes out, so a view that reacts by changing the
    // editor is already heard.
    connect(&store, &SettingsStoreObject::snippetEditorChanged, this, [this] {
        watchEditor();
        Q_EMIT pageChanged();
    });
    connect(&store, &SettingsStoreObject::hoveredChanged, this, &SnippetsPageModel::hoverChanged);
    // An editor may have been opened before this model was made, and no signal would announce it
    // any more.
    watchEditor();
}

void SnippetsPageModel::watchEditor()
{
    SnippetEditorModel* open = editor();
    // The store's signal can come for the editor already watched, and then there is nothing to
    // attach.
    if (open == m_watched)
        return;
    m_watched = open;
    // The editor is shared and can outlive this model, so the callback holds a guarded pointer and
    // does nothing once the model is gone.
    if (open)
        open->onChange = [guard = QPointer(this)] {
            if (guard)
                Q_EMIT guard->editorChanged();
        };
}

Lang SnippetsPageModel::lang() const
{
    return m_store.store().lang();
}

SettingsStore& SnippetsPageModel::store() const
{
    return m_store.store();
}

// The order decides: a snippets preview covers an open editor, which is shown again when the
// preview closes.
SnippetsPageModel::Shown SnippetsPageModel::shown() const
{
    if (importScreen())
        return Shown::importPreview;
    if (editor())
        return Shown::editor;
    return Shown::list;
}

const SettingsStore::ImportScreen* SnippetsPageModel::importScreen() const
{
    return m_import.screen();
}

const std::vector<Snippet>& SnippetsPageModel::snippets() const
{
    // Static, so the returned reference stays valid while no profile is loaded.
    static const std::vector<Snippet> none;
    const auto& profile = store().profile();
    return profile ? profile->snippets : none;
}

const std::optional<std::string>& SnippetsPageModel::hovered() const
{
    return store().hovered();
}

void SnippetsPageModel::enterRow(const std::string& snippetId)
{
    if (store().hovered() != snippetId)
        store().setHovered(snippetId);
}

void SnippetsPageModel::leaveRow(const std::string& snippetId)
{
    // Only the row that is still hovered clears the key, so a late leave does not undo the entry
    // into the next row.
    if (store().hovered() == snippetId)
        store().setHovered(std::nullopt);
}

void SnippetsPageModel::newSnippet()
{
    store().setSnippetEditor(std::make_shared<SnippetEditorModel>(std::nullopt, store()));
}

void SnippetsPageModel::open(const Snippet& snippet)
{
    store().setSnippetEditor(std::make_shared<SnippetEditorModel>(snippet, store()));
}

void SnippetsPageModel::chooseImport()
{
    m_import.choose(lang());
}

void SnippetsPageModel::closeImport()
{
    m_import.close();
}

void SnippetsPageModel::confirmImport()
{
    m_import.confirm();
}

SnippetEditorModel* SnippetsPageModel::editor() const
{
    return store().snippetEditor().get();
}

bool SnippetsPageModel::isNewSnippet() const
{
    const SnippetEditorModel* open = editor();
    // No open editor also counts as new, so callers need not check for one first.
    return open == nullptr || !open->state()->snippetId();
}

std::optional<SnippetsPageModel::StatusLine> SnippetsPageModel::statusLine() const
{
    const SnippetEditorModel* open = editor();
    if (open == nullptr)
        return std::nullopt;
    // A sample status, when set, takes precedence over the real autosave state.
    switch (open->sampleStatus.value_or(open->state()->status())) {
    case AutosaveStatus::idle:
    case AutosaveStatus::pending:
        return std::nullopt;
    case AutosaveStatus::saving:
        return StatusLine {K::saving, false};
    case AutosaveStatus::saved:
        return StatusLine {K::saved, true};
    case AutosaveStatus::failed:
        // The error row speaks instead.
        if (open->state()->error())
            return std::nullopt;
        return StatusLine {K::notSaved, false};
    }
    return std::nullopt;
}

std::optional<std::string> SnippetsPageModel::errorMessage() const
{
    const SnippetEditorModel* open = editor();
    if (open == nullptr)
        return std::nullopt;
    const std::optional<SnippetError> error = open->state()->error();
    if (!error)
        return std::nullopt;
    return store().snippetMessage(*error);
}

std::string SnippetsPageModel::counter() const
{
    const SnippetEditorModel* open = editor();
    const auto length = open ? static_cast<std::int64_t>(open->state()->length()) : 0;
    return CountText::number(length) + " / " + CountText::number(static_cast<std::int64_t>(textLimit));
}

bool SnippetsPageModel::overLimit() const
{
    const SnippetEditorModel* open = editor();
    // A text of exactly the limit is still allowed; one more is over.
    return open && open->state()->length() > textLimit;
}

void SnippetsPageModel::editCue(const std::string& cue)
{
    // An unchanged cue is dropped, so a field filled from the draft does not come back as an edit.
    if (SnippetEditorModel* open = editor(); open && open->state()->draft().cue != cue)
        open->state()->edit(cue);
}

void SnippetsPageModel::editDoc(const RichDoc& doc)
{
    // Unlike the cue, the document is passed on without a comparison, so the caller should send
    // real changes only.
    if (SnippetEditorModel* open = editor())
        open->state()->edit(doc);
}

void SnippetsPageModel::runTool(const RichTool& tool)
{
    if (SnippetEditorModel* open = editor(); open && open->perform)
        open->perform(tool);
}

void SnippetsPageModel::toggleLinkField()
{
    if (SnippetEditorModel* open = editor())
        open->setLinkOpen(!open->linkOpen());
}

void SnippetsPageModel::setLinkAddress(std::string address)
{
    if (SnippetEditorModel* open = editor(); open && open->linkAddress() != address)
        open->setLinkAddress(std::move(address));
}

// Adds the typed address as a link, then closes the field and puts the bare prefix back for the
// next one.
void SnippetsPageModel::addLink()
{
    SnippetEditorModel* open = editor();
    if (open == nullptr)
        return;
    std::string address = trimmed(open->linkAddress());
    // The bare prefix is what the field holds after a link was added, so it counts as nothing
    // typed and only closes the field.
    if (address.empty() || address == "https://") {
        open->setLinkOpen(false);
        return;
    }
    const std::string scheme = lower(address.substr(0, 8));
    if (!scheme.starts_with("http://") && !scheme.starts_with("https://"))
        address = "https://" + address;
    if (open->perform)
        open->perform(RichLinkTool {address});
    open->setLinkOpen(false);
    open->setLinkAddress("https://");
}

void SnippetsPageModel::closeEditor()
{
    store().closeSnippetEditor();
}

void SnippetsPageModel::deleteInEditor()
{
    store().deleteSnippetInEditor();
}

} // namespace zorvi::app
