/*
 * Stores one boolean per account in the preferences, so the accounts' flags do not mix.
 */
#include "DataExport/UserDefaultsExportFlags.h"

#include "Support/Defaults.h"

namespace zorvi {

namespace {

std::string keyFor(const std::string& account)
{
    return "export.requested." + account;
}

} // namespace

UserDefaultsExportFlags::UserDefaultsExportFlags(Defaults& defaults)
    : m_defaults(defaults)
{ }

bool UserDefaultsExportFlags::isSet(const std::string& account) const
{
    // An absent key reads as not set, so removing it in `set` has the effect of storing false.
    return m_defaults.boolean(keyFor(account)).value_or(false);
}

void UserDefaultsExportFlags::set(const std::string& account, bool value)
{
    if (value)
        m_defaults.set(keyFor(account), DefaultsValue(true));
    else
        m_defaults.remove(keyFor(account));
}

} // namespace zorvi
