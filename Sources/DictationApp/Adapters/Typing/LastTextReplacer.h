#pragma once

#include "Adapters/Typing/InPlaceReplacer.h"
#include "Adapters/Typing/OwnField.h"
#include "Ports/ReplacerPort.h"

#include <chrono>
#include <cstdint>
#include <future>
#include <optional>
#include <string>

namespace zorvi {

class TextInserter;

// Puts a rewritten text in place of the one we typed last: through the
// accessibility bus when it can, else by selecting the old text and pasting;
// when neither can be verified the new text goes to the clipboard. A step
// that came to nothing because the field left a read unanswered (a loaded
// application) is tried once more, patiently, before that. The field is
// looked for as the text lands, with the same patience, on a thread of its
// own: the interface goes on meanwhile, and a replacement waits for the look
// to end. A text typed into a field of our own windows is replaced there, in
// this process, as it was typed: our windows answer the bus on this very
// thread, so nothing of ours is searched over it. Main thread.
class LastTextReplacer final : public ReplacerPort {
public:
    explicit LastTextReplacer(TextInserter& inserter);

    void remember(const std::string& inserted) override;
    ReplaceOutcome replaceLast(const std::string& with) override;
    void forget() override;

private:
    // What was found of the field the text landed in.
    struct Landing {
        std::optional<AccessibleElement> element {};
        std::optional<InPlaceReplacer::Target> target {};
    };

    static Landing look(const std::string& inserted);
    // Waits for the look `remember` started, the event loop running, and takes what it found.
    void settle();
    std::optional<InPlaceReplacer::Target> resolveTarget(std::chrono::milliseconds timeout);
    // The target still has the focus and its text, and is selected.
    bool readyToPaste(const InPlaceReplacer::Target& target, std::chrono::milliseconds timeout) const;
    ReplaceOutcome replaceInOwnField(const std::string& with);
    ReplaceOutcome copy(const std::string& text);

    TextInserter& m_inserter;
    std::optional<AccessibleElement> m_element {};
    std::optional<std::string> m_text {};
    std::optional<InPlaceReplacer::Target> m_target {};
    // The last text was typed in one of our windows, into this field when it still holds it.
    bool m_inOwnWindow {false};
    std::optional<OwnField> m_ownField {};
    std::shared_future<Landing> m_looking {};
    std::int64_t m_generation {0};
};

} // namespace zorvi
