// Headers that nearly every translation unit of a folder reads, parsed once per target (see the
// QUILLORA_PCH option). Only standard and Qt headers: a change to the project's own headers never
// rebuilds them. The Qt parts come in where the target's include paths reach Qt.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#if __has_include(<QtCore/QString>)
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#endif
#if __has_include(<QtGui/QImage>)
#include <QtGui/QFont>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#endif
#if __has_include(<QtWidgets/QWidget>)
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>
#endif
