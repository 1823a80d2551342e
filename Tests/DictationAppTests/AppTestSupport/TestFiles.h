#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace zorvi::test {

// A file's whole content, or nothing when it cannot be read.
inline QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace zorvi::test
