#pragma once

// File > Export Diagram's options: the style, leads a column, columns, paper, place notation,
// rule-offs and title, with a line that says what the layout will be (pages, cell size) as
// they change. The same options then serve File > Print.

#include "diagrams/DiagramLayout.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

class CExportDiagramDlg : public QDialog {
    Q_OBJECT

public:
    // `layOut` lays the current method out with the options shown, for the layout line.
    CExportDiagramDlg(QWidget* parent, const diagrams::DiagramOptions& options,
                      std::function<diagrams::Layout(const diagrams::DiagramOptions&)> layOut);

    diagrams::DiagramOptions Options() const; // as the controls stand
    QString LayoutText() const;               // "1 page, cells of 12.00 points, …"

private:
    void Refresh(); // the layout line, and OK only when the options make a diagram

    std::function<diagrams::Layout(const diagrams::DiagramOptions&)> m_layOut;
    QComboBox* m_pStyle = nullptr;
    QSpinBox* m_pLeads = nullptr;
    QSpinBox* m_pColumns = nullptr; // 0: as many as fit
    QComboBox* m_pPaper = nullptr;
    QCheckBox* m_pLandscape = nullptr;
    QComboBox* m_pNotation = nullptr;
    QLineEdit* m_pRuleOff = nullptr; // "A,B", empty for the method's own
    QLineEdit* m_pTitle = nullptr;   // empty for the method's title
    QLabel* m_pLayout = nullptr;
    QPushButton* m_pOk = nullptr;
};
