/*
 * Shows a LibrarySearch's results as a flat table. SetLibrary replaces the search and empties the
 * rows, and SetQuery fills m_rows with indices into the search's methods. Method, rowCount and
 * data all read through m_rows, so each change to it is wrapped in a model reset that tells
 * attached views to read again.
 */
#include "library/LibraryResultsModel.h"

namespace library {

void LibraryResultsModel::SetLibrary(std::vector<LibraryMethod> methods) {
    beginResetModel();
    m_search = LibrarySearch(std::move(methods));
    // Rows from the old search would index into the new method list, so they are cleared along
    // with it.
    m_rows.clear();
    endResetModel();
}

void LibraryResultsModel::SetQuery(const Query& query) {
    beginResetModel();
    m_rows = m_search.Find(query);
    endResetModel();
}

const LibraryMethod* LibraryResultsModel::Method(int row) const {
    if (row < 0 || row >= static_cast<int>(m_rows.size()))
        return nullptr;
    // m_rows[row] is an index into Methods(), not a row of the search, so result row 0 may be any
    // method.
    return &m_search.Methods()[m_rows[row]];
}

int LibraryResultsModel::rowCount(const QModelIndex& parent) const {
    // A flat table: no valid index has children, so only the root reports rows.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int LibraryResultsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumns;
}

QString LibraryResultsModel::CellText(const LibraryMethod& method, int column) {
    switch (column) {
    case kTitle:
        return method.title;
    case kStage:
        return QString::number(method.stage);
    case kClass:
        return ClassText(method);
    case kLeadLength:
        return QString::number(method.leadLength);
    case kLeadHead:
        return method.leadHead;
    }
    return {};
}

QVariant LibraryResultsModel::data(const QModelIndex& index, int role) const {
    const LibraryMethod* method = Method(index.row());
    if (method == nullptr)
        return {};
    // Only the title and classification columns keep the default alignment; stage, lead length and
    // lead head are right-aligned.
    if (role == Qt::TextAlignmentRole && index.column() != kTitle && index.column() != kClass)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case kTitle:
        return method->title;
    case kStage:
        // The stage is returned as an int here, while CellText returns it as text.
        return method->stage;
    case kClass:
        return ClassText(*method);
    case kLeadLength:
        return method->leadLength;
    case kLeadHead:
        return method->leadHead;
    }
    return {};
}

QVariant LibraryResultsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    static const char* const kHeaders[kColumns] = {"Title", "Stage", "Classification",
                                                   "Lead Length", "Lead Head"};
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= kColumns)
        return {};
    return QString::fromLatin1(kHeaders[section]);
}

} // namespace library
