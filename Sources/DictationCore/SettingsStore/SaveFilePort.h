#pragma once

#include "Support/Bytes.h"

#include <functional>
#include <string>

namespace zorvi {

// Asks the user where to keep a picture and writes it there.
class SaveFilePort {
public:
    enum class Result { saved, cancelled, failed };

    virtual ~SaveFilePort() = default;

    // Offers a save dialog for PNG files, its name field holding
    // `suggestedName`; once the user confirms, writes the data there whole
    // (never half a file). `done` runs once, on the main thread.
    virtual void save(const std::string& suggestedName, Bytes data, std::function<void(Result)> done) = 0;
};

} // namespace zorvi
