// A browser's window as the accessibility bus shows it: an address bar (a
// plain line edit) above a page that one widget draws, whose elements are
// accessible objects of the page's own. As a browser does, the page keeps a
// focus of its own, the page itself or one of its elements, and marks it
// focused on the bus whatever has the keyboard: the address bar, another
// window, or none while the window is minimised. A second, hidden page in a
// window that never takes the keyboard keeps its document marked focused all
// the time, as a browser's hidden frames do.
// The page's elements, named for the "focus" command:
//   "field"    a text area (role entry, editable);
//   "editable" an editable section, as a content-editable element is;
//   "group"    a group the page focused on purpose (role panel), which takes
//              pastes through the page's own listener;
//   "plain"    a plain focusable section, which takes pastes the same way.
// As a browser does, every element offers a text interface: the group and
// the plain section show a fixed label there, which a paste leaves as it is.
// The page itself ("page", role document web) takes a paste only with
// --paste-listener, as a drawing page does. With --editor the page is an
// editor's pane instead (role panel), marked focused along with the field in
// it, as some toolkits mark a field's containers. With --sheet it is a
// spreadsheet (role panel) as it shows the cell being edited: first a table
// marked focused and editable, with no text of its own, that manages its
// countless cells (the first, "A1", marked focused and editable, its text
// empty), then a panel that holds the elements. --text T is the field's
// text to begin with. With --no-active-window none of its windows says on the
// bus that it is active, as a browser's frames do until a client asks about
// them; with --hidden-field the hidden page keeps its text area focused
// instead of its document. With --paragraphs N the page is a long one, as a
// long thread is: N paragraphs (role paragraph) of one link each ("link0"…,
// role link) come first, then a section (role section) that holds the
// elements above, as a comment box at a thread's end; the page then shows
// more than 2N objects on the bus. As a browser scrolls its focus into view,
// only the paragraphs around the focused link are on screen, else the last
// few with the section; the others say on the bus that they are off screen.
// It prints "focused" once its window shows with the page focused, "text
// NAME=TEXT" (percent-encoded) whenever the text of the address bar or of an
// editable element changes, "pasted TEXT" whenever the page's listener takes a
// paste, "focus NAME" once a "focus NAME" command is done, and "inactive" when
// its window loses the keyboard. Commands on its input: "focus NAME" (the
// address bar, the page or one of its elements; the window is activated) and
// "minimize".
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QSocketNotifier>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <unistd.h>
#include <vector>

namespace {

void report(const char* what, const QString& text)
{
    std::printf("%s %s\n", what, text.toUtf8().toPercentEncoding().constData());
    std::fflush(stdout);
}

class PageView;

// One element of the page: no widget of its own, as a browser's are not.
class PageElement final : public QAccessibleInterface, public QAccessibleTextInterface {
public:
    // A cell is one of a sheet's, kept marked focused while another
    // element is edited.
    enum class Kind { field, editable, group, plain, cell, link };

    PageElement(PageView* page, QString name, Kind kind, int row)
        : m_page(page)
        , m_name(std::move(name))
        , m_kind(kind)
        , m_row(row)
    {
        if (!editable())
            m_text = m_name + QStringLiteral(" drawn by the page");
    }

    const QString& name() const { return m_name; }
    // A link's paragraph, else none.
    std::optional<int> paragraph() const { return m_kind == Kind::link ? std::optional(m_row) : std::nullopt; }
    void setText(const QString& text) { m_text = text; }
    bool editable() const { return m_kind == Kind::field || m_kind == Kind::editable || m_kind == Kind::cell; }
    QString text() const { return m_text; }
    QRect box() const;

    // Text typed or pasted at the caret, which stays at the end.
    void insert(const QString& text)
    {
        m_text += text;
        report("text", m_name + QLatin1Char('=') + m_text);
        QAccessibleTextInsertEvent event(this, static_cast<int>(m_text.size() - text.size()), text);
        QAccessible::updateAccessibility(&event);
    }

