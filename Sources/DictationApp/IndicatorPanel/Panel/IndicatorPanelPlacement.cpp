// Where the indicator sits and what it does with the pointer: placement at
// the saved edge of the pointer's screen, the input region, hover, the caret
// it keeps clear of, presses, drags and the context menu.
#include "IndicatorPanel/Panel/IndicatorPanel.h"

#include "Indicator/IndicatorClicks.h"
#include "IndicatorPanel/Look/CharacterFrames.h"
#include "IndicatorPanel/Panel/CharacterIndicatorView.h"
#include "IndicatorPanel/Panel/IndicatorContextMenu.h"
#include "IndicatorPlacement/IndicatorHitTest.h"
#include "IndicatorPlacement/IndicatorPosition.h"
#include "Models/IndicatorModelObject.h"
#include "Platform/Wayland/LayerPanel.h"
#include "Platform/X11/X11PanelHints.h"
#include "QtSupport/MainQueue.h"
#include "Support/Defaults.h"
#include "Support/SerialQueue.h"

#include <QApplication>
#include <QBitmap>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QRegion>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace zorvi::app {

namespace {

// The character's ellipse as a stack of bands, for an input region made of rectangles.
QList<QRect> panelEllipseBands(QPointF centre, QSizeF size)
{
    QList<QRect> bands;
    const int count = 8;
    const double a = size.width() / 2;
    const double b = size.height() / 2;
    if (!(a > 0 && b > 0))
        return bands;
    for (int i = 0; i < count; ++i) {
        const double top = -b + 2 * b * i / count;
        const double bottom = top + 2 * b / count;
        // The band is as wide as the ellipse at the band's edge nearer the middle.
        const double nearest = (top < 0 && bottom > 0) ? 0 : std::min(std::abs(top), std::abs(bottom));
        const double half = a * std::sqrt(std::max(0.0, 1 - (nearest * nearest) / (b * b)));
        bands.append(QRectF(centre.x() - half, centre.y() + top, 2 * half, bottom - top).toAlignedRect());
    }
    return bands;
}

} // namespace

// --- Placement -------------------------------------------------------------

IndicatorPlacement& IndicatorPanel::placement()
{
    if (!m_placement)
        m_placement = IndicatorPlacement {m_setup.frames->manifest().overflow(IndicatorPlacement::iconSize)};
    return *m_placement;
}

IndicatorAnchor& IndicatorPanel::anchor()
{
    if (!m_anchor)
        m_anchor.emplace(placement());
    return *m_anchor;
}

std::optional<IndicatorScreen> IndicatorPanel::pointerScreen() const
{
    const std::vector<IndicatorScreen> screens = m_setup.desktop.screens();
    if (screens.empty())
        return std::nullopt;
    const Point pointer = m_setup.desktop.pointer();
    for (const IndicatorScreen& screen : screens)
        if (screen.frame.contains(pointer))
            return screen;
    return screens.front();
}

void IndicatorPanel::place()
{
    if (m_drag)
        return;
    const std::optional<IndicatorScreen> screen = pointerScreen();
    if (!screen)
        return;
    IndicatorModel& model = m_model->model();
    m_displayWatch.placed(screen->id);
    if (model.hiDPI() != (screen->scale > 1))
        model.setHiDPI(screen->scale > 1);
    const Rect area = screen->available;
    const IndicatorPosition position
        = IndicatorPosition::decode(m_setup.defaults->data(IndicatorPlacement::positionKey));
    const Point home = placement().home(area, position.edge, position.offset);
    const Point centre = anchor().avoided.value_or(home);
    const bool waveRight = IndicatorPlacement::waveSide(position.edge, area, centre) == IndicatorSide::right;
    if (model.waveRight() != waveRight)
        model.setWaveRight(waveRight);
    const QSize size = m_window->sizeHint().expandedTo(m_view->size());
    m_iconCentre = centre;
    // The view keeps the character 58 points from its leading side and 50 from its bottom.
    const double x = waveRight ? centre.x - 58 : centre.x - (size.width() - 28 - 30);
    const double y = centre.y + 50 - size.height();
    const QRect frame(int(std::lround(x)), int(std::lround(y)), size.width(), size.height());
    if (m_window->geometry() != frame) {
        m_window->setGeometry(frame);
        recheckPointer();
    }
}

