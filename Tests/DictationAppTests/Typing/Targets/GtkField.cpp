// A GTK window with one entry, the target that typing tests type into. It
// prints "text <percent-encoded UTF-8>" whenever the entry changes and
// "focused" once its window is active with the entry focused, and "return"
// when Return is pressed in it.
// Arguments: [--password] [--title T] [--text T] [--select START LENGTH]
// (code points; the caret ends at the end of the text otherwise)
// [--cut-insertions] (text inserted other than by a paste loses its last
// character, as some applications alter what the accessibility bus gives them)
// [--drop-pastes] (a paste fetches the clipboard and then drops the text).
#include <gtk/gtk.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int selectStart = -1;
int selectLength = 0;
bool cutInsertions = false;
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
    gtk_init(&argc, &argv);
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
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
        else if (std::strcmp(argv[index], "--drop-pastes") == 0)
            g_signal_connect(entry, "paste-clipboard", G_CALLBACK(dropPaste), nullptr);
        else if (std::strcmp(argv[index], "--select") == 0 && index + 2 < argc) {
            selectStart = std::atoi(argv[++index]);
            selectLength = std::atoi(argv[++index]);
        }
    }
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    g_signal_connect(entry, "changed", G_CALLBACK(changed), nullptr);
    g_signal_connect(entry, "activate", G_CALLBACK(activated), nullptr);
    if (cutInsertions) {
        g_signal_connect(entry, "paste-clipboard", G_CALLBACK(pasteStarted), nullptr);
        g_signal_connect(entry, "insert-text", G_CALLBACK(inserting), nullptr);
    }
    gtk_widget_show_all(window);
    gtk_widget_grab_focus(entry);
    g_timeout_add(20, poll, entry);
    gtk_main();
    return 0;
}
