#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace platform {

// Shows `text` with `caption` and an OK button, and returns when it is closed.
void MessageBox(QWidget* owner, const QString& text, const QString& caption);

// Routes message boxes to `handler` instead of the screen (tests); an empty one restores it.
void SetMessageBoxHandler(std::function<void(const QString& text, const QString& caption)> handler);

} // namespace platform