void IndicatorPanel::relayout()
{
    if (!m_window->isVisible())
        return;
    place();
    postToMain(m_alive.weakly([this] {
        if (m_window->isVisible())
            place();
    }));
}

void IndicatorPanel::viewLaidOut()
{
    const QList<QRectF> hotRects = m_view->hotRects();
    const std::optional<QRectF> hoverRect = m_view->hoverRect();
    if (hotRects != m_hotRects || hoverRect != m_hoverRect)
        recheckPointer();
    m_hotRects = hotRects;
    m_hoverRect = hoverRect;
    m_window->adjustSize();
    if (X11PanelHints::available() && !X11PanelHints::compositing())
        updateInputRegionSoon();
    else
        updateInputRegion();
    relayout();
}

void IndicatorPanel::updateInputRegionSoon()
{
    // Without a compositor the shape is read from a rendering of the window,
    // a few milliseconds of the main thread: taken after what already waits
    // in the event loop (a result to type above all), once for a burst of layouts.
    if (m_inputRegionDue)
        return;
    m_inputRegionDue = true;
    postToMain(m_alive.weakly([this] {
        m_inputRegionDue = false;
        updateInputRegion();
    }));
}

void IndicatorPanel::updateInputRegion()
{
    const QPointF offset = m_view->mapTo(m_window.get(), QPoint(0, 0));
    QList<QRect> region;
    if (m_drag) {
        region.append(m_window->rect());
    } else {
        const QRectF icon = m_view->iconRect().translated(offset);
        region.append(panelEllipseBands(icon.center(), icon.size()));
        for (const QRectF& rect : m_hotRects)
            region.append(rect.translated(offset).toAlignedRect());
        if (m_hoverRect)
            region.append(m_hoverRect->translated(offset).toAlignedRect());
    }
    QWindow* handle = m_window->windowHandle();
    if (m_layer && handle) {
        if (region != m_inputRegion) {
            m_inputRegion = region;
            QRegion input;
            for (const QRect& rect : region)
                input += rect;
            m_layer->setInputRegion(input);
        }
        return;
    }
    if (!handle || !m_window->isVisible() || !X11PanelHints::available()) {
        m_inputRegion = region;
        return;
    }
    // Without a compositor the empty parts of a translucent window show black:
    // then the window's visible shape is what it paints now, and nothing more.
    // The clickable region may reach beyond it; what shows may not.
    QList<QRect> visible;
    if (!X11PanelHints::compositing()) {
        for (const QRect& rect : visibleShape())
            visible.append(rect);
    }
    if (region == m_inputRegion && visible == m_visibleShape)
        return;
    m_inputRegion = region;
    m_visibleShape = visible;
    X11PanelHints::setInputRegion(*handle, region, visible);
}

QRegion IndicatorPanel::visibleShape() const
{
    QImage painted = m_window->grab().toImage();
    if (painted.size() != m_window->size())
        painted = painted.scaled(m_window->size());
    return paintedShape(painted);
}

QRegion IndicatorPanel::paintedShape(const QImage& painted)
{
    // Half-covered pixels (the soft edge of a shadow) would show as a dark
    // halo over black; those at least half covered keep the outline whole.
    const QImage alpha = painted.convertToFormat(QImage::Format_ARGB32);
    QImage mask(alpha.size(), QImage::Format_MonoLSB);
    mask.setColorCount(2);
    mask.setColor(0, qRgb(255, 255, 255));
    mask.setColor(1, qRgb(0, 0, 0));
    for (int y = 0; y < alpha.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(alpha.constScanLine(y));
        for (int x = 0; x < alpha.width(); ++x)
            mask.setPixel(x, y, qAlpha(row[x]) >= 128 ? 1 : 0);
    }
    return QRegion(QBitmap::fromImage(mask));
}

// --- Pointer -----------------------------------------------------------------

