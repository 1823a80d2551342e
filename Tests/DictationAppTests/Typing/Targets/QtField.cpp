// A Qt window with one text field, the target that typing tests type into. It
// prints "text <percent-encoded UTF-8>" whenever the field changes and
// "focused" once its window is active with the field focused, and "return"
// when Return is pressed in a one-line field. With --rich the field is a
// rich-text editor, which also prints "rich <percent-encoded description>" of
// its formatting (see `describe`).
// Arguments: [--password] [--rich] [--title T] [--text T] [--select START LENGTH]
// (UTF-16 units; the caret ends at the end of the text otherwise)
// [--drop-pastes] (a paste fetches the clipboard and then drops the text, as
// some applications do with what they cannot take)
// [--show-offers] (at every paste key it prints "offered FORMAT=DATA" for the
// clipboard's HTML, RTF and password-manager hint, before it pastes)
// [--second-field T] (a second one-line field below the first, named "second")
// [--bus-name NAME] (holds NAME on the accessibility bus, as an application
// that names itself there does)
// [--focus-proxies] (as KDE's text editor shows its document: a tab in a tab
// strip comes before the pane, and in the pane the field sits in a container
// beside a status button; the tab, the container and the button hand the
// focus on to the field, so while it has the keyboard all three say on the
// accessibility bus that they are focused too)
// [--welcome] (with --focus-proxies: the tab alone has the focus, which it
// hands on to nothing, as KDE's editor shows its welcome view before a
// document is made; the command "document" makes the tab, the container and
// the button hand it on to the field, and focuses the field, which says
// "document")
// [--line-copy] (a copy with nothing selected copies the whole line with its
// line break and puts the caret at the line's start, printing "copied", as
// KDE's text editor does)
// [--editor-keys] (Ctrl+V is a command of its own, not a paste: it moves the
// caret to the line's start and prints "command", as an editor's page scroll
// moves its point; Shift+Insert pastes the clipboard). Qt's own -name NAME
// gives its window the instance name of the program it stands for.
// [--page] (no field: a web page has the focus in none, as a browser shows
// it; it fetches the clipboard at every paste key for the page and keeps
// nothing, and it prints "dropped" as --drop-pastes does).
// It prints "focus NAME" whenever the keyboard focus moves to the field named
// "field" or "second" while its window is active, "inactive" whenever it loses
// the keyboard to another application, and reads commands on its input:
// "focus NAME" moves the focus to that field, activating the window;
// "slow-reads N MS" and "slow-states N MS" make it answer the next N reads of
// any text, or of any element's states, over the accessibility bus MS
// milliseconds late, its main thread busy meanwhile, as a loaded application
// does (it says "slow" once they are counted from).
#include <QAccessibleWidget>
#include <QApplication>
#include <QClipboard>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

// Qt's hook that sees every method call on any of its bus connections, on the
// main thread, before the call is answered.
void qDBusAddSpyHook(void (*hook)(const QDBusMessage&));

