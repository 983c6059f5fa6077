#pragma once
// The application object: the program's folder, title, version and executable name, and whether
// the program's end is under way.
#include <QString>

namespace ui {

class App {
public:
    // The folder of the executable, without a trailing "/".
    static QString Path();
    // The program title ("Quillora" unless set), the default title of message boxes.
    static QString Title();
    static void setTitle(const QString &t);
    static QString EXEName();
    static int Major();
    static int Minor();
    static int Revision();
    static void setVersion(int major, int minor, int revision);

    // The program's end: from the moment the main window's unload begins (nothing cancels it then)
    // the windows are going. What still waits to run after it (a command chosen while work
    // yielded) does nothing, and no window or dialog is made any more: nothing would be left to
    // release a new one before the program's statics go.
    static void BeginEnd();
    static bool Ending();
    // For tests: a new run may begin.
    static void ResetEnd();
};

} // namespace ui