void IndicatorPanel::startWatching()
{
    if (m_watching)
        return;
    m_watching = true;
    qApp->installEventFilter(this);
    // The window itself tells while the pointer is over its input region (the
    // character and its controls, every place where hovering matters); the
    // desktop's raw events tell of moves elsewhere (another display) and of
    // presses in other applications.
    if (m_setup.desktop.watchPointer) {
        m_pointerWatch = m_setup.desktop.watchPointer(PointerWatch::Callbacks {
            .moved = m_alive.weakly([this] { pointerActivity(); }),
            .pressed = m_alive.weakly([this] { pointerPressed(); }),
            .escape = m_alive.weakly([this] {
                if (m_watching && m_styleMenuWatched)
                    m_model->model().closeStyleMenu();
            }),
        });
        if (m_pointerWatch)
            m_pointerWatch->watchKeys(m_styleMenuWatched);
    }
    updateHousekeeping();
    // The first look only notes the display the pointer is on.
    housekeeping();
    pointerMoved();
}

void IndicatorPanel::stopWatching()
{
    if (m_watching)
        qApp->removeEventFilter(this);
    m_watching = false;
    // Released on the next turn: this may run inside one of its own callbacks.
    if (m_pointerWatch)
        postToMain([old = std::move(m_pointerWatch)] {});
    m_pointerWatch.reset();
    m_displayLook.stop();
    updateHousekeeping();
    IndicatorModel& model = m_model->model();
    if (model.hovering())
        model.setHovering(false);
    if (model.overIcon())
        model.setOverIcon(false);
    watchStyleMenu(false);
}

void IndicatorPanel::updateHousekeeping()
{
    const bool wanted = m_watching && isLive();
    if (wanted && !m_housekeeping.isActive())
        m_housekeeping.start();
    else if (!wanted)
        m_housekeeping.stop();
}

void IndicatorPanel::housekeeping()
{
    if (m_drag)
        return;
    const std::optional<IndicatorScreen> screen = pointerScreen();
    if (m_displayWatch.check(screen ? std::optional<std::uint32_t>(screen->id) : std::nullopt, m_setup.now()))
        relayout();
    readCaret(false);
}

void IndicatorPanel::pointerActivity()
{
    if (!m_watching || m_displayLook.isActive())
        return;
    m_displayLook.start();
}

void IndicatorPanel::pointerPressed()
{
    // A press in another application closes the open style menu; presses in
    // this application's windows reach the event filter as well.
    if (m_watching && m_styleMenuWatched && !pointerIsHot(m_setup.desktop.pointer()))
        m_model->model().closeStyleMenu();
}

void IndicatorPanel::recheckPointer()
{
    // The character or its controls moved under a pointer that may rest:
    // look once more where it is, on the next turn, after the window settled.
    if (!m_watching || m_pointerRecheck)
        return;
    m_pointerRecheck = true;
    postToMain(m_alive.weakly([this] {
        m_pointerRecheck = false;
        if (m_watching)
            pointerMoved();
    }));
}

bool IndicatorPanel::pointerIsHot(Point pointer) const
{
    if (m_drag)
        return true;
    const QRect frame = m_window->geometry();
    const Point p {pointer.x - frame.x(), pointer.y - frame.y()};
    const Point c {m_iconCentre.x - frame.x(), m_iconCentre.y - frame.y()};
    const Size s = m_model->model().frame().size;
    const QPointF offset = m_view->mapTo(m_window.get(), QPoint(0, 0));
    std::vector<Rect> controls;
    for (const QRectF& rect : m_hotRects)
        controls.push_back(Rect {rect.x() + offset.x(), rect.y() + offset.y(), rect.width(), rect.height()});
    if (m_hoverRect)
        controls.push_back(Rect {
            m_hoverRect->x() + offset.x(), m_hoverRect->y() + offset.y(), m_hoverRect->width(), m_hoverRect->height()});
    return IndicatorHitTest::isHot(p, c, s, controls);
}

void IndicatorPanel::pointerMoved()
{
    if (m_window->isVisible())
        hover(m_setup.desktop.pointer());
}

