/*
 * Converts each mode's folder or path to a QString, hands it to the matching image writer and
 * returns that writer's status unchanged.
 */
#include "Shell/ImageModes.h"

#include "Glyphs/MakeIcon.h"
#include "Snapshot/SnapshotMode.h"

#include <QString>

namespace zorvi::app::ImageModes {

int run(int& argc, char** argv, const CommandLine::Snapshot& snapshot)
{
    return SnapshotMode::run(argc, argv, QString::fromStdString(snapshot.folder));
}

int run(const CommandLine::MakeIcon& makeIcon)
{
    return MakeIcon::run(QString::fromStdString(makeIcon.path));
}

} // namespace zorvi::app::ImageModes
