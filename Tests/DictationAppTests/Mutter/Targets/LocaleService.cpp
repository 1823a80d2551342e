// The system's locale service (org.freedesktop.locale1) as far as a
// compositor asks it: the keyboard layout of the console and of X, read from
// its properties. It names the layout given as its argument, on the system
// bus DBUS_SYSTEM_BUS_ADDRESS names: with-mutter.sh runs it on a private
// one, from which mutter takes its layout at start as from the machine's.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <utility>

namespace {

class LocaleService final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.locale1")
    Q_PROPERTY(QStringList Locale READ locale)
    Q_PROPERTY(QString X11Layout READ layout)
    Q_PROPERTY(QString X11Model READ none)
    Q_PROPERTY(QString X11Variant READ none)
    Q_PROPERTY(QString X11Options READ none)
    Q_PROPERTY(QString VConsoleKeymap READ layout)

public:
    explicit LocaleService(QString layout)
        : m_layout(std::move(layout))
    { }

    QStringList locale() const { return {QStringLiteral("LANG=C.UTF-8")}; }
    QString layout() const { return m_layout; }
    QString none() const { return {}; }

private:
    QString m_layout;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: zorvi-locale-service LAYOUT\n");
        return 2;
    }
    LocaleService service(QString::fromLocal8Bit(argv[1]));
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.registerObject(QStringLiteral("/org/freedesktop/locale1"), &service, QDBusConnection::ExportAllProperties)
        || !bus.registerService(QStringLiteral("org.freedesktop.locale1"))) {
        std::fprintf(stderr, "zorvi-locale-service: the system bus is not ours to serve\n");
        return 1;
    }
    return QCoreApplication::exec();
}

#include "LocaleService.moc"