void IndicatorPanel::hover(Point pointer)
{
    const QRect frame = m_window->geometry();
    const Point p {pointer.x - frame.x(), pointer.y - frame.y()};
    const Point c {m_iconCentre.x - frame.x(), m_iconCentre.y - frame.y()};
    IndicatorModel& model = m_model->model();
    const bool hot = pointerIsHot(pointer);
    const bool onIcon = IndicatorHitTest::onIcon(p, c, model.frame().size);
    const bool hovering = model.controlsShown() ? hot : onIcon;
    if (model.hovering() != hovering)
        model.setHovering(hovering);
    if (onIcon != model.overIcon()) {
        if (onIcon && model.state() == IndicatorState::hidden() && model.refreshRestHint())
            relayout();
        model.setOverIcon(onIcon);
    }
}

// --- Caret -------------------------------------------------------------------

void IndicatorPanel::readCaret(bool force)
{
    if (!isLive() || m_caretReading || m_drag || !m_setup.desktop.caret)
        return;
    const TimePoint now = m_setup.now();
    if (!force && m_lastCaretRead && now - *m_lastCaretRead < Seconds(0.95))
        return;
    m_caretReading = true;
    m_lastCaretRead = now;
    if (!m_caretQueue)
        m_caretQueue = std::make_unique<SerialQueue>("com.zorvi.indicator.caret");
    m_caretQueue->async(
        [read = m_setup.desktop.caret, done = m_alive.weakly([this](std::optional<Rect> caret, TimePoint started) {
            caretAnswered(caret, started);
        }),
            now] {
            std::optional<Rect> caret = read();
            postToMain([done, caret, now] { done(caret, now); });
        });
}

void IndicatorPanel::caretAnswered(std::optional<Rect> caret, TimePoint started)
{
    m_caretReading = false;
    // A late answer would move the character after the caret has gone elsewhere.
    if (m_setup.now() - started > Seconds(0.05) || !isLive() || !caret || caret->isEmpty())
        return;
    const std::optional<IndicatorScreen> screen = pointerScreen();
    if (!screen)
        return;
    // Qt places in device-independent pixels.
    const auto scaled = [](const Rect& box, double ratio) {
        return ratio > 0 && ratio != 1 ? Rect {box.x / ratio, box.y / ratio, box.width / ratio, box.height / ratio}
                                       : box;
    };
    // A field longer than its box answers for characters scrolled out of it,
    // off every screen: no caret the user sees.
    const std::vector<IndicatorScreen> screens = m_setup.desktop.screens();
    if (std::none_of(screens.begin(), screens.end(),
            [&](const IndicatorScreen& each) { return scaled(*caret, each.scale).intersects(each.frame); }))
        return;
    caret = scaled(*caret, screen->scale);
    const IndicatorPosition position
        = IndicatorPosition::decode(m_setup.defaults->data(IndicatorPlacement::positionKey));
    const Point home = placement().home(screen->available, position.edge, position.offset);
    IndicatorAnchor& memory = anchor();
    const Point current = memory.avoided.value_or(home);
    const Point wanted
        = placement().avoiding(caret, IndicatorPlacement::iconFrame(current), screen->available, position.edge);
    if (wanted == current)
        return;
    memory.avoided = wanted;
    place();
}

// --- Presses -----------------------------------------------------------------

void IndicatorPanel::iconPress(bool released)
{
    if (m_dismissingPress) {
        if (released)
            m_dismissingPress = false;
        return;
    }
    IndicatorModel& model = m_model->model();
    if (!released) {
        const Point pointer = m_setup.desktop.pointer();
        if (!m_drag) {
            if (model.pressOnIcon()) {
                m_dismissingPress = true;
                return;
            }
            m_drag = Drag {pointer, m_window->pos(), false};
            updateInputRegion();
            return;
        }
        const double dx = pointer.x - m_drag->mouse.x;
        const double dy = pointer.y - m_drag->mouse.y;
        if (m_drag->moved || dx * dx + dy * dy > 9) {
            m_drag->moved = true;
            if (!model.dragging())
                model.setDragging(true);
            m_window->move(m_drag->origin + QPoint(int(std::lround(dx)), int(std::lround(dy))));
        }
        return;
    }
    if (!m_drag)
        return;
    const Drag drag = *m_drag;
    m_drag.reset();
    if (model.dragging())
        model.setDragging(false);
    updateInputRegion();
    if (drag.moved)
        drop(drag.origin);
    else
        click();
}

