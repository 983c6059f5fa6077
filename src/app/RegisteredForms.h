#pragma once
// The names of the forms registered with WindowRegistry (as the registry keeps them), for the
// checks that walk every window.
#include <QStringList>

QStringList RegisteredFormNames();
