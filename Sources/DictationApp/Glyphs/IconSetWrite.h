#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace zorvi::app {

// What writing the icon set did: the files written (paths inside the folder)
// and the first thing that went wrong, if anything did.
struct IconSetWrite {
    QStringList written;
    std::optional<QString> firstError;

    bool complete() const { return !firstError.has_value(); }
};

} // namespace zorvi::app
