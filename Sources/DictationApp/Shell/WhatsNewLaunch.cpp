/*
 * Gathers the facts for the What's New check into one value, taken from the install location, the
 * bundle and the application's paths. The resource is looked up beside the executable.
 */
#include "Shell/WhatsNewLaunch.h"

#include "Platform/System/AppPaths.h"
#include "Platform/System/BundleInfo.h"
#include "Platform/System/InstallLocation.h"
#include "Support/FileContents.h"
#include "Updates/WhatsNew.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace zorvi::app::WhatsNewLaunch {

std::optional<std::string> readResource(const QString& folder)
{
    const QString path = QDir(folder).filePath(QStringLiteral("WhatsNew.json"));
    // The path is encoded as the file system expects, so a folder with non-ASCII letters is still
    // found.
    auto file = FileContents::readRegular(QFile::encodeName(path).toStdString(), WhatsNew::maxResourceBytes);
    if (file.status != FileContents::RegularFile::Status::read)
        return std::nullopt;
    return std::move(file.bytes);
}

WhatsNewTracker::Launch forThisProcess(const BundleInfo& bundle)
{
    const InstallLocation& location = InstallLocation::running();
    WhatsNewTracker::Launch launch;
    launch.isAppBundle = location.isAppBundle();
    launch.currentVersion = bundle.shortVersion();
    // Otherwise `resource` keeps its default and no file is read.
    if (launch.isAppBundle)
        launch.resource = readResource(QCoreApplication::applicationDirPath());
    launch.hadPriorInstall = AppPaths::hadPriorInstall();
    return launch;
}

} // namespace zorvi::app::WhatsNewLaunch
