/*
 * Shows a warning box with one OK button, or, when a handler is set for tests, passes the text and
 * caption to it instead.
 */
#include "platform/ui/MessageBox.h"

#include <QMessageBox>

namespace platform {

// A function-local static, so the handler exists before any first call.
static std::function<void(const QString&, const QString&)>& Handler() {
    static std::function<void(const QString&, const QString&)> handler;
    return handler;
}

void MessageBox(QWidget* owner, const QString& text, const QString& caption) {
    if (Handler()) {
        Handler()(text, caption);
        return;
    }
    QMessageBox::warning(owner, caption, text, QMessageBox::Ok);
}

void SetMessageBoxHandler(std::function<void(const QString&, const QString&)> handler) {
    Handler() = std::move(handler);
}

} // namespace platform
