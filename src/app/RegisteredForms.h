#pragma once
// The names of the forms registered with WindowRegistry (upper case, sorted), for walks over every
// window the program can open.
#include <QStringList>

QStringList RegisteredFormNames();
