#pragma once

#include "SettingsStore/SaveFilePort.h"

#include <QString>

namespace zorvi::app {

// Asks where to save a PNG picture with the desktop's save dialog (the
// portal's where the desktop has one) and writes it there whole.
class SaveFileDialog final : public SaveFilePort {
public:
    void save(const std::string& suggestedName, Bytes data, std::function<void(Result)> done) override;

    // Writes the data in place of the file at `path` through a temporary file,
    // so that a failure leaves any earlier file as it was.
    static Result write(const QString& path, const Bytes& data);
    // The folder the dialog opens in: the pictures folder, else the home folder.
    static QString startFolder();
};

} // namespace zorvi::app
