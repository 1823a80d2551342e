// A GTK window with one entry, the target that typing tests type into. It
// prints "text <percent-encoded UTF-8>" whenever the entry changes and
// "focused" once its window is active with the entry focused, and "return"
// when Return is pressed in it.
// Arguments: [--password] [--title T] [--text T] [--select START LENGTH]
// (code points; the caret ends at the end of the text otherwise)
// [--cut-insertions] (text inserted other than by a paste loses its last
// character, as some applications alter what the accessibility bus gives them)
// [--late-insertions MS] (text inserted other than by a paste lands MS
// milliseconds after the call that brought it, the caret after it, as a busy
// application takes it in at its next turn)
// [--slow-insertions MS] (text inserted other than by a paste lands at once,
// but the application stays busy for MS milliseconds before it answers the
// call that brought it, as a loaded one does)
// [--rich] (a rich-text view that takes RTF from the clipboard, as word
// processors do, and also prints "rich <percent-encoded description>" of its
// formatting, described as the Qt target describes it)
// [--text-view] (a multi-line text view that takes only plain text from the
// clipboard, as most editors do; it reports as the rich view does)
// [--drop-pastes] (a paste fetches the clipboard and then drops the text)
// [--off-bus] (it stays off the accessibility bus, as an application that does
// not join it) [--no-pid] (its window names no process, as some toolkits'
// windows do not).
// A line "slow-reads N MS" on its input makes it answer the next N reads of
// its field's text (an entry's or a text view's) over the accessibility bus
// MS milliseconds late, as a loaded application does; it says "slow" once
// they are counted from. A line
// "slow-states N MS" does the same to the next N reads of its states, which
// the search for the focused field asks. A line "busy-after-window-states MS"
// makes it busy for MS milliseconds once it answered the next read of its
// window's states (which a look at the application in front asks) and the
// calls that came with it, as a program that starts a long task just then.
#include "RtfReader.h"

#include <gdk/gdkx.h>
#include <gtk/gtk-a11y.h>
#include <gtk/gtk.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