    bool isValid() const override { return true; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QList<std::pair<QAccessibleInterface*, QAccessible::Relation>> relations(
        QAccessible::Relation = QAccessible::AllRelations) const override
    {
        return {};
    }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override { return t == QAccessible::Name ? m_name : QString(); }
    void setText(QAccessible::Text, const QString&) override { }
    QRect rect() const override;
    QAccessible::Role role() const override
    {
        switch (m_kind) {
        case Kind::field:
            return QAccessible::EditableText;
        case Kind::group:
            return QAccessible::Grouping;
        case Kind::cell:
            return QAccessible::Cell;
        case Kind::link:
            return QAccessible::Link;
        case Kind::editable:
        case Kind::plain:
            break;
        }
        return QAccessible::Section;
    }
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::TextInterface ? static_cast<QAccessibleTextInterface*>(this) : nullptr;
    }

    // The text, with the caret at its end (at its start in a label) and nothing selected.
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override { }
    void removeSelection(int) override { }
    void setSelection(int, int, int) override { }
    int cursorPosition() const override { return editable() ? static_cast<int>(m_text.size()) : 0; }
    void setCursorPosition(int) override { }
    QString text(int start, int end) const override
    {
        if (end < 0 || end > m_text.size())
            end = static_cast<int>(m_text.size());
        return start < 0 || start > end ? QString() : m_text.mid(start, end - start);
    }
    QRect characterRect(int) const override { return rect(); }
    int offsetAtPoint(const QPoint&) const override { return cursorPosition(); }
    void scrollToSubstring(int, int) override { }
    QString attributes(int, int* start, int* end) const override
    {
        *start = 0;
        *end = characterCount();
        return {};
    }
    int characterCount() const override { return static_cast<int>(m_text.size()); }

private:
    PageView* m_page;
    QString m_name;
    Kind m_kind;
    int m_row;
    QString m_text {};
};

// The page: one widget with a focus of its own among its elements.
class PageView final : public QWidget {
public:
    // What the page is on the bus: a browser's page, or a container
    // marked focused along with the field in it.
    enum class Shape { page, editor, sheet };

    PageView(QWidget* parent, bool pasteListener, Shape shape = Shape::page)
        : QWidget(parent)
        , m_pasteListener(pasteListener)
        , m_shape(shape)
    {
        setFocusPolicy(Qt::StrongFocus);
        setMinimumSize(400, 160);
        using Kind = PageElement::Kind;
        int row = 0;
        for (const auto& [name, kind] : {std::pair {"field", Kind::field}, std::pair {"editable", Kind::editable},
                 std::pair {"group", Kind::group}, std::pair {"plain", Kind::plain}}) {
            auto* element = new PageElement(this, QString::fromLatin1(name), kind, row++);
            // The accessibility cache owns it from here on.
            QAccessible::registerAccessibleInterface(element);
            m_elements.push_back(element);
        }
    }

