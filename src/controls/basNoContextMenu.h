#pragma once
// Suppression of a text box's context menu: one box at a time swallows the context-menu request
// (right click, Shift+F10, the menu key) while typing, selecting and the clipboard keys still work.
// Destroying the box ends the suppression, so another box can take it.
class QWidget;

void DisableContextMenu(QWidget *inWindow);
void RestoreContextMenu(QWidget *inWindow);
// The box whose menu is suppressed now, or nullptr.
QWidget *ContextMenuSuppressedWindow();