namespace {

int selectStart = -1;
int selectLength = 0;
bool cutInsertions = false;
int lateInsertions = -1;
int slowInsertions = -1;
int slowReads = 0;
int slowReadMs = 0;
int slowStates = 0;
int slowStateMs = 0;
int busyAfterWindowStates = 0;
bool pasting = false;

void report(const char* what, const char* text)
{
    gchar* escaped = g_uri_escape_string(text, nullptr, FALSE);
    std::printf("%s %s\n", what, escaped);
    std::fflush(stdout);
    g_free(escaped);
}

void changed(GtkEditable* editable, gpointer)
{
    report("text", gtk_entry_get_text(GTK_ENTRY(editable)));
}

void pasteStarted(GtkEntry*, gpointer)
{
    pasting = true;
}

void inserting(GtkEditable* editable, gchar* text, gint length, gint* position, gpointer)
{
    if (pasting) {
        pasting = false;
        return;
    }
    const gsize bytes = length < 0 ? std::strlen(text) : static_cast<gsize>(length);
    if (bytes == 0)
        return;
    const gsize cut = static_cast<gsize>(g_utf8_find_prev_char(text, text + bytes) - text);
    g_signal_stop_emission_by_name(editable, "insert-text");
    g_signal_handlers_block_by_func(editable, reinterpret_cast<gpointer>(inserting), nullptr);
    gtk_editable_insert_text(editable, text, static_cast<gint>(cut), position);
    g_signal_handlers_unblock_by_func(editable, reinterpret_cast<gpointer>(inserting), nullptr);
}

void insertingLate(GtkEditable* editable, gchar* text, gint length, gint* position, gpointer);

struct LateInsertion {
    GtkEditable* editable;
    std::string text;
    gint position;
};

gboolean insertLate(gpointer data)
{
    auto* late = static_cast<LateInsertion*>(data);
    gint position = late->position;
    g_signal_handlers_block_by_func(late->editable, reinterpret_cast<gpointer>(insertingLate), nullptr);
    gtk_editable_insert_text(late->editable, late->text.c_str(), static_cast<gint>(late->text.size()), &position);
    g_signal_handlers_unblock_by_func(late->editable, reinterpret_cast<gpointer>(insertingLate), nullptr);
    gtk_editable_set_position(late->editable, position);
    delete late;
    return G_SOURCE_REMOVE;
}

void insertingLate(GtkEditable* editable, gchar* text, gint length, gint* position, gpointer)
{
    if (pasting) {
        pasting = false;
        return;
    }
    g_signal_stop_emission_by_name(editable, "insert-text");
    const gsize bytes = length < 0 ? std::strlen(text) : static_cast<gsize>(length);
    g_timeout_add(static_cast<guint>(lateInsertions), insertLate,
        new LateInsertion {editable, std::string(text, bytes), *position});
}

void insertingSlowly(GtkEditable*, gchar*, gint, gint*, gpointer)
{
    if (pasting) {
        pasting = false;
        return;
    }
    g_usleep(static_cast<gulong>(slowInsertions) * 1000);
}

using ReadText = gchar* (*)(AtkText*, gint, gint);
using ReadStates = AtkStateSet* (*)(AtkObject*);

// The toolkit's own answers of one accessible class (an entry, a text view).
template <int kind> struct Answers {
    static inline ReadText readText = nullptr;
    static inline ReadStates readStates = nullptr;

    static gchar* readTextSlowly(AtkText* text, gint start, gint end)
    {
        if (slowReads > 0) {
            --slowReads;
            g_usleep(static_cast<gulong>(slowReadMs) * 1000);
        }
        return readText(text, start, end);
    }

    static AtkStateSet* readStatesSlowly(AtkObject* object)
    {
        if (slowStates > 0) {
            --slowStates;
            g_usleep(static_cast<gulong>(slowStateMs) * 1000);
        }
        return readStates(object);
    }

    static void wrap(GType type)
    {
        gpointer accessibleClass = g_type_class_ref(type);
        auto* text = static_cast<AtkTextIface*>(g_type_interface_peek(accessibleClass, ATK_TYPE_TEXT));
        readText = text->get_text;
        text->get_text = readTextSlowly;
        auto* object = ATK_OBJECT_CLASS(accessibleClass);
        readStates = object->ref_state_set;
        object->ref_state_set = readStatesSlowly;
    }
};

gboolean stayBusy(gpointer ms)
{
    g_usleep(static_cast<gulong>(GPOINTER_TO_INT(ms)) * 1000);
    return G_SOURCE_REMOVE;
}

// The window's own answer of its states, which the busy spell follows.
ReadStates readWindowStates = nullptr;

AtkStateSet* readWindowStatesThenBusy(AtkObject* object)
{
    // At idle priority: the calls queued with this one are answered first.
    if (busyAfterWindowStates > 0)
        g_idle_add(stayBusy, GINT_TO_POINTER(std::exchange(busyAfterWindowStates, 0)));
    return readWindowStates(object);
}

gboolean command(GIOChannel* input, GIOCondition, gpointer)
{
    gchar* line = nullptr;
    if (g_io_channel_read_line(input, &line, nullptr, nullptr, nullptr) != G_IO_STATUS_NORMAL)
        return G_SOURCE_REMOVE;
    if (std::sscanf(line, "slow-reads %d %d", &slowReads, &slowReadMs) == 2
        || std::sscanf(line, "slow-states %d %d", &slowStates, &slowStateMs) == 2
        || std::sscanf(line, "busy-after-window-states %d", &busyAfterWindowStates) == 1)
        report("slow", "");
    g_free(line);
    return G_SOURCE_CONTINUE;
}

// Every entry's and text view's accessible text and states answer through the
// wrappers, which the input's commands slow down.
void takeCommands()
{
    Answers<0>::wrap(GTK_TYPE_ENTRY_ACCESSIBLE);
    Answers<1>::wrap(GTK_TYPE_TEXT_VIEW_ACCESSIBLE);
    auto* window = ATK_OBJECT_CLASS(g_type_class_ref(GTK_TYPE_WINDOW_ACCESSIBLE));
    readWindowStates = window->ref_state_set;
    window->ref_state_set = readWindowStatesThenBusy;
    g_io_add_watch(g_io_channel_unix_new(0), G_IO_IN, command, nullptr);
}

// The tags of a rich view: bold, italic, right-to-left paragraphs, and one
// tag per link address, named "link " and the address.
struct RichTags {
    GtkTextTag* bold;
    GtkTextTag* italic;
    GtkTextTag* rightToLeft;
};
RichTags richTags {};

GtkTextTag* linkTag(GtkTextBuffer* buffer, const std::string& address)
{
    const std::string name = "link " + address;
    GtkTextTag* tag = gtk_text_tag_table_lookup(gtk_text_buffer_get_tag_table(buffer), name.c_str());
    return tag ? tag : gtk_text_buffer_create_tag(buffer, name.c_str(), "underline", PANGO_UNDERLINE_SINGLE, nullptr);
}

gboolean deserializeRtf(GtkTextBuffer*, GtkTextBuffer* buffer, GtkTextIter* iter, const guint8* data, gsize length,
    gboolean, gpointer, GError**)
{
    const auto paragraphs = RtfReader::read({reinterpret_cast<const char*>(data), length});
    for (std::size_t index = 0; index < paragraphs.size(); ++index) {
        if (index > 0)
            gtk_text_buffer_insert(buffer, iter, "\n", 1);
        const int start = gtk_text_iter_get_offset(iter);
        for (const RtfReader::Run& run : paragraphs[index].runs) {
            const int runStart = gtk_text_iter_get_offset(iter);
            gtk_text_buffer_insert(buffer, iter, run.text.c_str(), static_cast<gint>(run.text.size()));
            GtkTextIter from;
            gtk_text_buffer_get_iter_at_offset(buffer, &from, runStart);
            if (run.bold)
                gtk_text_buffer_apply_tag(buffer, richTags.bold, &from, iter);
            if (run.italic)
                gtk_text_buffer_apply_tag(buffer, richTags.italic, &from, iter);
            if (!run.link.empty())
                gtk_text_buffer_apply_tag(buffer, linkTag(buffer, run.link), &from, iter);
        }
        if (paragraphs[index].rightToLeft) {
            GtkTextIter from;
            gtk_text_buffer_get_iter_at_offset(buffer, &from, start);
            gtk_text_buffer_apply_tag(buffer, richTags.rightToLeft, &from, iter);
        }
    }
    return TRUE;
}

std::string linkAt(const GtkTextIter* iter)
{
    std::string address;
    GSList* tags = gtk_text_iter_get_tags(iter);
    for (GSList* item = tags; item; item = item->next) {
        gchar* name = nullptr;
        g_object_get(item->data, "name", &name, nullptr);
        if (name && std::strncmp(name, "link ", 5) == 0)
            address = name + 5;
        g_free(name);
    }
    g_slist_free(tags);
    return address;
}

// One line per paragraph: "[rtl] " when it runs right to left, then its text
// with <b>, <i> and <a ADDRESS> around the spans so formatted.
std::string describe(GtkTextBuffer* buffer)
{
    std::string described;
    const int lines = gtk_text_buffer_get_line_count(buffer);
    for (int lineIndex = 0; lineIndex < lines; ++lineIndex) {
        if (lineIndex > 0)
            described += '\n';
        GtkTextIter iter;
        gtk_text_buffer_get_iter_at_line(buffer, &iter, lineIndex);
        if (gtk_text_iter_has_tag(&iter, richTags.rightToLeft))
            described += "[rtl] ";
        while (!gtk_text_iter_ends_line(&iter)) {
            const bool bold = gtk_text_iter_has_tag(&iter, richTags.bold);
            const bool italic = gtk_text_iter_has_tag(&iter, richTags.italic);
            const std::string link = linkAt(&iter);
            std::string text;
            while (!gtk_text_iter_ends_line(&iter) && gtk_text_iter_has_tag(&iter, richTags.bold) == bold
                && gtk_text_iter_has_tag(&iter, richTags.italic) == italic && linkAt(&iter) == link) {
                gchar utf8[8] = {};
                g_unichar_to_utf8(gtk_text_iter_get_char(&iter), utf8);
                text += utf8;
                gtk_text_iter_forward_char(&iter);
            }
            if (italic)
                text = "<i>" + text + "</i>";
            if (bold)
                text = "<b>" + text + "</b>";
            if (!link.empty())
                text = "<a " + link + ">" + text + "</a>";
            described += text;
        }
    }
    return described;
}

void richChanged(GtkTextBuffer* buffer, gpointer)
{
    GtkTextIter start;
    GtkTextIter end;
    gtk_text_buffer_get_bounds(buffer, &start, &end);
    gchar* text = gtk_text_buffer_get_text(buffer, &start, &end, FALSE);
    report("text", text);
    g_free(text);
    report("rich", describe(buffer).c_str());
}

// Formatting applied after the text went in changes no text: reported too.
void richTagged(GtkTextBuffer* buffer, GtkTextTag*, GtkTextIter*, GtkTextIter*, gpointer)
{
    richChanged(buffer, nullptr);
}

void activated(GtkEntry* entry, gpointer)
{
    report("return", gtk_entry_get_text(entry));
}

void dropPaste(GtkEntry* entry, gpointer)
{
    gchar* text = gtk_clipboard_wait_for_text(gtk_widget_get_clipboard(GTK_WIDGET(entry), GDK_SELECTION_CLIPBOARD));
    report("dropped", text ? text : "");
    g_free(text);
    g_signal_stop_emission_by_name(entry, "paste-clipboard");
}

gboolean poll(gpointer data)
{
    auto* entry = static_cast<GtkWidget*>(data);
    GtkWidget* window = gtk_widget_get_toplevel(entry);
    if (gtk_window_is_active(GTK_WINDOW(window)) && gtk_widget_has_focus(entry)) {
        if (GTK_IS_TEXT_VIEW(entry)) {
            GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(entry));
            GtkTextIter end;
            gtk_text_buffer_get_end_iter(buffer, &end);
            gtk_text_buffer_place_cursor(buffer, &end);
            GtkTextIter start;
            gtk_text_buffer_get_start_iter(buffer, &start);
            gchar* text = gtk_text_buffer_get_text(buffer, &start, &end, FALSE);
            report("focused", text);
            g_free(text);
            return G_SOURCE_REMOVE;
        }
        if (selectStart >= 0)
            gtk_editable_select_region(GTK_EDITABLE(entry), selectStart, selectStart + selectLength);
        else
            gtk_editable_set_position(GTK_EDITABLE(entry), -1);
        report("focused", gtk_entry_get_text(GTK_ENTRY(entry)));
        return G_SOURCE_REMOVE;
    }
    gtk_window_present(GTK_WINDOW(window));
    if (!gtk_widget_has_focus(entry))
        gtk_widget_grab_focus(entry);
    return G_SOURCE_CONTINUE;
}

} // namespace

