#pragma once

// The search's results as a table for a view: title, stage, classification, lead length and
// lead head. Qt Core only, so it is tested without widgets.

#include "library/LibrarySearch.h"

#include <QAbstractTableModel>

namespace library {

class LibraryResultsModel : public QAbstractTableModel {
public:
    enum Column { kTitle, kStage, kClass, kLeadLength, kLeadHead, kColumns };

    // The whole library, nothing found yet.
    void SetLibrary(std::vector<LibraryMethod> methods);
    void SetQuery(const Query& query); // finds again; the rows are the results, best first

    const LibrarySearch& Search() const { return m_search; }
    const LibraryMethod* Method(int row) const; // the method of a row; none outside the rows

    // The text a column shows for `method`: "16" in kStage, "108T6B4D2C3A5E79" in kLeadHead.
    static QString CellText(const LibraryMethod& method, int column);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    LibrarySearch m_search;
    std::vector<int> m_rows; // indices into m_search.Methods()
};

} // namespace library
