#include "Snapshot/SnapshotMode.h"

#include <QApplication>

int main(int argc, char** argv)
{
    if (const auto snapshotFolder = zorvi::app::SnapshotMode::folderArgument(argc, argv))
        return zorvi::app::SnapshotMode::run(argc, argv, *snapshotFolder);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zorvi"));
    return 0;
}