    const std::vector<PageElement*>& elements() const { return m_elements; }
    // With Shape::sheet: the table of cells and the panel of the elements.
    QAccessibleInterface* sheet() const { return m_sheet; }
    QAccessibleInterface* cellPanel() const { return m_cellPanel; }
    void setSheet(QAccessibleInterface* sheet, QAccessibleInterface* cellPanel)
    {
        m_sheet = sheet;
        m_cellPanel = cellPanel;
    }
    Shape shape() const { return m_shape; }
    // With --paragraphs: the paragraphs, each with its link, and the section
    // after them that holds the elements.
    const std::vector<QAccessibleInterface*>& paragraphs() const { return m_paragraphs; }
    const std::vector<PageElement*>& links() const { return m_links; }
    // Whether the paragraph at `index` is on screen; the section after the
    // paragraphs stands at the index past the last.
    bool inView(int index) const
    {
        constexpr int around = 5;
        const auto link = m_pageFocus ? m_pageFocus->paragraph() : std::nullopt;
        return std::abs(index - link.value_or(static_cast<int>(m_links.size()))) <= around;
    }
    QAccessibleInterface* comments() const { return m_comments; }
    void setThread(
        std::vector<QAccessibleInterface*> paragraphs, std::vector<PageElement*> links, QAccessibleInterface* comments)
    {
        m_paragraphs = std::move(paragraphs);
        m_links = std::move(links);
        m_comments = comments;
    }
    // The page's own focus: an element, or the page itself (none).
    PageElement* pageFocus() const { return m_pageFocus; }
    void focusElement(PageElement* element) { m_pageFocus = element; }
    PageElement* element(const QString& name) const
    {
        for (PageElement* element : m_elements) {
            if (element->name() == name)
                return element;
        }
        // "link" alone is the link halfway down the page.
        if (name == QLatin1String("link") && !m_links.empty())
            return m_links[m_links.size() / 2];
        if (name.startsWith(QLatin1String("link"))) {
            bool number = false;
            const auto index = name.mid(4).toULongLong(&number);
            if (number && index < m_links.size())
                return m_links[index];
        }
        return nullptr;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        for (const PageElement* element : m_elements) {
            painter.drawRect(element->box());
            painter.drawText(
                element->box(), Qt::AlignVCenter, element->name() + QStringLiteral(": ") + element->text());
        }
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->matches(QKeySequence::Paste)) {
            const QString text = QGuiApplication::clipboard()->text();
            if (m_pageFocus && m_pageFocus->editable())
                m_pageFocus->insert(text);
            else if (m_pageFocus || m_pasteListener)
                report("pasted", text);
            // A page without a listener fetched the text and keeps none of it.
            update();
            return;
        }
        if (m_pageFocus && m_pageFocus->editable() && !event->text().isEmpty() && event->text().at(0).isPrint()) {
            m_pageFocus->insert(event->text());
            update();
            return;
        }
        QWidget::keyPressEvent(event);
    }

private:
    bool m_pasteListener;
    Shape m_shape;
    QAccessibleInterface* m_sheet {nullptr};
    QAccessibleInterface* m_cellPanel {nullptr};
    std::vector<QAccessibleInterface*> m_paragraphs {};
    std::vector<PageElement*> m_links {};
    QAccessibleInterface* m_comments {nullptr};
    std::vector<PageElement*> m_elements {};
    PageElement* m_pageFocus {nullptr};
};

QRect PageElement::box() const
{
    return {8, 8 + m_row * 36, m_page->width() - 16, 30};
}

QWindow* PageElement::window() const
{
    return m_page->window()->windowHandle();
}

QAccessibleInterface* PageElement::parent() const
{
    if (m_kind == Kind::cell)
        return m_page->sheet();
    if (m_kind == Kind::link)
        return m_page->paragraphs()[static_cast<std::size_t>(m_row)];
    if (m_page->shape() == PageView::Shape::sheet)
        return m_page->cellPanel();
    if (m_page->comments())
        return m_page->comments();
    return QAccessible::queryAccessibleInterface(m_page);
}

QRect PageElement::rect() const
{
    return QRect(m_page->mapToGlobal(box().topLeft()), box().size());
}

QAccessible::State PageElement::state() const
{
    QAccessible::State state;
    state.focusable = true;
    // Kept as the page's focus, whatever has the keyboard.
    state.focused = m_page->pageFocus() == this || m_kind == Kind::cell;
    state.editable = editable();
    state.multiLine = m_kind == Kind::field;
    state.offscreen = m_kind == Kind::link ? !m_page->inView(m_row)
        : m_page->comments()               ? !m_page->inView(static_cast<int>(m_page->links().size()))
                                           : false;
    return state;
}

// The page's document on the bus: its elements are its children, and it is
// marked focused while it is its own focus, whatever has the keyboard.
class PageAccessible final : public QAccessibleWidget {
public:
    explicit PageAccessible(PageView* page)
        : QAccessibleWidget(page, roleOf(page->shape()))
        , m_page(page)
    { }

