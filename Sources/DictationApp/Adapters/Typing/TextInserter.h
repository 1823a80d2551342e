#pragma once

#include "Adapters/Typing/RichPasteForms.h"
#include "Platform/ClipboardItem.h"
#include "Platform/TextRange.h"
#include "Ports/InserterPort.h"
#include "Styles/RichSnippetSource.h"
#include "Support/Diagnostics.h"

#include <QObject>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zorvi {

class AccessibleElement;
class SyntheticKeys;
class SystemClipboard;

// Types finished text into the focused application: through the accessibility
// bus when asked and possible, else through the clipboard and Ctrl+V, after
// which the user's clipboard is put back. Main thread only.
class TextInserter final : public QObject, public InserterPort {
    Q_OBJECT
public:
    using RichSnippets = std::function<std::vector<RichSnippetSource>(const std::vector<std::string>& cues)>;
    using ComposeRich
        = std::function<std::optional<RichPasteForms>(const std::string& text, const std::vector<RichSnippetSource>&)>;

    // How long a paste's restore waits, and how long after the paste it
    // waits at most for the target to fetch the text.
    static constexpr std::chrono::milliseconds restoreDelay {700};
    static constexpr std::chrono::milliseconds deliveryLimit {3000};

    TextInserter(SystemClipboard& clipboard, SyntheticKeys& keys,
        Diagnostics diagnostics = Diagnostics::standardError(), QObject* parent = nullptr);

    using InserterPort::insert;
    InsertOutcome insert(const std::string& text, InsertMode mode) override;
    InsertOutcome insert(const std::string& text, InsertMode mode, const std::vector<std::string>& snippets) override;
    void copyToClipboard(const std::string& text) override;

    // Pastes the text as it is (no spacing), with the rich forms when given;
    // whether Ctrl+V was sent.
    bool pasteExactly(const std::string& text, const std::optional<RichPasteForms>& rich);

    void setRichSnippets(RichSnippets richSnippets) { m_richSnippets = std::move(richSnippets); }
    void setComposeRich(ComposeRich composeRich) { m_composeRich = std::move(composeRich); }

    // The user's clipboard saved before our paste, while its restore is pending.
    const std::optional<ClipboardItem>& pendingSaved() const { return m_pendingSaved; }
    // Every write we make to the clipboard, so that readers tell ours from the user's.
    std::int64_t clipboardWrites() const { return m_clipboardWrites; }
    void countClipboardWrite() { ++m_clipboardWrites; }
    SystemClipboard& clipboard() { return m_clipboard; }
    SyntheticKeys& keys() { return m_keys; }
    const Diagnostics& diagnostics() const { return m_diagnostics; }

    // A password field has the focus: nothing may be typed or pasted.
    static bool secureInput();
    // The accessibility bus is reachable and enabled.
    static bool trusted();

private:
    // What an insertion through the accessibility bus did to the field.
    enum class AccessibleInsertion {
        inserted,
        // Nothing, or its change was undone: a paste can follow.
        notInserted,
        // Something else that could not be undone: a paste would add to it.
        altered,
    };

    std::optional<std::string> textBeforeCursor() const;
    AccessibleInsertion insertViaAccessibility(const std::string& text) const;
    // Gives the field back the text and selection it had; whether it has it.
    static bool putBack(const AccessibleElement& element, const std::string& before, TextRange selection);
    void restore();
    void restoreLater(std::int64_t generation, std::int64_t changeCount, std::int64_t requestsBefore,
        std::chrono::steady_clock::time_point pastedAt, std::chrono::milliseconds delay);

    SystemClipboard& m_clipboard;
    SyntheticKeys& m_keys;
    Diagnostics m_diagnostics;
    std::optional<ClipboardItem> m_pendingSaved {};
    std::int64_t m_restoreGeneration {0};
    RichSnippets m_richSnippets {};
    ComposeRich m_composeRich {};
    std::int64_t m_clipboardWrites {0};
};

} // namespace zorvi
