#include "shell/MethodList.h"

#include <QAbstractItemView>
#include <QTimer>

#include <algorithm>

CMethodList::CMethodList() {
    // Some styles drop the whole list over the window whatever the item limit; this one keeps to
    // it and scrolls.
    setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
    // The list's own view cuts names in their middle ("Reverse Ca…sure Place").
    view()->setTextElideMode(Qt::ElideRight);
}

void CMethodList::showPopup() {
    const int rowHeight = std::max(view()->sizeHintForRow(0), 1);
    setMaxVisibleItems(std::max(kDropHeight / rowHeight, 1));
    m_bListShown = true;
    QComboBox::showPopup();
}

// A choice in the list closes it first and is announced straight after, so the mark is kept
// until the events of this turn are done.
void CMethodList::hidePopup() {
    QComboBox::hidePopup();
    QTimer::singleShot(0, this, [this] { m_bListShown = false; });
}

bool CMethodList::TakeChosenFromList() {
    return std::exchange(m_bListShown, false);
}