namespace {

int slowReads = 0;
int slowReadMs = 0;
int slowStates = 0;
int slowStateMs = 0;

void slowDown(const QDBusMessage& call)
{
    int* count = nullptr;
    int ms = 0;
    if (call.interface() == QLatin1String("org.a11y.atspi.Text") && call.member() == QLatin1String("GetText")) {
        count = &slowReads;
        ms = slowReadMs;
    } else if (call.interface() == QLatin1String("org.a11y.atspi.Accessible")
        && call.member() == QLatin1String("GetState")) {
        count = &slowStates;
        ms = slowStateMs;
    }
    if (!count || *count <= 0)
        return;
    --*count;
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void report(const char* what, const QString& text)
{
    std::printf("%s %s\n", what, text.toUtf8().toPercentEncoding().constData());
    std::fflush(stdout);
}

// One line per paragraph: "[rtl] " when it runs right to left, "[ul] " or
// "[ol] " for a list item, then its text with <b>, <i> and <a ADDRESS> around
// the spans so formatted.
QString describe(const QTextDocument& document)
{
    QStringList lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QString line;
        if (block.blockFormat().layoutDirection() == Qt::RightToLeft)
            line += QStringLiteral("[rtl] ");
        if (const QTextList* list = block.textList())
            line += list->format().style() >= QTextListFormat::ListSquare ? QStringLiteral("[ul] ")
                                                                          : QStringLiteral("[ol] ");
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextCharFormat format = fragment.fragment().charFormat();
            QString text = fragment.fragment().text();
            if (format.fontItalic())
                text = QStringLiteral("<i>") + text + QStringLiteral("</i>");
            if (format.fontWeight() >= QFont::Bold)
                text = QStringLiteral("<b>") + text + QStringLiteral("</b>");
            if (format.isAnchor())
                text
                    = QStringLiteral("<a ") + format.anchorHref() + QStringLiteral(">") + text + QStringLiteral("</a>");
            line += text;
        }
        lines << line;
    }
    return lines.join(QLatin1Char('\n'));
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

// Reads the clipboard's other forms at every paste key, while their owner
// awaits the paste, and lets the paste go on.
class OfferReporter final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)) {
            const QMimeData* data = QGuiApplication::clipboard()->mimeData();
            for (const char* format : {"text/html", "text/rtf", "x-kde-passwordManagerHint"}) {
                const QString name = QString::fromLatin1(format);
                report("offered", name + QLatin1Char('=') + QString::fromUtf8(data ? data->data(name) : QByteArray()));
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

// Copies the whole line when nothing is selected and moves the caret to its
// start; a copy of a selection goes on as usual.
class LineCopier final : public QObject {
public:
    explicit LineCopier(QLineEdit* line)
        : QObject(line)
        , m_line(line)
    { }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)
            && !m_line->hasSelectedText()) {
            QGuiApplication::clipboard()->setText(m_line->text() + QLatin1Char('\n'));
            m_line->home(false);
            report("copied", m_line->text());
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QLineEdit* m_line;
};

// Takes Ctrl+V as a command that moves the caret, and leaves Shift+Insert to paste.
class EditorKeys final : public QObject {
public:
    explicit EditorKeys(QLineEdit* line)
        : QObject(line)
        , m_line(line)
    { }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (event->type() == QEvent::KeyPress && key->key() == Qt::Key_V
            && key->modifiers().testFlag(Qt::ControlModifier)) {
            m_line->home(false);
            report("command", QStringLiteral("ctrl+v"));
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QLineEdit* m_line;
};

// A web page with the focus in no field: the browser offers each paste to
// the page, which fetches the text and takes none of it.
class Page final : public QWidget {
public:
    explicit Page(QWidget* parent)
        : QWidget(parent)
    {
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->matches(QKeySequence::Paste))
            report("dropped", QGuiApplication::clipboard()->text());
        else
            QWidget::keyPressEvent(event);
    }
};

// The page on the accessibility bus: a web document that nothing marks editable.
QAccessibleInterface* pageAccessible(const QString&, QObject* object)
{
    if (auto* page = dynamic_cast<Page*>(object))
        return new QAccessibleWidget(page, QAccessible::WebDocument);
    return nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QAccessible::installFactory(pageAccessible);
    qDBusAddSpyHook(slowDown);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    const QStringList args = app.arguments();
    QWidget* field = nullptr;
    QLineEdit* line = nullptr;
    QTextEdit* rich = nullptr;
    if (args.contains(QLatin1String("--page"))) {
        field = new Page(&window);
    } else if (args.contains(QLatin1String("--rich"))) {
        field = rich = new QTextEdit(&window);
        rich->setAcceptRichText(true);
        QObject::connect(rich, &QTextEdit::textChanged, [rich] {
            report("text", rich->toPlainText());
            report("rich", describe(*rich->document()));
        });
    } else {
        field = line = new QLineEdit(&window);
        QObject::connect(line, &QLineEdit::textChanged, [](const QString& text) { report("text", text); });
    }
    field->setObjectName(QStringLiteral("field"));
    // What hands its focus on to the field, and what has the focus at first.
    std::vector<QWidget*> proxies;
    QWidget* first = field;
    if (args.contains(QLatin1String("--focus-proxies"))) {
        // Neither the strip nor the pane hands on its focus: the focused tab
        // is met before the focused container, each in a branch of its own.
        auto* strip = new QWidget(&window);
        auto* tab = new QPushButton(QStringLiteral("notes.txt"), strip);
        (new QVBoxLayout(strip))->addWidget(tab);
        auto* pane = new QWidget(&window);
        auto* holder = new QWidget(pane);
        (new QVBoxLayout(pane))->addWidget(holder);
        auto* inner = new QVBoxLayout(holder);
        auto* status = new QPushButton(QStringLiteral("Line 1"), holder);
        inner->addWidget(status);
        field->setParent(holder);
        inner->addWidget(field);
        proxies = {tab, holder, status};
        if (args.contains(QLatin1String("--welcome")))
            first = tab;
        else {
            for (QWidget* proxy : proxies)
                proxy->setFocusProxy(field);
        }
        layout->addWidget(strip);
        layout->addWidget(pane);
    } else {
        layout->addWidget(field);
    }
    if (line && args.contains(QLatin1String("--line-copy")))
        line->installEventFilter(new LineCopier(line));
    if (line && args.contains(QLatin1String("--editor-keys")))
        line->installEventFilter(new EditorKeys(line));
    int selectStart = -1;
    int selectLength = 0;
    for (int index = 1; index < args.size(); ++index) {
        if (args[index] == QLatin1String("--password") && line)
            line->setEchoMode(QLineEdit::Password);
        else if (args[index] == QLatin1String("--title") && index + 1 < args.size())
            window.setWindowTitle(args[++index]);
        else if (args[index] == QLatin1String("--text") && index + 1 < args.size())
            line ? line->setText(args[++index]) : rich ? rich->setPlainText(args[++index]) : void(++index);
        else if (args[index] == QLatin1String("--drop-pastes"))
            field->installEventFilter(new PasteDropper(field));
        else if (args[index] == QLatin1String("--show-offers"))
            field->installEventFilter(new OfferReporter(field));
        else if (args[index] == QLatin1String("--select") && index + 2 < args.size()) {
            selectStart = args[++index].toInt();
            selectLength = args[++index].toInt();
        }
    }
    QLineEdit* second = nullptr;
    for (int index = 1; index + 1 < args.size(); ++index) {
        if (args[index] == QLatin1String("--second-field")) {
            second = new QLineEdit(args[index + 1], &window);
            second->setObjectName(QStringLiteral("second"));
            layout->addWidget(second);
        }
    }
    for (int index = 1; index + 1 < args.size(); ++index) {
        if (args[index] != QLatin1String("--bus-name"))
            continue;
        const QDBusMessage asked
            = QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"),
                QStringLiteral("/org/a11y/bus"), QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress")));
        QDBusConnection bus = QDBusConnection::connectToBus(asked.arguments().value(0).toString(), args[index + 1]);
        if (!bus.registerService(args[index + 1]))
            std::fprintf(stderr, "the bus name %s was not given\n", qPrintable(args[index + 1]));
    }
    QObject::connect(&app, &QApplication::focusChanged, [&window](QWidget*, QWidget* now) {
        if (now && window.isActiveWindow())
            report("focus", now->objectName());
    });
    QObject::connect(&app, &QApplication::applicationStateChanged, [](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive && QApplication::focusWidget())
            report("focus", QApplication::focusWidget()->objectName());
        else if (state != Qt::ApplicationActive)
            report("inactive", QString());
    });
    auto* commands = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, &window);
    QObject::connect(commands, &QSocketNotifier::activated, [&window, commands, line, field, &proxies] {
        char buffer[256];
        const auto got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0) {
            commands->setEnabled(false);
            return;
        }
        const QString command = QString::fromUtf8(buffer, static_cast<int>(got)).trimmed();
        const QStringList words = command.split(QLatin1Char(' '));
        if (words.size() == 3
            && (words[0] == QLatin1String("slow-reads") || words[0] == QLatin1String("slow-states"))) {
            const bool reads = words[0] == QLatin1String("slow-reads");
            (reads ? slowReads : slowStates) = words[1].toInt();
            (reads ? slowReadMs : slowStateMs) = words[2].toInt();
            report("slow", QString());
        } else if (command == QLatin1String("document")) {
            for (QWidget* proxy : proxies)
                proxy->setFocusProxy(field);
            field->setFocus();
            if (line)
                line->end(false);
            report("document", QString());
        } else if (command.startsWith(QLatin1String("focus "))) {
            if (auto* target = window.findChild<QWidget*>(command.mid(6))) {
                window.activateWindow();
                window.raise();
                target->setFocus();
                if (window.isActiveWindow())
                    report("focus", target->objectName());
            }
        }
    });
    if (line)
        QObject::connect(line, &QLineEdit::returnPressed, [line] { report("return", line->text()); });
    window.resize(400, rich ? 200 : 80);
    window.show();
    window.activateWindow();
    first->setFocus();
    auto* poll = new QTimer(&window);
    QObject::connect(poll, &QTimer::timeout, [&window, first, line, rich, poll, selectStart, selectLength] {
        if (window.isActiveWindow() && first->hasFocus()) {
            poll->stop();
            if (line && selectStart >= 0)
                line->setSelection(selectStart, selectLength);
            else if (line)
                line->end(false);
            else if (rich)
                rich->moveCursor(QTextCursor::End);
            report("focused", line ? line->text() : rich ? rich->toPlainText() : QString());
        } else {
            window.activateWindow();
            first->setFocus();
        }
    });
    poll->start(20);
    return app.exec();
}
