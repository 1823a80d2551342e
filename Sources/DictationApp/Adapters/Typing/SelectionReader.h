#pragma once

#include "Adapters/Typing/InPlaceReplacer.h"
#include "Platform/Clipboard/ClipboardItem.h"
#include "Ports/FieldTextPort.h"
#include "Ports/SelectionPort.h"

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <optional>
#include <string>

namespace zorvi {

class TextInserter;

// Reads the user's selection in the focused application, through the
// accessibility bus or else by sending Ctrl+C, and later puts a new text in
// its place. Main thread only.
class SelectionReader final : public QObject, public SelectionPort, public FieldTextPort {
    Q_OBJECT
public:
    explicit SelectionReader(TextInserter& inserter, QObject* parent = nullptr);

    SelectionRead read() override;
    ReplaceOutcome replace(const std::string& with) override;
    std::optional<std::string> readField() override;

    // Where the text of the last read lies; for tests and the switching check.
    const std::optional<InPlaceReplacer::Target>& target() const { return m_target; }

private:
    std::optional<std::string> copyFallback();
    void watchForLateCopy(ClipboardItem saved, std::int64_t before, std::int64_t oursBefore);
    ReplaceOutcome copy(const std::string& text);

    TextInserter& m_inserter;
    std::optional<InPlaceReplacer::Target> m_target {};
    QTimer* m_lateCopyWatch {nullptr};
};

} // namespace zorvi
