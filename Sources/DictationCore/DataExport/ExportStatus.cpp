/*
 * Turns the JSON body of a status answer into an export state, giving nothing as soon as a needed
 * field is missing or unreadable.
 */
#include "DataExport/ExportStatus.h"

#include "Support/IsoDate.h"
#include "Support/Json.h"
#include "Support/JsonField.h"

#include <nlohmann/json.hpp>

namespace zorvi {

std::optional<ExportStatus> decodeExportStatus(std::string_view body)
{
    auto parsed = parseJson(body);
    if (!parsed)
        return std::nullopt;
    auto status = JsonField::string(*parsed, "status");
    if (!status)
        return std::nullopt;
    if (*status == "none")
        return ExportNone {};
    if (*status == "building")
        return ExportBuilding {};
    if (*status == "failed")
        return ExportFailed {};
    if (*status == "ready") {
        // Only a ready export needs a date: without one its expiry could not be judged, so the
        // whole answer counts as undecoded.
        auto expiresAt = JsonField::string(*parsed, "expiresAt");
        if (!expiresAt)
            return std::nullopt;
        // A "never expires" date such as 9999-12-31 stays as far in the future as the clock goes.
        auto date = IsoDate::parse(*expiresAt, IsoDate::OutOfRange::clamp);
        if (!date)
            return std::nullopt;
        return ExportReady {*date};
    }
    return std::nullopt;
}

} // namespace zorvi
