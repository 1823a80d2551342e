#include "Adapters/Share/DesktopLinkOpener.h"
#include "Platform/System/BackgroundLaunch.h"
#include "QtSupport/LocalText.h"

#include <QUrl>

namespace zorvi::app {

bool DesktopLinkOpener::open(const std::string& url)
{
    const QUrl address(qtText(url), QUrl::StrictMode);
    // Nothing but a web page goes to the desktop's opener, whatever built the address.
    if (!address.isValid() || address.host().isEmpty()
        || (address.scheme() != QStringLiteral("https") && address.scheme() != QStringLiteral("http")))
        return false;
    BackgroundLaunch::openUrl(address);
    return true;
}

} // namespace zorvi::app
