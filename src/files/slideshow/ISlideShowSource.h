#pragma once
// What the slide show reads from the file browser that starts it: the folder, the listed files in
// the browser's order, and the browser's three slide settings (size mode, style, pace). The show
// writes the pace back when the user changes it. The browser window (by its name
// "frmQvFileBrowser") implements this; the show finds it among the loaded forms.
#include <QString>
#include <QStringList>

#include <cstdint>

class ISlideShowSource {
public:
    virtual ~ISlideShowSource() = default;
    virtual QString SlideFolder() const = 0;
    virtual QStringList SlideFiles() const = 0;
    virtual int32_t SlideSizeIndex() const = 0;
    virtual int32_t SlideStyleIndex() const = 0;
    virtual int32_t SlidePaceIndex() const = 0;
    virtual int32_t SlidePaceCount() const = 0;
    virtual void setSlidePaceIndex(int32_t inIndex) = 0;
};

// The loaded file browser when it is there, else nullptr.
ISlideShowSource *LoadedSlideShowSource();
