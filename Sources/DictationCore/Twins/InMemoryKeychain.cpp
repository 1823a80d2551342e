/*
 * Answers keychain calls from a map keyed by service and account. Each call checks the scripted
 * failure first, so a failing one neither reads nor changes the items.
 */
#include "Twins/InMemoryKeychain.h"

namespace zorvi {

KeychainRead InMemoryKeychain::copy(const std::string& service, const std::string& account)
{
    if (failWith)
        return {KeychainStatus::failed(*failWith), std::nullopt};
    auto it = items.find({service, account});
    if (it == items.end())
        return {KeychainStatus::notFound(), std::nullopt};
    return {KeychainStatus::success(), it->second};
}

KeychainStatus InMemoryKeychain::update(
    const std::string& service, const std::string& account, const KeychainItem& item)
{
    if (failWith)
        return KeychainStatus::failed(*failWith);
    // An update never creates an item: a missing one answers not found, and the caller has to use
    // `add`.
    auto it = items.find({service, account});
    if (it == items.end())
        return KeychainStatus::notFound();
    it->second = item;
    return KeychainStatus::success();
}

KeychainStatus InMemoryKeychain::add(const std::string& service, const std::string& account, const KeychainItem& item)
{
    if (failWith)
        return KeychainStatus::failed(*failWith);
    // Adding over an existing item is refused, as the real keychain refuses duplicates.
    if (!items.emplace(Key {service, account}, item).second)
        return KeychainStatus::failed(-1);
    return KeychainStatus::success();
}

KeychainStatus InMemoryKeychain::remove(const std::string& service, const std::string& account)
{
    if (failWith)
        return KeychainStatus::failed(*failWith);
    // `erase` returns how many items went, 0 or 1 for a map, so removing the same item twice
    // answers success and then not found.
    return items.erase({service, account}) ? KeychainStatus::success() : KeychainStatus::notFound();
}

} // namespace zorvi
