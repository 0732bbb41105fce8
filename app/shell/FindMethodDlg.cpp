#include "shell/FindMethodDlg.h"

#include "library/LibraryIndex.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QSet>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kTitleLetters = 48; // the title column's room, in letters as wide as "n"

} // namespace

CFindMethodDlg::CFindMethodDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FindMethod"));
    setWindowTitle(QStringLiteral("Vantrel - Find Method"));
    m_pFind = new QLineEdit(this);
    m_pFind->setPlaceholderText(QStringLiteral("Words of the title, as in \"camb s maj\""));
    m_pFind->setClearButtonEnabled(true);
    m_pStage = new QComboBox(this);
    m_pClass = new QComboBox(this);
    m_pResults = new QTableView(this);
    m_pResults->setModel(&m_model);
    m_pResults->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pResults->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pResults->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pResults->verticalHeader()->hide();
    // One line of text a row: a keystroke's results fill the table, not a third of it.
    m_pResults->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    m_pResults->setAlternatingRowColors(true);
    m_pResults->horizontalHeader()->setSectionResizeMode(library::LibraryResultsModel::kTitle,
                                                         QHeaderView::Stretch);
    m_pCount = new QLabel(this);

    auto* filters = new QHBoxLayout;
    auto* caption = new QLabel(QStringLiteral("&Find:"), this);
    caption->setBuddy(m_pFind);
    filters->addWidget(caption);
    filters->addWidget(m_pFind, 1);
    filters->addWidget(m_pStage);
    filters->addWidget(m_pClass);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(m_pResults, 1);
    layout->addWidget(m_pCount);
    resize(760, 480);

    connect(m_pFind, &QLineEdit::textChanged, this, &CFindMethodDlg::Refresh);
    connect(m_pStage, &QComboBox::currentIndexChanged, this, &CFindMethodDlg::Refresh);
    connect(m_pClass, &QComboBox::currentIndexChanged, this, &CFindMethodDlg::Refresh);
    connect(m_pResults, &QTableView::doubleClicked, this, &CFindMethodDlg::RingSelected);
    m_pFind->installEventFilter(this);
    m_pResults->installEventFilter(this);
    LoadLibrary();
}

void CFindMethodDlg::LoadLibrary() {
    QString error;
    auto methods = library::LoadIndex(library::IndexPath(), error);
    m_model.SetLibrary(methods ? std::move(*methods) : std::vector<library::LibraryMethod>{});
    FitColumns();
    FillFilters();
    Refresh();
    if (!methods)
        m_pCount->setText(error + QStringLiteral(": choose File > Import Methods Library… with "
                                                 "the Central Council's CCCBR_methods.xml"));
}

// Every column but the title as wide as its widest text in the whole library, a lead head of
// twenty-two bells included: no search then shows a cut-off lead head or class, whichever
// methods it finds. The title takes the rest of the width.
void CFindMethodDlg::FitColumns() {
    using Model = library::LibraryResultsModel;
    QHeaderView* header = m_pResults->horizontalHeader();
    const QFontMetrics metrics(m_pResults->font());
    // As the item delegate pads its text (a focus frame margin and a pixel on either side),
    // with the grid line the cell gives up and a pixel to spare.
    const int margin =
        m_pResults->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_pResults) + 1;
    const int padding = 2 * margin + (m_pResults->showGrid() ? 1 : 0) + 1;
    for (int column = Model::kStage; column < Model::kColumns; ++column) {
        int widest = header->sectionSizeHint(column);
        QSet<QString> measured; // lead lengths and classes repeat: each text is measured once
        for (const library::LibraryMethod& method : m_model.Search().Methods()) {
            const QString text = Model::CellText(method, column);
            if (!measured.contains(text)) {
                measured.insert(text);
                widest = std::max(widest, metrics.horizontalAdvance(text) + padding);
            }
        }
        header->resizeSection(column, widest);
    }
    // Room beside them for a title of about fifty letters, as far as the screen allows.
    int columns = 0;
    for (int column = Model::kStage; column < Model::kColumns; ++column)
        columns += header->sectionSize(column);
    const int wanted =
        columns + metrics.horizontalAdvance(QString(kTitleLetters, QLatin1Char('n'))) + Chrome();
    const QScreen* screen = this->screen();
    const int most = screen != nullptr ? screen->availableGeometry().width() * 9 / 10 : wanted;
    resize(std::max(width(), std::min(wanted, most)), height());
}

// The dialog's width beyond the table's columns: its margins, the table's frame and the
// vertical scroll bar, all known before the dialog is first shown.
int CFindMethodDlg::Chrome() const {
    const QMargins margins = layout() != nullptr ? layout()->contentsMargins() : QMargins();
    return margins.left() + margins.right() + 2 * m_pResults->frameWidth() +
           m_pResults->verticalScrollBar()->sizeHint().width();
}

void CFindMethodDlg::FillFilters() {
    const QSignalBlocker stageBlock(m_pStage), classBlock(m_pClass);
    m_pStage->clear();
    m_pStage->addItem(QStringLiteral("Any stage"), 0);
    for (const int stage : m_model.Search().Stages())
        m_pStage->addItem(QStringLiteral("%1 %2").arg(stage).arg(library::StageName(stage)), stage);
    m_pClass->clear();
    m_pClass->addItem(QStringLiteral("Any class"));
    for (const QString& name : m_model.Search().Classes())
        m_pClass->addItem(library::ClassName(name), name);
}

void CFindMethodDlg::Refresh() {
    library::Query query{m_pFind->text(), m_pStage->currentData().toInt(), std::nullopt};
    if (m_pClass->currentIndex() > 0)
        query.classification = m_pClass->currentData().toString();
    m_model.SetQuery(query);
    m_pCount->setText(QStringLiteral("%1 of %2 methods")
                          .arg(m_model.rowCount())
                          .arg(m_model.Search().Methods().size()));
    if (m_model.rowCount() > 0)
        m_pResults->selectRow(0);
}

void CFindMethodDlg::RingSelected() {
    const QModelIndex current = m_pResults->currentIndex();
    if (const library::LibraryMethod* method =
            m_model.Method(current.isValid() ? current.row() : 0))
        emit RingRequested(*method);
}

bool CFindMethodDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        RingSelected(); // the dialog's default button would close it instead
        return true;
    }
    if (watched == m_pFind && (key == Qt::Key_Down || key == Qt::Key_Up)) {
        m_pResults->setFocus(); // the arrows then move through the results
    }
    return QDialog::eventFilter(watched, event);
}