    int childCount() const override
    {
        if (m_page->sheet())
            return 2;
        if (m_page->comments())
            return static_cast<int>(m_page->paragraphs().size()) + 1;
        return static_cast<int>(m_page->elements().size());
    }
    QAccessibleInterface* child(int index) const override
    {
        if (m_page->sheet())
            return index == 0 ? m_page->sheet() : index == 1 ? m_page->cellPanel() : nullptr;
        if (m_page->comments()) {
            const auto& paragraphs = m_page->paragraphs();
            if (index >= 0 && static_cast<std::size_t>(index) < paragraphs.size())
                return paragraphs[static_cast<std::size_t>(index)];
            return static_cast<std::size_t>(index) == paragraphs.size() ? m_page->comments() : nullptr;
        }
        return index >= 0 && index < childCount() ? m_page->elements()[static_cast<std::size_t>(index)] : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (m_page->sheet())
            return child == m_page->sheet() ? 0 : child == m_page->cellPanel() ? 1 : -1;
        if (m_page->comments()) {
            const auto& paragraphs = m_page->paragraphs();
            if (child == m_page->comments())
                return static_cast<int>(paragraphs.size());
            const auto found = std::find(paragraphs.begin(), paragraphs.end(), child);
            return found == paragraphs.end() ? -1 : static_cast<int>(found - paragraphs.begin());
        }
        for (std::size_t index = 0; index < m_page->elements().size(); ++index) {
            if (m_page->elements()[index] == child)
                return static_cast<int>(index);
        }
        return -1;
    }
    QAccessibleInterface* focusChild() const override { return m_page->pageFocus(); }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.focused = m_page->shape() == PageView::Shape::editor
            || (m_page->shape() == PageView::Shape::page && m_page->pageFocus() == nullptr);
        return state;
    }

private:
    static QAccessible::Role roleOf(PageView::Shape shape)
    {
        switch (shape) {
        case PageView::Shape::editor:
        case PageView::Shape::sheet:
            return QAccessible::Pane;
        case PageView::Shape::page:
            break;
        }
        return QAccessible::WebDocument;
    }

    PageView* m_page;
};

// An accessible object of the page's own with no widget, as a browser's are not.
class PageObject : public QAccessibleInterface {
public:
    explicit PageObject(PageView* page)
        : m_page(page)
    { }

    bool isValid() const override { return true; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_page->window()->windowHandle(); }
    QList<std::pair<QAccessibleInterface*, QAccessible::Relation>> relations(
        QAccessible::Relation = QAccessible::AllRelations) const override
    {
        return {};
    }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_page); }
    QString text(QAccessible::Text) const override { return {}; }
    void setText(QAccessible::Text, const QString&) override { }
    QRect rect() const override { return QRect(m_page->mapToGlobal(QPoint()), m_page->size()); }

protected:
    PageView* m_page;
};

// An object whose children are the page's elements.
class ElementsHolder : public PageObject {
public:
    using PageObject::PageObject;

    QAccessibleInterface* child(int index) const override
    {
        const auto& elements = m_page->elements();
        return index >= 0 && index < childCount() ? elements[static_cast<std::size_t>(index)] : nullptr;
    }
    int childCount() const override { return static_cast<int>(m_page->elements().size()); }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const auto& elements = m_page->elements();
        const auto found = std::find(elements.begin(), elements.end(), child);
        return found == elements.end() ? -1 : static_cast<int>(found - elements.begin());
    }
};

// The panel that holds the elements of a sheet: the cell being edited.
class CellPanel final : public ElementsHolder {
public:
    using ElementsHolder::ElementsHolder;

    QAccessible::Role role() const override { return QAccessible::Pane; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.editable = true;
        return state;
    }
};

// A paragraph of a long page, which holds one link.
class Paragraph final : public PageObject {
public:
    Paragraph(PageView* page, PageElement* link, int index)
        : PageObject(page)
        , m_link(link)
        , m_index(index)
    { }

