#pragma once

#include "library/LibraryResultsModel.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QTableView;

// Method > Find Method: type-ahead over the imported methods library, filtered by stage and
// classification. Enter or a double-click asks for the method to be rung; the dialog stays
// open for the next one. It holds the library in memory while it exists.
class CFindMethodDlg : public QDialog {
    Q_OBJECT

public:
    explicit CFindMethodDlg(QWidget* parent = nullptr);

    void LoadLibrary(); // (re)reads the index from the data folder, after an import too
    QLineEdit& FindField() { return *m_pFind; }
    QComboBox& StageFilter() { return *m_pStage; }
    QComboBox& ClassFilter() { return *m_pClass; }
    QTableView& Results() { return *m_pResults; }
    const library::LibraryResultsModel& Model() const { return m_model; }

signals:
    void RingRequested(const library::LibraryMethod& method);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override; // Enter and Down in the field

private:
    void FitColumns();   // each column but the title as wide as its widest text
    int Chrome() const;  // the dialog's width beyond the table's columns
    void FillFilters();  // the stages and classes of the library loaded
    void Refresh();      // the results for the field and the filters
    void RingSelected(); // the selected row, or the first when none is

    library::LibraryResultsModel m_model;
    QLineEdit* m_pFind = nullptr;     // the words typed
    QComboBox* m_pStage = nullptr;    // "Any stage", then each stage present; data: the stage
    QComboBox* m_pClass = nullptr;    // "Any class", then each class; data: the class text
    QTableView* m_pResults = nullptr; // the model's rows
    QLabel* m_pCount = nullptr;       // "12 of 23797 methods", or why there are none
};
