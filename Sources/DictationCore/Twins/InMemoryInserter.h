#pragma once

#include "Ports/InserterPort.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zorvi {

// Typing that keeps what it was asked to type. Every insert answers the
// scripted outcome (`inserted` by default).
class InMemoryInserter final : public InserterPort {
public:
    struct Insertion {
        std::string text;
        InsertMode mode;
        std::vector<std::string> snippets;
        bool operator==(const Insertion&) const = default;
    };

    InsertOutcome insert(const std::string& text, InsertMode mode) override;
    InsertOutcome insert(const std::string& text, InsertMode mode, const std::vector<std::string>& snippets) override;
    void copyToClipboard(const std::string& text) override;
    // A paste puts back what it replaced, as the real one does: the clipboard
    // holds what was last copied or left there.
    bool clipboardHolds(const std::string& text) const override { return m_clipboard == text; }
    // What the real inserter does when a paste was never fetched: the text is
    // left on the clipboard.
    void leaveOnClipboard(const std::string& text) { m_clipboard = text; }
    // Another client's copy.
    void userCopied(const std::string& text) { m_clipboard = text; }
    void readAhead() override { ++m_readsAhead; }

    void answer(InsertOutcome outcome) { m_outcome = outcome; }
    // Runs `events` inside the next insertion, as the real one runs the event
    // loop while it waits for the target: what arrives then reaches its
    // callers before the insertion returns.
    void whileInserting(std::function<void()> events) { m_whileInserting = std::move(events); }
    // The same inside the next copy, before its text lands: the real one
    // first waits for the verdict on a paste still watched.
    void whileCopying(std::function<void()> events) { m_whileCopying = std::move(events); }
    // The keys that paste in the application typed into.
    void pastesWith(std::optional<PasteChord> keys) { m_pasteKeys = keys; }
    std::optional<PasteChord> pasteKeys() const override { return m_pasteKeys; }
    // Whether the desktop named the application typed into.
    void namesTarget(bool named) { m_targetNamed = named; }
    bool targetNamed() const override { return m_targetNamed; }

    const std::vector<Insertion>& insertions() const { return m_insertions; }
    const std::vector<std::string>& copies() const { return m_copies; }
    int readsAhead() const { return m_readsAhead; }
    // What the clipboard holds after the copies: the last one.
    std::optional<std::string> clipboard() const;

private:
    InsertOutcome m_outcome {InsertOutcome::inserted};
    std::optional<PasteChord> m_pasteKeys {PasteChord::controlV};
    bool m_targetNamed {true};
    std::vector<Insertion> m_insertions {};
    std::function<void()> m_whileInserting {};
    std::function<void()> m_whileCopying {};
    std::vector<std::string> m_copies {};
    std::optional<std::string> m_clipboard {};
    int m_readsAhead {0};
};

} // namespace zorvi
