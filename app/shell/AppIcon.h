#pragma once

#include <QIcon>

// The application icon (resource 128): four spectrum bands plain-hunting down a small braid,
// painted at the usual icon sizes. app/res/icons/vantrel.svg is the same picture for the
// desktop.
QIcon AppIcon();
