#pragma once

#include <QComboBox>

// The Controls toolbar's Method and Touch lists. The list drops at most kDropHeight pixels, with
// a scroll bar for the rest; a name too long for it is cut at its end, so that it reads from
// its start as ringers say it. It tells whether a choice was made in the dropped list: after such
// a choice the braid takes the focus back, so the next Space pauses instead of dropping the list.
class CMethodList : public QComboBox {
public:
    static constexpr int kDropHeight = 300; // pixels the list drops at most

    CMethodList();

    // True once after a choice made in the dropped list (by mouse or keys), false after a
    // choice made with the arrow keys on the closed list, where the focus stays.
    bool TakeChosenFromList();

    void showPopup() override;
    void hidePopup() override;

private:
    bool m_bListShown = false; // dropped, or just closed by a choice
};
