#include "shell/AboutDlg.h"

#include "VantrelVersion.h"
#include "shell/AppIcon.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QWindow>

namespace {

constexpr int kIdOk = 1; // the OK button's identifier

// Dialog units of the 8-point dialog font in pixels: 1.5 across, 1.625 down.
QRect Dlu(int x, int y, int cx, int cy) {
    return QRect(x * 3 / 2, y * 13 / 8, cx * 3 / 2, cy * 13 / 8);
}

} // namespace

CAboutDlg::CAboutDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("100"));
    setWindowTitle(QStringLiteral("About Vantrel"));
    setFixedSize(Dlu(0, 0, 235, 55).size());

    auto* icon = new QLabel(this);
    icon->setPixmap(AppIcon().pixmap(32, 32));
    icon->setGeometry(QRect(Dlu(11, 17, 0, 0).topLeft(), QSize(32, 32)));

    auto* version = new QLabel(QStringLiteral("Vantrel Version " VANTREL_VERSION_FULL), this);
    version->setGeometry(Dlu(40, 10, 119, 8).adjusted(0, 0, 0, 4));

    // The licence the program is given under (LICENSE, and the package's copyright file).
    auto* licence = new QLabel(QStringLiteral("Free software under the GNU General Public "
                                              "License, version 3 or later; no warranty."),
                               this);
    licence->setObjectName(QStringLiteral("licence"));
    licence->setWordWrap(true);
    licence->setGeometry(Dlu(40, 22, 130, 26));

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QString::number(kIdOk));
    ok->setGeometry(Dlu(178, 7, 50, 16));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

bool CAboutDlg::event(QEvent* event) {
    const bool handled = QDialog::event(event);
    if (event->type() == QEvent::WindowActivate) {
        // Changing the widget's flags would hide it (and end its modal loop); the platform
        // window takes the flag in place.
        if (QWindow* window = windowHandle()) {
            window->setFlags(window->flags() | Qt::WindowStaysOnTopHint);
        }
        raise();
    }
    return handled;
}
