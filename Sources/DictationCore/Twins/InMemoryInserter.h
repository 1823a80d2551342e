#pragma once

#include "Ports/InserterPort.h"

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
    void copyToClipboard(const std::string& text) override { m_copies.push_back(text); }
    void readAhead() override { ++m_readsAhead; }

    void answer(InsertOutcome outcome) { m_outcome = outcome; }
    // The keys that paste in the application typed into.
    void pastesWith(std::optional<PasteChord> keys) { m_pasteKeys = keys; }
    std::optional<PasteChord> pasteKeys() const override { return m_pasteKeys; }

    const std::vector<Insertion>& insertions() const { return m_insertions; }
    const std::vector<std::string>& copies() const { return m_copies; }
    int readsAhead() const { return m_readsAhead; }
    // What the clipboard holds after the copies: the last one.
    std::optional<std::string> clipboard() const;

private:
    InsertOutcome m_outcome {InsertOutcome::inserted};
    std::optional<PasteChord> m_pasteKeys {PasteChord::controlV};
    std::vector<Insertion> m_insertions {};
    std::vector<std::string> m_copies {};
    int m_readsAhead {0};
};

} // namespace zorvi
