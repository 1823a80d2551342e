/*
 * Runs the icon writing as a command: checks the folder, writes the set, reports the count and
 * turns the outcome into an exit status.
 */
#include "Glyphs/MakeIcon.h"

#include "Glyphs/BrandMark.h"

#include <QDir>
#include <QTextStream>
#include <cstdio>

namespace zorvi::app {

int MakeIcon::run(const QString& folder, QTextStream& out, QTextStream& err)
{
    if (folder.isEmpty()) {
        err << "zorvi: --make-icon needs the folder to write the icon set into\n";
        err.flush();
        return 2;
    }
    const auto result = BrandMark::writeIconset(folder);
    const QString shown = QDir::toNativeSeparators(QDir(folder).absolutePath());
    const auto total = BrandMark::iconSetFiles().size();
    // Printed after a partial write too, and flushed before the error, so the count comes first
    // when both streams share a terminal.
    out << "zorvi: wrote " << result.written.size() << " of " << total << " icon files to " << shown << "\n";
    out.flush();
    if (result.complete())
        return 0;
    err << "zorvi: " << *result.firstError << "\n";
    err.flush();
    return 1;
}

int MakeIcon::run(const QString& folder)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    return run(folder, out, err);
}

} // namespace zorvi::app
