/*
 * Finds the website around the focused element by climbing through its parents to a web document
 * and normalising the host of that document's address. Applications outside the fixed list are
 * turned away before the element is asked anything.
 */
#include "Adapters/Typing/BrowserSite.h"

#include "Platform/Accessibility/AtSpi.h"
#include "Styles/SiteHost.h"

#include <QUrl>

#include <algorithm>

namespace zorvi::BrowserSite {

namespace {

constexpr int maxElements = 40;

} // namespace

bool isKnown(std::string_view appId)
{
    return std::find(appIds.begin(), appIds.end(), appId) != appIds.end();
}

std::optional<std::string> host(std::string_view appId, const std::optional<AccessibleElement>& focused)
{
    if (!isKnown(appId) || !focused)
        return std::nullopt;
    AtSpi::Call call(AtSpi::defaultTimeout);
    std::optional<AccessibleElement> element = focused;
    for (int looked = 0; looked < maxElements && element; ++looked) {
        if (element->role() == "document web") {
            // A document without an address does not end the climb, since an outer document may
            // still give one.
            if (const auto url = element->documentUrl()) {
                const QString urlHost = QUrl(QString::fromStdString(*url)).host();
                return SiteHost::normalize(
                    urlHost.isEmpty() ? std::nullopt : std::optional<std::string>(urlHost.toStdString()));
            }
        }
        element = element->parent();
    }
    return std::nullopt;
}

} // namespace zorvi::BrowserSite
