#include "Glyphs/MakeIcon.h"
#include "Snapshot/SnapshotMode.h"

#include <QApplication>
#include <string_view>

int main(int argc, char** argv)
{
    // "--snapshot FOLDER" draws every named state offscreen and ends; it makes
    // its own application object.
    if (const auto snapshotFolder = zorvi::app::SnapshotMode::folderArgument(argc, argv))
        return zorvi::app::SnapshotMode::run(argc, argv, *snapshotFolder);
    // "--make-icon FOLDER" writes the icon set and ends; it needs no display,
    // so it runs before the application object exists.
    for (int index = 1; index + 1 < argc; ++index)
        if (std::string_view(argv[index]) == "--make-icon")
            return zorvi::app::MakeIcon::run(QString::fromLocal8Bit(argv[index + 1]));
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zorvi"));
    return 0;
}
