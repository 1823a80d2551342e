/*
 * Decides whether the updater may run: it needs an application bundle, a public key that decodes
 * to the right length and an allowed feed address.
 */
#include "Updates/UpdaterSetup.h"

#include "Support/Base64.h"
#include "Updates/FeedAddress.h"

namespace zorvi::UpdaterSetup {

std::optional<Bytes> publicKey(std::string_view text)
{
    constexpr std::string_view blank = " \t\r\n\v\f";
    const std::size_t first = text.find_first_not_of(blank);
    if (first == std::string_view::npos)
        return std::nullopt;
    // Trims both ends, as a line break after the key is not Base64: in "  QUJD\n" `first` is 2,
    // the last kept index 5, the length 4.
    text = text.substr(first, text.find_last_not_of(blank) - first + 1);
    auto key = Base64::decode(text, Base64Alphabet::standard);
    if (!key || key->size() != publicKeyBytes)
        return std::nullopt;
    return key;
}

bool canStart(bool isAppBundle, const std::optional<std::string>& key, const std::optional<std::string>& feedURL)
{
    if (!isAppBundle || !key || !publicKey(*key))
        return false;
    if (!feedURL)
        return false;
    const auto address = FeedAddress::parse(*feedURL);
    return address && address->isAllowed();
}

} // namespace zorvi::UpdaterSetup
