#pragma once
// The application object: the program's folder, title, version and executable name.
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
};

} // namespace ui
