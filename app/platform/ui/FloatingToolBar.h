#pragma once

#include <QPoint>

class QMainWindow;
class QToolBar;
class QWidget;

// Floating a toolbar on command. A floating bar lives in a small utility window of its own,
// transient for the main window (see OwnedWindow.h), titled with the bar's window title and without
// a close button; the bar's own show and hide apply to that window, and closing that window hides
// the bar.
namespace platform {

// Takes `bar` out of `frame`'s docks and floats it with its window's top left at `screenPos`,
// or as near as keeps the window on the screen; where it would cover another floating bar of
// `frame`, it is moved down clear of it (StackFloatingFrames). A bar that floats already is
// only moved.
void FloatToolBar(QMainWindow& frame, QToolBar& bar, QPoint screenPos);

// Docks a floating `bar` again at `frame`'s top edge, on a row of its own. A docked bar stays.
void DockToolBar(QMainWindow& frame, QToolBar& bar);

// The tool window a floating `bar` lives in, or none while it is docked.
QWidget* FloatingHost(const QToolBar& bar);

} // namespace platform
