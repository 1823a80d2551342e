// A Qt window with one line edit, the target that typing tests type into. It
// prints "text <percent-encoded UTF-8>" whenever the field changes and
// "focused" once its window is active with the field focused, and "return"
// when Return is pressed in it.
// Arguments: [--password] [--title T] [--text T] [--select START LENGTH]
// (UTF-16 units; the caret ends at the end of the text otherwise)
// [--drop-pastes] (a paste fetches the clipboard and then drops the text, as
// some applications do with what they cannot take).
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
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

// Takes the clipboard's text at every paste key and keeps none of it.
class PasteDropper final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)) {
            report("dropped", QGuiApplication::clipboard()->text());
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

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
        else if (args[index] == QLatin1String("--drop-pastes"))
            field->installEventFilter(new PasteDropper(field));
        else if (args[index] == QLatin1String("--select") && index + 2 < args.size()) {
            selectStart = args[++index].toInt();
            selectLength = args[++index].toInt();
        }
    }
    QObject::connect(field, &QLineEdit::textChanged, [](const QString& text) { report("text", text); });
    QObject::connect(field, &QLineEdit::returnPressed, [field] { report("return", field->text()); });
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
