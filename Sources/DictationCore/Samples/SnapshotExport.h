#pragma once

#include "DataExport/DataExportPort.h"
#include "DataExport/ExportRequestAnswer.h"
#include "DataExport/ExportStatus.h"

namespace zorvi::Samples {

// The data export of the snapshot mode: every question is answered at once,
// on the caller's thread, with the same fixed answers, as often as it is asked.
class SnapshotExport final : public DataExportPort {
public:
    SnapshotExport(ExportStatus answer, ExportRequestAnswer requestAnswer)
        : m_answer(std::move(answer))
        , m_requestAnswer(requestAnswer)
    { }

    void status(std::function<void(std::optional<ExportStatus>)> completion) override { completion(m_answer); }
    void request(std::function<void(ExportRequestAnswer)> completion) override { completion(m_requestAnswer); }

private:
    const ExportStatus m_answer;
    const ExportRequestAnswer m_requestAnswer;
};

} // namespace zorvi::Samples