void IndicatorPanel::click()
{
    const IndicatorModel& model = m_model->model();
    const Seconds elapsed = std::chrono::duration_cast<Seconds>(m_setup.now() - model.listeningSince());
    const std::optional<Seconds> since = isLive() ? std::optional<Seconds>(elapsed) : std::nullopt;
    const std::optional<IndicatorClickAction> action = IndicatorClicks::action(model.state(), since);
    if (!action)
        return;
    switch (*action) {
    case IndicatorClickAction::startHandsFree:
        if (onStartHandsFree)
            onStartHandsFree();
        break;
    case IndicatorClickAction::cancel:
        if (model.onCancel)
            model.onCancel();
        break;
    case IndicatorClickAction::stop:
        if (onStopHeld)
            onStopHeld();
        break;
    case IndicatorClickAction::stopAndSend:
        if (model.onStopHandsFree)
            model.onStopHandsFree();
        break;
    }
}

void IndicatorPanel::drop(QPoint from)
{
    const QPoint moved = m_window->pos() - from;
    const Point q {m_iconCentre.x + moved.x(), m_iconCentre.y + moved.y()};
    std::optional<IndicatorScreen> screen;
    for (const IndicatorScreen& candidate : m_setup.desktop.screens())
        if (!screen && candidate.frame.contains(q))
            screen = candidate;
    if (!screen)
        screen = pointerScreen();
    if (screen) {
        if (const auto data = IndicatorPosition::dropped(q, screen->available).encoded())
            m_setup.defaults->set(IndicatorPlacement::positionKey, *data);
    }
    anchor().dictationEnded();
    if (!screen)
        return;
    place();
    relayout();
}

bool IndicatorPanel::rightClick()
{
    const IndicatorModel& model = m_model->model();
    if (!(model.state() == IndicatorState::hidden()))
        return false;
    const Point pointer = m_setup.desktop.pointer();
    if (!IndicatorHitTest::onIcon(pointer, m_iconCentre, model.frame().size))
        return false;
    QMenu* menu = IndicatorContextMenu::make(model.lang(), m_appearance,
        IndicatorContextMenu::Actions {
            // Asked while the menu is built.
            .microphoneOptions = microphoneOptions,
            .chooseMicrophone = m_alive.weakly([this](const std::optional<std::string>& name) {
                if (onChooseMicrophone)
                    onChooseMicrophone(name);
            }),
            .pasteLast = m_alive.weakly([this] {
                if (onPasteLast)
                    onPasteLast();
            }),
            .openHistory = m_alive.weakly([this] {
                if (onOpenHistory)
                    onOpenHistory();
            }),
            .openSettings = m_alive.weakly([this] {
                if (onOpenSettings)
                    onOpenSettings();
            }),
            .hideForAnHour = m_alive.weakly([this] { hideForAnHour(); }),
        });
    menu->popup(QPoint(int(pointer.x), int(pointer.y)));
    return true;
}

void IndicatorPanel::watchStyleMenu(bool open)
{
    m_styleMenuWatched = open;
    // Escape pressed in another application closes the menu too.
    if (m_pointerWatch)
        m_pointerWatch->watchKeys(open);
}

bool IndicatorPanel::eventFilter(QObject* watched, QEvent* event)
{
    // The panel's native window hears of every move over its input region
    // and of the pointer's arrival and departure, whatever its widgets track.
    if (watched == m_window->windowHandle()) {
        switch (event->type()) {
        case QEvent::Enter:
        case QEvent::MouseMove:
            // The event says where: no round trip to the server for each move.
            if (const auto* point = dynamic_cast<const QSinglePointEvent*>(event); point && m_window->isVisible()) {
                const QPointF at = point->globalPosition();
                hover(Point {at.x(), at.y()});
            } else {
                pointerMoved();
            }
            break;
        case QEvent::Leave:
            pointerMoved();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }
    const auto* widget = qobject_cast<QWidget*>(watched);
    const bool inPanel = widget && widget->window() == m_window.get();
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() == Qt::RightButton && inPanel)
            return rightClick();
        if (m_styleMenuWatched && widget && !inPanel && widget->isWindow())
            m_model->model().closeStyleMenu();
        break;
    }
    case QEvent::KeyPress:
        if (m_styleMenuWatched && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            m_model->model().closeStyleMenu();
            return true;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace zorvi::app
