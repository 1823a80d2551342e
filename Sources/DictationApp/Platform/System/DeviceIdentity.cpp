/*
 * Obtains the device identifier inside the initialiser of a function-local static: the first
 * caller opens the preferences under the user's configuration folder, and callers on other threads
 * wait for that one result instead of each making their own.
 */
#include "Platform/System/DeviceIdentity.h"

#include "History/DeviceId.h"
#include "Support/Clock.h"
#include "Support/JsonFileDefaults.h"
#include "Text/Unicode.h"

#include <QStandardPaths>

namespace zorvi::app::DeviceIdentity {

const std::string& id()
{
    static const std::string value = [] {
        std::filesystem::path folder
            = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation).toStdString();
        auto defaults = JsonFileDefaults::openStandard(folder / "Zorvi");
        return DeviceId::loadOrCreate([&defaults] { return defaults->string("deviceId"); },
            [&defaults](const std::string& made) { defaults->set("deviceId", DefaultsValue(made)); },
            [] { return Unicode::lowercased(makeUuid()); });
    }();
    return value;
}

} // namespace zorvi::app::DeviceIdentity
