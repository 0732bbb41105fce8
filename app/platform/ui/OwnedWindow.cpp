#include "platform/ui/OwnedWindow.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace platform {

namespace {

// Shows its window once the owner has been shown. The owner's show event comes before its
// window is mapped, so the window is shown on the next turn of the event loop, after it.
class OwnerWait : public QObject {
public:
    OwnerWait(QWidget& window, QWidget& owner) : QObject(&window), m_window(window) {
        setObjectName(QStringLiteral("ShowAfterOwner"));
        owner.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            watched->removeEventFilter(this);
            // A hide before then deletes the wait, and the window stays hidden.
            QTimer::singleShot(0, &m_window,
                               [wait = QPointer<OwnerWait>(this), &window = m_window] {
                                   if (!wait)
                                       return;
                                   delete wait.data(); // first, so the show below goes through
                                   window.show();
                               });
        }
        return false;
    }

private:
    QWidget& m_window; // the window to show; owns this
};

OwnerWait* WaitOf(QWidget& window) {
    return window.findChild<OwnerWait*>(QStringLiteral("ShowAfterOwner"),
                                        Qt::FindDirectChildrenOnly);
}

} // namespace

bool ShowAfterOwner(QWidget& window, bool visible) {
    OwnerWait* wait = WaitOf(window);
    if (!visible) {
        delete wait;
        return false;
    }
    QWidget* owner = window.parentWidget();
    if (!owner || owner->isVisible())
        return false;
    if (!wait)
        new OwnerWait(window, *owner);
    return true;
}

} // namespace platform
