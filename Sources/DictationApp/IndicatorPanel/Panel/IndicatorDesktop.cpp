/*
 * Answers the panel's questions about the desktop from Qt, the X session and the accessibility
 * reader. Nothing is cached: each call asks anew, so a changed monitor shows at the next question.
 * The lambdas capture nothing, so the returned value can be copied and kept freely.
 */
#include "IndicatorPanel/Panel/IndicatorDesktop.h"

#include "Adapters/Typing/ContextReader.h"
#include "Platform/X11/X11PointerWatch.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

namespace zorvi::app {

namespace {

Rect indicatorDesktopRect(const QRect& rect)
{
    return {double(rect.x()), double(rect.y()), double(rect.width()), double(rect.height())};
}

} // namespace

IndicatorDesktop IndicatorDesktop::live()
{
    return IndicatorDesktop {
        .screens =
            [] {
                std::vector<IndicatorScreen> out;
                for (QScreen* screen : QGuiApplication::screens()) {
                    // The frame is the whole monitor, while the available part leaves out what the
                    // desktop reserves for its bars. Both are in Qt's logical pixels, so the scale
                    // goes along.
                    out.push_back(IndicatorScreen {
                        .frame = indicatorDesktopRect(screen->geometry()),
                        .available = indicatorDesktopRect(screen->availableGeometry()),
                        .scale = screen->devicePixelRatio(),
                        // The name stays with a monitor while the list reorders.
                        .id = static_cast<std::uint32_t>(qHash(screen->name())),
                    });
                }
                return out;
            },
        .pointer =
            [] {
                const QPoint at = QCursor::pos();
                return Point {double(at.x()), double(at.y())};
            },
        .caret = [] { return ContextReader::caretRect(); },
        .watchPointer = [](PointerWatch::Callbacks callbacks) -> std::shared_ptr<PointerWatch> {
            return X11PointerWatch::start(std::move(callbacks));
        },
    };
}

} // namespace zorvi::app