int main(int argc, char** argv)
{
    bool noPid = false;
    for (int index = 1; index < argc; ++index) {
        // The toolkit's bridge to the accessibility bus is loaded at its start.
        if (std::strcmp(argv[index], "--off-bus") == 0)
            setenv("NO_AT_BRIDGE", "1", 1);
        noPid = noPid || std::strcmp(argv[index], "--no-pid") == 0;
    }
    gtk_init(&argc, &argv);
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    if (noPid) {
        gtk_widget_realize(window);
        GdkWindow* own = gtk_widget_get_window(window);
        XDeleteProperty(GDK_WINDOW_XDISPLAY(own), GDK_WINDOW_XID(own),
            gdk_x11_get_xatom_by_name_for_display(gdk_window_get_display(own), "_NET_WM_PID"));
    }
    bool rich = false;
    bool textView = false;
    for (int index = 1; index < argc; ++index) {
        rich = rich || std::strcmp(argv[index], "--rich") == 0;
        textView = textView || std::strcmp(argv[index], "--text-view") == 0;
    }
    if (rich || textView) {
        GtkWidget* view = gtk_text_view_new();
        gtk_container_add(GTK_CONTAINER(window), view);
        gtk_window_set_default_size(GTK_WINDOW(window), 400, 200);
        GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(view));
        richTags = {gtk_text_buffer_create_tag(buffer, "bold", "weight", PANGO_WEIGHT_BOLD, nullptr),
            gtk_text_buffer_create_tag(buffer, "italic", "style", PANGO_STYLE_ITALIC, nullptr),
            gtk_text_buffer_create_tag(buffer, "rtl", "direction", GTK_TEXT_DIR_RTL, nullptr)};
        if (rich)
            gtk_text_buffer_register_deserialize_format(buffer, "text/rtf", deserializeRtf, nullptr, nullptr);
        for (int index = 1; index < argc; ++index) {
            if (std::strcmp(argv[index], "--title") == 0 && index + 1 < argc)
                gtk_window_set_title(GTK_WINDOW(window), argv[++index]);
            else if (std::strcmp(argv[index], "--text") == 0 && index + 1 < argc)
                gtk_text_buffer_set_text(buffer, argv[++index], -1);
        }
        takeCommands();
        g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
        g_signal_connect(buffer, "changed", G_CALLBACK(richChanged), nullptr);
        g_signal_connect_after(buffer, "apply-tag", G_CALLBACK(richTagged), nullptr);
        gtk_widget_show_all(window);
        gtk_widget_grab_focus(view);
        g_timeout_add(20, poll, view);
        gtk_main();
        return 0;
    }
    GtkWidget* entry = gtk_entry_new();
    gtk_container_add(GTK_CONTAINER(window), entry);
    gtk_window_set_default_size(GTK_WINDOW(window), 400, 80);
    g_object_set(gtk_settings_get_default(), "gtk-entry-select-on-focus", FALSE, nullptr);
    for (int index = 1; index < argc; ++index) {
        if (std::strcmp(argv[index], "--password") == 0)
            gtk_entry_set_visibility(GTK_ENTRY(entry), FALSE);
        else if (std::strcmp(argv[index], "--title") == 0 && index + 1 < argc)
            gtk_window_set_title(GTK_WINDOW(window), argv[++index]);
        else if (std::strcmp(argv[index], "--text") == 0 && index + 1 < argc)
            gtk_entry_set_text(GTK_ENTRY(entry), argv[++index]);
        else if (std::strcmp(argv[index], "--cut-insertions") == 0)
            cutInsertions = true;
        else if (std::strcmp(argv[index], "--late-insertions") == 0 && index + 1 < argc)
            lateInsertions = std::atoi(argv[++index]);
        else if (std::strcmp(argv[index], "--slow-insertions") == 0 && index + 1 < argc)
            slowInsertions = std::atoi(argv[++index]);
        else if (std::strcmp(argv[index], "--drop-pastes") == 0)
            g_signal_connect(entry, "paste-clipboard", G_CALLBACK(dropPaste), nullptr);
        else if (std::strcmp(argv[index], "--select") == 0 && index + 2 < argc) {
            selectStart = std::atoi(argv[++index]);
            selectLength = std::atoi(argv[++index]);
        }
    }
    takeCommands();
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    g_signal_connect(entry, "changed", G_CALLBACK(changed), nullptr);
    g_signal_connect(entry, "activate", G_CALLBACK(activated), nullptr);
    if (cutInsertions) {
        g_signal_connect(entry, "paste-clipboard", G_CALLBACK(pasteStarted), nullptr);
        g_signal_connect(entry, "insert-text", G_CALLBACK(inserting), nullptr);
    }
    if (lateInsertions >= 0) {
        g_signal_connect(entry, "paste-clipboard", G_CALLBACK(pasteStarted), nullptr);
        g_signal_connect(entry, "insert-text", G_CALLBACK(insertingLate), nullptr);
    }
    if (slowInsertions >= 0) {
        g_signal_connect(entry, "paste-clipboard", G_CALLBACK(pasteStarted), nullptr);
        g_signal_connect(entry, "insert-text", G_CALLBACK(insertingSlowly), nullptr);
    }
    gtk_widget_show_all(window);
    gtk_widget_grab_focus(entry);
    g_timeout_add(20, poll, entry);
    gtk_main();
    return 0;
}