    QAccessibleInterface* child(int index) const override { return index == 0 ? m_link : nullptr; }
    int childCount() const override { return 1; }
    int indexOfChild(const QAccessibleInterface* child) const override { return child == m_link ? 0 : -1; }
    QAccessible::Role role() const override { return QAccessible::Paragraph; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.offscreen = !m_page->inView(m_index);
        return state;
    }

private:
    PageElement* m_link;
    int m_index;
};

// The section after a long page's paragraphs that holds its elements.
class Comments final : public ElementsHolder {
public:
    using ElementsHolder::ElementsHolder;

    QAccessible::Role role() const override { return QAccessible::Section; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.offscreen = !m_page->inView(static_cast<int>(m_page->links().size()));
        return state;
    }
};

// A sheet's table: focused and editable with no text of its own, its cells
// countless and made only when asked for; only the first is one here.
class SheetTable final : public PageObject, public QAccessibleTableInterface {
public:
    SheetTable(PageView* page, PageElement* cell)
        : PageObject(page)
        , m_cell(cell)
    { }

    QAccessibleInterface* child(int index) const override { return index == 0 ? m_cell : nullptr; }
    int childCount() const override { return 1 << 24; }
    int indexOfChild(const QAccessibleInterface* child) const override { return child == m_cell ? 0 : -1; }
    QAccessibleInterface* focusChild() const override { return m_cell; }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? QStringLiteral("Sheet1") : QString();
    }
    QAccessible::Role role() const override { return QAccessible::Table; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.focusable = true;
        state.focused = true;
        state.editable = true;
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::TableInterface ? static_cast<QAccessibleTableInterface*>(this) : nullptr;
    }

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override
    {
        return row == 0 && column == 0 ? m_cell : nullptr;
    }
    QString columnDescription(int) const override { return {}; }
    QString rowDescription(int) const override { return {}; }
    int columnCount() const override { return 1 << 12; }
    int rowCount() const override { return 1 << 12; }
    int selectedCellCount() const override { return 0; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    QList<QAccessibleInterface*> selectedCells() const override { return {}; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override { }

private:
    PageElement* m_cell;
};

// A top-level window that never says it is active.
class InactiveWindow final : public QAccessibleWidget {
public:
    explicit InactiveWindow(QWidget* window)
        : QAccessibleWidget(window, QAccessible::Window)
    { }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.active = false;
        return state;
    }
};

bool windowsNeverActive = false;

