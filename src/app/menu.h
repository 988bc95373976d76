#pragma once
// The application's menu bar: File, Edit, View, Windows and Help. One instance for the
// whole run, built when first reached; every window shows it in its own menu bar
// (platform::installMenuBar).

#include "platform/menu.h"

class Menu : public platform::MenuBar {
    Q_OBJECT
public:
    // The single instance, created (and so built) on first use.
    static Menu &instance();

private:
    Menu();
    void Untitled0(); // File
    void Untitled1(); // Edit
    void Untitled2(); // View
    void Untitled3(); // Windows
    void Untitled4(); // Help
};
