/*
 * Finds a shipped file by name, in the executable's folder before the source tree.
 */
#include "Platform/System/BundleResources.h"

#include <QCoreApplication>
#include <QFile>

namespace zorvi::app::BundleResources {

std::optional<std::filesystem::path> file(std::string_view name)
{
    const std::filesystem::path beside
        = std::filesystem::path(QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString()) / name;
    // Given an error code, the check answers false instead of throwing, so an unreadable folder
    // just leads on to the next place.
    std::error_code error;
    if (std::filesystem::is_regular_file(beside, error))
        return beside;
    const std::filesystem::path source = std::filesystem::path(ZORVI_RESOURCES_DIR) / name;
    if (std::filesystem::is_regular_file(source, error))
        return source;
    return std::nullopt;
}

} // namespace zorvi::app::BundleResources
