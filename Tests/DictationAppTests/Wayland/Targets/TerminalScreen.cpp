// A terminal's screen, as the typing tests dictate into one on a native
// Wayland desktop: a window whose one widget takes keys as a terminal does.
// Ctrl+Shift+V pastes the clipboard; Ctrl+V is the control character 0x16,
// which a terminal hands its shell, and is kept as typed; any other key types
// its text. It prints "focused" once its window is active with the screen
// focused, and "text <percent-encoded bytes>" of everything it took after
// each key.
// Arguments: [--role terminal|plain] (what the screen calls itself on the
// accessibility bus: a terminal, or a bare widget, as a terminal off the
// bus's roles shows) [--app-id ID] (the application id the compositor learns)
// [--name NAME] (the application's name on the accessibility bus)
// [--title TITLE] (the window's title).
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>

namespace {

QAccessible::Role screenRole = QAccessible::Terminal;

void report(const char* what, const QByteArray& bytes)
{
    std::printf("%s %s\n", what, bytes.toPercentEncoding().constData());
    std::fflush(stdout);
}

class Screen final : public QWidget {
public:
    Screen()
    {
        setObjectName(QStringLiteral("screen"));
        setFocusPolicy(Qt::StrongFocus);
        setMinimumSize(400, 200);
    }

    QByteArray taken {};

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        const Qt::KeyboardModifiers chord = event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier);
        if (event->key() == Qt::Key_V && chord == (Qt::ControlModifier | Qt::ShiftModifier))
            taken += QGuiApplication::clipboard()->text().toUtf8();
        else if (event->key() == Qt::Key_V && chord == Qt::ControlModifier)
            taken += '\x16';
        else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            taken += '\n';
        else if (!event->text().isEmpty())
            taken += event->text().toUtf8();
        else
            return;
        report("text", taken);
    }
};

QAccessibleInterface* screenInterface(const QString&, QObject* object)
{
    if (object && object->objectName() == QLatin1String("screen") && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), screenRole);
    return nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QString title = QStringLiteral("Terminal screen");
    const QStringList args = QCoreApplication::arguments();
    for (qsizetype index = 1; index + 1 < args.size(); index += 2) {
        const QString& value = args[index + 1];
        if (args[index] == QLatin1String("--role"))
            screenRole = value == QLatin1String("terminal") ? QAccessible::Terminal : QAccessible::Client;
        else if (args[index] == QLatin1String("--app-id"))
            QGuiApplication::setDesktopFileName(value);
        else if (args[index] == QLatin1String("--name"))
            QCoreApplication::setApplicationName(value);
        else if (args[index] == QLatin1String("--title"))
            title = value;
    }
    QAccessible::installFactory(screenInterface);

    QWidget window;
    window.setWindowTitle(title);
    auto* layout = new QVBoxLayout(&window);
    auto* screen = new Screen();
    layout->addWidget(screen);
    bool told = false;
    const auto tell = [&] {
        if (!told && window.isActiveWindow() && screen->hasFocus()) {
            told = true;
            report("focused", screen->taken);
        }
    };
    QObject::connect(&app, &QApplication::focusChanged, tell);
    QObject::connect(&app, &QApplication::applicationStateChanged, tell);
    window.show();
    screen->setFocus();
    window.activateWindow();
    tell();
    return QApplication::exec();
}
