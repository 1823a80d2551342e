// A Qt window with one line edit, the target that typing tests type into. It
// prints "text <percent-encoded UTF-8>" whenever the field changes and
// "focused" once its window is active with the field focused.
// Arguments: [--password] [--title T] [--text T] [--select START LENGTH]
// (UTF-16 units; the caret ends at the end of the text otherwise).
#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>

namespace {

void report(const char* what, const QString& text)
{
    std::printf("%s %s\n", what, text.toUtf8().toPercentEncoding().constData());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    auto* field = new QLineEdit(&window);
    field->setObjectName(QStringLiteral("field"));
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(field);
    const QStringList args = app.arguments();
    int selectStart = -1;
    int selectLength = 0;
    for (int index = 1; index < args.size(); ++index) {
        if (args[index] == QLatin1String("--password"))
            field->setEchoMode(QLineEdit::Password);
        else if (args[index] == QLatin1String("--title") && index + 1 < args.size())
            window.setWindowTitle(args[++index]);
        else if (args[index] == QLatin1String("--text") && index + 1 < args.size())
            field->setText(args[++index]);
        else if (args[index] == QLatin1String("--select") && index + 2 < args.size()) {
            selectStart = args[++index].toInt();
            selectLength = args[++index].toInt();
        }
    }
    QObject::connect(field, &QLineEdit::textChanged, [](const QString& text) { report("text", text); });
    window.resize(400, 80);
    window.show();
    window.activateWindow();
    field->setFocus();
    auto* poll = new QTimer(&window);
    QObject::connect(poll, &QTimer::timeout, [&window, field, poll, selectStart, selectLength] {
        if (window.isActiveWindow() && field->hasFocus()) {
            poll->stop();
            if (selectStart >= 0)
                field->setSelection(selectStart, selectLength);
            else
                field->end(false);
            report("focused", field->text());
        } else {
            window.activateWindow();
            field->setFocus();
        }
    });
    poll->start(20);
    return app.exec();
}
