#pragma once

#include "Interface/K.h"
#include "Interface/Lang.h"
#include "Models/PageImport.h"
#include "Profile/ImportKind.h"
#include "Profile/Snippet.h"
#include "SettingsStore/SettingsStore.h"
#include "SettingsStore/SnippetEditorModel.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zorvi::app {

class SettingsStoreObject;

// What the snippets page and its editor bind to: the profile's snippets, the
// open import preview or editor that takes the page's place, the row under
// the pointer, and the editor's status line, error, counter and link field.
class SnippetsPageModel final : public QObject {
    Q_OBJECT

public:
    using ChooseFile = PageImport::ChooseFile;
    // What the page shows: the import preview wins over the editor.
    enum class Shown { importPreview, editor, list };
    // The editor's save status line.
    struct StatusLine {
        K text;
        bool success {false};
        bool operator==(const StatusLine&) const = default;
    };

    // The most UTF-16 units of a snippet's stored text.
    static constexpr std::size_t textLimit = 4000;

    SnippetsPageModel(SettingsStoreObject& store, ChooseFile chooseFile, QObject* parent = nullptr);

    Lang lang() const;
    Shown shown() const;
    const SettingsStore::ImportScreen* importScreen() const;
    // The profile's snippets in its order; none without a profile.
    const std::vector<Snippet>& snippets() const;

    const std::optional<std::string>& hovered() const;
    void enterRow(const std::string& snippetId);
    void leaveRow(const std::string& snippetId);

    void newSnippet();
    void open(const Snippet& snippet);
    void chooseImport();
    void closeImport();
    void confirmImport();

    // --- The open editor ---
    SnippetEditorModel* editor() const;
    bool isNewSnippet() const;
    std::optional<StatusLine> statusLine() const;
    // The error's message; none without one.
    std::optional<std::string> errorMessage() const;
    // "120 / 4,000", and whether it is over the limit.
    std::string counter() const;
    bool overLimit() const;
    void editCue(const std::string& cue);
    void editDoc(const RichDoc& doc);
    void runTool(const RichTool& tool);
    void toggleLinkField();
    void setLinkAddress(std::string address);
    // The link field's Add: the typed address (with "https://" put in front of
    // one without a scheme) becomes a link, and the field closes.
    void addLink();
    void closeEditor();
    void deleteInEditor();

Q_SIGNALS:
    // What takes the page's place, the language or the snippets.
    void pageChanged();
    void hoverChanged();
    // The open editor's draft, status, error or link field.
    void editorChanged();

private:
    void watchEditor();
    SettingsStore& store() const;

    SettingsStoreObject& m_store;
    PageImport m_import;
    SnippetEditorModel* m_watched {nullptr};
};

} // namespace zorvi::app
