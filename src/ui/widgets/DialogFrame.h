#pragma once
class QWidget;

// The raised frame of a window without a title bar, `border` pixels wide, over the window colour.
void paintDialogFrame(QWidget *window, int border);
