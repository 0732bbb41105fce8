// Menu 128: View, Tools and Help.
#include "CMainFrame.h"

void CMainFrame::setupMenus() {}
