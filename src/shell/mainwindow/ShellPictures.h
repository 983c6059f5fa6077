#pragma once
// The pictures of the main window, drawn here at start-up: the toolbar buttons with their normal
// and hover pictures, the tool palette's tool pictures, the pictures beside the option buttons,
// the colour-frame pictures, the status bar's grip and the program's own icon.
#include "platform/gdi/gdi.h"

#include <QIcon>
#include <QImage>
#include <QString>

#include <cstdint>
#include <vector>

class ShellPictures {
public:
    // One toolbar control that swaps pictures when hovered: its name (with the index in brackets
    // for array members), the names of its normal and hover pictures, its tooltip and picture size.
    struct ToolbarButton {
        QString control;
        QString normalName;
        QString hoverName;
        QString tooltip;
        int width, height;
    };
    static const std::vector<ToolbarButton> &ToolbarButtons();
    // The picture of a toolbar control by its name in the table; a null image for other names.
    static QImage Toolbar(const QString &control, bool hover);

    static QImage Tool(int16_t index);            // 24 x 24, tools 0 to 18 and the cancel picture 19
    static QImage BrushStyle(int16_t index);      // 20 x 20, styles 0 to 7
    static QImage FillPattern(int16_t index);     // 20 x 20, patterns 0 to 8
    static QImage LineType(int16_t index);        // 40 x 20, line types 0 to 11
    static QImage RectangleOption(int16_t index); // 40 x 20, 0 to 3 unfilled, 4 to 7 filled
    static QImage OvalType(int16_t index);        // 34 x 20, 0 to 2 unfilled, 3 to 7 filled
    static QImage Pencil();                       // 20 x 20
    static QImage BlackAndWhite();                // 16 x 16
    static QImage SwapColor();                    // 16 x 16
    static QImage CopyColorValues();              // 16 x 16
    static QImage HelpRegion();                   // 20 x 20
    static QImage EraseWhite();                   // 20 x 20
    static QImage DropShadow();                   // 20 x 20
    static QImage Grip();                         // 14 x 14
    // The program's icon: a canvas with a quill and three colours, size x size (transparent around).
    static QImage ProgramIcon(int size);
    // The same at the sizes a desktop asks for (16 to 256).
    static QIcon ProgramIconSet();

    static gdi::PicturePtr Picture(const QImage &img);
};
