// A GTK 4 window with one entry, the target that typing tests type into on a
// native Wayland desktop. It reports as the GTK 3 target does: "text
// <percent-encoded UTF-8>" whenever the entry changes and "focused <text>"
// once its window is active with the entry focused.
// Arguments: [--title T] [--text T]
#include <gtk/gtk.h>

#include <cstdio>
#include <cstring>

namespace {

void report(const char* what, const char* text)
{
    gchar* escaped = g_uri_escape_string(text, nullptr, FALSE);
    std::printf("%s %s\n", what, escaped);
    std::fflush(stdout);
    g_free(escaped);
}

void changed(GtkEditable* editable, gpointer)
{
    report("text", gtk_editable_get_text(editable));
}

// The entry's keyboard focus is on its inner text widget, a descendant.
bool entryFocused(GtkWidget* window, GtkWidget* entry)
{
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(window));
    return focus && (focus == entry || gtk_widget_is_ancestor(focus, entry));
}

struct Target {
    GtkWidget* window;
    GtkWidget* entry;
};

gboolean poll(gpointer data)
{
    auto* target = static_cast<Target*>(data);
    if (gtk_window_is_active(GTK_WINDOW(target->window)) && entryFocused(target->window, target->entry)) {
        gtk_editable_set_position(GTK_EDITABLE(target->entry), -1);
        report("focused", gtk_editable_get_text(GTK_EDITABLE(target->entry)));
        return G_SOURCE_REMOVE;
    }
    gtk_window_present(GTK_WINDOW(target->window));
    gtk_widget_grab_focus(target->entry);
    return G_SOURCE_CONTINUE;
}

void closed(GtkWidget*, gpointer loop)
{
    g_main_loop_quit(static_cast<GMainLoop*>(loop));
}

} // namespace

int main(int argc, char** argv)
{
    // The test compositors draw in software: GTK's GL renderer would only
    // fail over to this one after trying.
    g_setenv("GSK_RENDERER", "cairo", FALSE);
    gtk_init();
    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    Target target {gtk_window_new(), gtk_entry_new()};
    gtk_window_set_child(GTK_WINDOW(target.window), target.entry);
    gtk_window_set_default_size(GTK_WINDOW(target.window), 400, 80);
    for (int index = 1; index < argc; ++index) {
        if (std::strcmp(argv[index], "--title") == 0 && index + 1 < argc)
            gtk_window_set_title(GTK_WINDOW(target.window), argv[++index]);
        else if (std::strcmp(argv[index], "--text") == 0 && index + 1 < argc)
            gtk_editable_set_text(GTK_EDITABLE(target.entry), argv[++index]);
    }
    g_signal_connect(target.window, "destroy", G_CALLBACK(closed), loop);
    g_signal_connect(target.entry, "changed", G_CALLBACK(changed), nullptr);
    gtk_window_present(GTK_WINDOW(target.window));
    gtk_widget_grab_focus(target.entry);
    g_timeout_add(20, poll, &target);
    g_main_loop_run(loop);
    g_main_loop_unref(loop);
    return 0;
}
