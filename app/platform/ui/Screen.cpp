/*
 * Reads the primary screen's size, and hides or shows the cursor by pushing and popping the
 * application's override cursor.
 */
#include "platform/ui/Screen.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

namespace platform {

static QRect PrimaryGeometry() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With no primary screen, sizes come from a fixed 1024 by 768.
    return screen ? screen->geometry() : QRect(0, 0, 1024, 768);
}

int ScreenWidth() {
    return PrimaryGeometry().width();
}

int ScreenHeight() {
    return PrimaryGeometry().height();
}

void ShowCursor(bool show) {
    if (show)
        QGuiApplication::restoreOverrideCursor();
    else
        QGuiApplication::setOverrideCursor(QCursor(Qt::BlankCursor));
}

} // namespace platform