QAccessibleInterface* pageAccessible(const QString&, QObject* object)
{
    if (auto* page = dynamic_cast<PageView*>(object))
        return new PageAccessible(page);
    if (auto* widget = qobject_cast<QWidget*>(object); widget && widget->isWindow() && windowsNeverActive)
        return new InactiveWindow(widget);
    return nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    windowsNeverActive = arguments.contains(QLatin1String("--no-active-window"));
    QAccessible::installFactory(pageAccessible);
    const bool pasteListener = arguments.contains(QLatin1String("--paste-listener"));

    QWidget window;
    window.setWindowTitle(QStringLiteral("A page"));
    auto* layout = new QVBoxLayout(&window);
    auto* address = new QLineEdit(&window);
    address->setObjectName(QStringLiteral("address"));
    layout->addWidget(address);
    const auto shape = arguments.contains(QLatin1String("--editor")) ? PageView::Shape::editor
        : arguments.contains(QLatin1String("--sheet"))               ? PageView::Shape::sheet
                                                                     : PageView::Shape::page;
    auto* page = new PageView(&window, pasteListener, shape);
    if (shape == PageView::Shape::sheet) {
        auto* cell = new PageElement(page, QStringLiteral("A1"), PageElement::Kind::cell, 4);
        auto* sheet = new SheetTable(page, cell);
        auto* cellPanel = new CellPanel(page);
        // The accessibility cache owns them from here on.
        for (QAccessibleInterface* made : {static_cast<QAccessibleInterface*>(cell),
                 static_cast<QAccessibleInterface*>(sheet), static_cast<QAccessibleInterface*>(cellPanel)})
            QAccessible::registerAccessibleInterface(made);
        page->setSheet(sheet, cellPanel);
    } else if (const auto count = arguments.indexOf(QLatin1String("--paragraphs"));
               count >= 0 && count + 1 < arguments.size()) {
        std::vector<QAccessibleInterface*> paragraphs;
        std::vector<PageElement*> links;
        for (int index = 0; index < arguments[count + 1].toInt(); ++index) {
            auto* link = new PageElement(page, QStringLiteral("link%1").arg(index), PageElement::Kind::link, index);
            auto* paragraph = new Paragraph(page, link, index);
            // The accessibility cache owns them from here on.
            QAccessible::registerAccessibleInterface(link);
            QAccessible::registerAccessibleInterface(paragraph);
            links.push_back(link);
            paragraphs.push_back(paragraph);
        }
        auto* comments = new Comments(page);
        QAccessible::registerAccessibleInterface(comments);
        page->setThread(std::move(paragraphs), std::move(links), comments);
    }
    layout->addWidget(page);
    if (const auto text = arguments.indexOf(QLatin1String("--text")); text >= 0 && text + 1 < arguments.size())
        page->element(QStringLiteral("field"))->setText(arguments[text + 1]);
    QObject::connect(address, &QLineEdit::textChanged,
        [](const QString& text) { report("text", QStringLiteral("address=") + text); });

    // A hidden page, whose document stays marked focused in a window that
    // never has the keyboard.
    QWidget hidden(nullptr, Qt::Tool | Qt::WindowDoesNotAcceptFocus);
    hidden.setAttribute(Qt::WA_ShowWithoutActivating);
    auto* hiddenPage = new PageView(&hidden, false);
    (new QVBoxLayout(&hidden))->addWidget(hiddenPage);
    if (arguments.contains(QLatin1String("--hidden-field")))
        hiddenPage->focusElement(hiddenPage->element(QStringLiteral("field")));
    hidden.setGeometry(900, 600, 200, 100);
    hidden.show();

    QObject::connect(&app, &QApplication::applicationStateChanged, [](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive)
            report("inactive", QString());
    });
    const auto focus = [&window, address, page](const QString& name) {
        window.showNormal();
        window.activateWindow();
        window.raise();
        if (name == QLatin1String("address")) {
            address->setFocus();
        } else if (name == QLatin1String("page")) {
            page->focusElement(nullptr);
            page->setFocus();
        } else if (PageElement* element = page->element(name)) {
            page->focusElement(element);
            page->setFocus();
        } else {
            return;
        }
        auto* poll = new QTimer(&window);
        QObject::connect(poll, &QTimer::timeout, [&window, poll, name, address, page] {
            QWidget* wanted = name == QLatin1String("address") ? static_cast<QWidget*>(address) : page;
            if (!window.isActiveWindow() || !wanted->hasFocus()) {
                window.activateWindow();
                wanted->setFocus();
                return;
            }
            poll->deleteLater();
            report("focus", name);
        });
        poll->start(20);
    };
    auto* commands = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, &window);
    QObject::connect(commands, &QSocketNotifier::activated, [&window, commands, &focus] {
        char buffer[256];
        const auto got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0) {
            commands->setEnabled(false);
            return;
        }
        for (const QString& command : QString::fromUtf8(buffer, static_cast<int>(got)).split(QLatin1Char('\n'))) {
            if (command.startsWith(QLatin1String("focus ")))
                focus(command.mid(6).trimmed());
            else if (command.trimmed() == QLatin1String("minimize"))
                window.showMinimized();
        }
    });
    window.resize(420, 240);
    window.show();
    window.activateWindow();
    page->setFocus();
    auto* ready = new QTimer(&window);
    QObject::connect(ready, &QTimer::timeout, [&window, page, ready] {
        if (window.isActiveWindow() && page->hasFocus()) {
            ready->stop();
            report("focused", QString());
        } else {
            window.activateWindow();
            page->setFocus();
        }
    });
    ready->start(20);
    return app.exec();
}
