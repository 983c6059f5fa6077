#include "shell/mainwindow/ToolbarHover.h"

#include "shell/mainwindow/ShellPictures.h"

namespace {

const char *const kFileRow[] = {"cmdFileBrowse",       "cmdFileBrowse2", "cmdNew",       "cmdOpen",
                                "cmdInvokeIconEditor", "cmdGIFaniNew",   "cmdGIFaniOpen"};
const char *const kRightImages[] = {"imgUpperLeft(0)", "imgLowerRight(0)", "imgPanoramic(0)",
                                    "imgFullScreenView(0)"};

QString zoom(int k) {
    return QStringLiteral("cmdZoom(%1)").arg(k);
}

} // namespace

std::vector<std::pair<QString, bool>> ToolbarHover::Changes(const QString &over, const State &state) {
    std::vector<std::pair<QString, bool>> out;
    const auto normal = [&out](const QString &c) { out.emplace_back(c, false); };
    if (over == QLatin1String("picToolBar")) {
        for (const auto &b : ShellPictures::ToolbarButtons()) {
            if (b.control.startsWith(QLatin1String("cmdZoom("))) {
                const int k = b.control.mid(8, 1).toInt();
                if ((k < 3) != state.paintMagnifyVisible)
                    continue;
            }
            bool skip = false;
            for (int i = 0; i < 4; ++i)
                if (b.control == QLatin1String(kRightImages[i]) && !state.rightImagesVisible[i])
                    skip = true;
            if (!skip)
                normal(b.control);
        }
        return out;
    }
    if (over == QLatin1String("fraPaintMagnify") || over == QLatin1String("fraViewMagnify")) {
        const int first = over == QLatin1String("fraPaintMagnify") ? 0 : 3;
        for (int k = first; k < first + 3; ++k)
            normal(zoom(k));
        return out;
    }
    if (over == QLatin1String("txbZoomScale")) {
        normal(zoom(3));
        return out;
    }
    if (over.startsWith(QLatin1String("cmdMode(")) || over == QLatin1String("cmdGlass")) {
        out.emplace_back(over, true);
        return out;
    }
    for (int i = 0; i < 7; ++i)
        if (over == QLatin1String(kFileRow[i])) {
            out.emplace_back(over, true);
            if (i > 0)
                normal(QString::fromLatin1(kFileRow[i - 1]));
            if (i < 6)
                normal(QString::fromLatin1(kFileRow[i + 1]));
            return out;
        }
    for (const char *array : {"cmdZoom(", "cmdEditTB(", "cmdRotate("}) {
        if (!over.startsWith(QLatin1String(array)))
            continue;
        const int count = QLatin1String(array) == QLatin1String("cmdZoom(")     ? 6
                          : QLatin1String(array) == QLatin1String("cmdEditTB(") ? 11
                                                                                : 4;
        for (int k = 0; k < count; ++k)
            normal(QString::fromLatin1(array) + QString::number(k) + QLatin1Char(')'));
        out.emplace_back(over, true);
        return out;
    }
    for (const char *img : kRightImages)
        if (over == QLatin1String(img)) {
            out.emplace_back(over, true);
            return out;
        }
    return out; // index 1 of the right-hand images, and anything else: no change
}
