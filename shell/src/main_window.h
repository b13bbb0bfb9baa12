// The main window "main": bringing it forward, its two layouts (compact and
// fixed while nobody is signed in, expanded and resizable while a session is
// stored) and the window events of the whole application (focus hand-over
// between the pages and the toast, closing turned into hiding, the calls of
// a main page that has gone).
#pragma once

namespace fw {
class AppHandle;
class Window;
struct WindowEvent;
}  // namespace fw

namespace quillmere {

// Shows, unminimizes and focuses "main".
void show_main_window(const fw::AppHandle& app);

// Applies the expanded or the compact layout unless the window already has
// it. Resizability marks the layout, so a user's resizing of the expanded
// window survives being asked for the expanded layout again.
void set_main_layout(const fw::AppHandle& app, bool expanded);

// The handler of every window's events; the main window's page going (a new
// document, its web process ending, the window itself) ends its calls.
void on_window_event(const fw::Window& window, const fw::WindowEvent& event);

}  // namespace quillmere
