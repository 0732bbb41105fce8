#pragma once

class CMainFrame;
class QAction;
class QMenu;
class QMenuBar;

// Menu 128 of the main window: its View (with Follow), Tools and Help items and their check
// marks.
namespace mainmenu {

// View, Tools and Help on `frame`'s menu bar, each item calling its command; returns View.
QMenu* AddMenus(CMainFrame& frame);

QAction* CommandAction(const QMenuBar& bar, int id); // the menu item of a command; none if unknown

// The update handlers: a View item is checked while its window shows, Pause while paused.
void UpdateViewMenu(CMainFrame& frame);

// View > Follow and Rule Off Leads at the end of `view`; returns Follow, empty until filled.
QMenu* AddFollowMenu(QMenu& view, CMainFrame& frame);
// Bell 1 … Bell n and None, checked as the braid follows them.
void FillFollowMenu(QMenu& follow, CMainFrame& frame);

} // namespace mainmenu
