/*
 * Registers a folder's TTF files with Qt for this process and logs the outcome. The bundled fonts
 * come from defaultFolder and go through registerFonts once, with the result kept.
 */
#include "Kit/Text/FontLoader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <string>

namespace zorvi::app {

QString FontLoader::defaultFolder()
{
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Fonts"));
    if (QFileInfo(beside).isDir())
        return beside;
    return QStringLiteral(ZORVI_FONTS_DIR);
}

FontRegistration FontLoader::registerFonts(const QString& folder, const Diagnostics& diagnostics)
{
    FontRegistration result;
    const QDir directory(folder);
    const QStringList files = directory.exists()
        ? directory.entryList({QStringLiteral("*.ttf")}, QDir::Files | QDir::Readable, QDir::Name)
        : QStringList {};
    result.filesFound = static_cast<int>(files.size());
    for (const QString& file : files)
        QFontDatabase::addApplicationFont(directory.filePath(file));
    // The family is looked up by name because the file count also holds files that Qt refused.
    result.readexProAvailable = QFontDatabase::families().contains(QStringLiteral("Readex Pro"));
    diagnostics.log("fonts registered: " + std::to_string(result.filesFound)
        + ", Readex Pro available=" + (result.readexProAvailable ? "true" : "false"));
    return result;
}

FontRegistration FontLoader::registerBundledFonts(const Diagnostics& diagnostics)
{
    // The static is set on the first call only, so a diagnostics object passed later gets no line
    // from here.
    static const FontRegistration once = registerFonts(defaultFolder(), diagnostics);
    return once;
}

} // namespace zorvi::app
