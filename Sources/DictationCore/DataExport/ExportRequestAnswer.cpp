/*
 * Maps the HTTP status of an export request to an answer; a 409 means in progress only together
 * with its error code.
 */
#include "DataExport/ExportRequestAnswer.h"

namespace zorvi {

ExportRequestAnswer exportRequestAnswer(int status, std::optional<std::string_view> code)
{
    if (status >= 200 && status <= 299)
        return ExportRequestAnswer::building;
    if (status == 429)
        return ExportRequestAnswer::limit;
    if (status == 409 && code == "export_in_progress")
        return ExportRequestAnswer::inProgress;
    return ExportRequestAnswer::failed;
}

} // namespace zorvi
