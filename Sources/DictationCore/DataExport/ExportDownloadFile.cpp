#include "DataExport/ExportDownloadFile.h"

#include <system_error>

namespace zorvi::ExportDownloadFile {

namespace {

namespace fs = std::filesystem;

void removeQuietly(const fs::path& file)
{
    std::error_code ignored;
    fs::remove(file, ignored);
}

// A rename cannot cross file systems (the temporary folder is often on
// another one): copy beside the destination first, then rename over it, so
// the destination is never left half written.
bool moveReplacing(const fs::path& from, const fs::path& to)
{
    std::error_code error;
    fs::rename(from, to, error);
    if (!error)
        return true;
    if (error != std::errc::cross_device_link)
        return false;
    fs::path staging = to;
    staging += ".download";
    if (!fs::copy_file(from, staging, fs::copy_options::overwrite_existing, error)) {
        removeQuietly(staging);
        return false;
    }
    fs::rename(staging, to, error);
    if (error) {
        removeQuietly(staging);
        return false;
    }
    removeQuietly(from);
    return true;
}

} // namespace

bool place(int status, const fs::path& downloaded, const fs::path& destination)
{
    if (status == 200 && moveReplacing(downloaded, destination))
        return true;
    removeQuietly(downloaded);
    return false;
}

} // namespace zorvi::ExportDownloadFile
