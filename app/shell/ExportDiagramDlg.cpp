/*
 * Shows the diagram options as controls and keeps a layout line beneath them current. Every change
 * to a control runs Refresh, which reads the controls back through Options, passes them to the
 * layOut callback and shows its description, enabling Export only when the layout reports no
 * error. Each combo box index is cast to and from a diagrams enum, so its items must stay in that
 * enum's order.
 */
#include "shell/ExportDiagramDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// A combo box of `items` with the `current` index selected.
QComboBox* Choice(QWidget* parent, const QStringList& items, int current) {
    auto* box = new QComboBox(parent);
    box->addItems(items);
    box->setCurrentIndex(current);
    return box;
}

} // namespace

CExportDiagramDlg::CExportDiagramDlg(
    QWidget* parent, const diagrams::DiagramOptions& options,
    std::function<diagrams::Layout(const diagrams::DiagramOptions&)> layOut)
    : QDialog(parent), m_layOut(std::move(layOut)) {
    setWindowTitle(QStringLiteral("Export Diagram"));
    auto* form = new QFormLayout;
    // Indexes 0 to 2 here are the Style values; reordering the items changes what Options returns.
    m_pStyle = Choice(this,
                      {QStringLiteral("Lines over numbers"), QStringLiteral("Numbers only"),
                       QStringLiteral("Grid of colour bands")},
                      static_cast<int>(options.style));
    m_pLeads = new QSpinBox(this);
    m_pLeads->setObjectName(QStringLiteral("leadsPerColumn"));
    m_pLeads->setRange(1, 100);
    m_pLeads->setValue(options.leadsPerColumn);
    m_pColumns = new QSpinBox(this);
    // Zero reads as "As many as fit", the special value text shown at the range's minimum.
    m_pColumns->setRange(0, 100);
    m_pColumns->setSpecialValueText(QStringLiteral("As many as fit"));
    m_pColumns->setValue(options.columns);
    m_pPaper = Choice(this, {QStringLiteral("A4"), QStringLiteral("Letter")},
                      static_cast<int>(options.paper));
    m_pLandscape = new QCheckBox(QStringLiteral("&Landscape"), this);
    m_pLandscape->setChecked(options.landscape);
    m_pNotation = Choice(this,
                         {QStringLiteral("Beside the first lead"),
                          QStringLiteral("Beside every lead"), QStringLiteral("None")},
                         static_cast<int>(options.notation));
    m_pRuleOff = new QLineEdit(this);
    m_pRuleOff->setObjectName(QStringLiteral("ruleOff"));
    m_pRuleOff->setPlaceholderText(QStringLiteral("The method's own"));
    m_pRuleOff->setToolTip(
        QStringLiteral("A,B: rule off after row A of each lead (the lead head is row 1), then "
                       "every B rows"));
    // With no rule-off the line stays empty and shows its placeholder; otherwise first 2 and every
    // 4 show as "2,4".
    if (options.ruleOff)
        m_pRuleOff->setText(
            QStringLiteral("%1,%2").arg(options.ruleOff->first).arg(options.ruleOff->every));
    m_pTitle = new QLineEdit(QString::fromStdString(options.title), this);
    m_pTitle->setObjectName(QStringLiteral("title"));
    m_pTitle->setPlaceholderText(QStringLiteral("The method's title and stage"));
    form->addRow(QStringLiteral("&Style:"), m_pStyle);
    form->addRow(QStringLiteral("Leads a &column:"), m_pLeads);
    form->addRow(QStringLiteral("Col&umns:"), m_pColumns);
    form->addRow(QStringLiteral("&Paper:"), m_pPaper);
    form->addRow(QString(), m_pLandscape);
    form->addRow(QStringLiteral("Place &notation:"), m_pNotation);
    form->addRow(QStringLiteral("&Rule off:"), m_pRuleOff);
    form->addRow(QStringLiteral("&Title:"), m_pTitle);
    m_pLayout = new QLabel(this);
    m_pLayout->setObjectName(QStringLiteral("layout"));
    m_pLayout->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_pOk = buttons->button(QDialogButtonBox::Ok);
    // Only the OK button's text changes; it still accepts the dialog.
    m_pOk->setText(QStringLiteral("&Export..."));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* column = new QVBoxLayout(this);
    column->addLayout(form);
    column->addWidget(m_pLayout);
    column->addWidget(buttons);

    // The signals are connected only after every control, the layout label and OK exist, since
    // Refresh uses them all; the values set above therefore call nothing.
    for (QComboBox* box : {m_pStyle, m_pPaper, m_pNotation})
        connect(box, &QComboBox::currentIndexChanged, this, &CExportDiagramDlg::Refresh);
    for (QSpinBox* box : {m_pLeads, m_pColumns})
        connect(box, &QSpinBox::valueChanged, this, &CExportDiagramDlg::Refresh);
    connect(m_pLandscape, &QCheckBox::toggled, this, &CExportDiagramDlg::Refresh);
    for (QLineEdit* line : {m_pRuleOff, m_pTitle})
        connect(line, &QLineEdit::textChanged, this, &CExportDiagramDlg::Refresh);
    // Fills the layout line for the options as first shown.
    Refresh();
}

diagrams::DiagramOptions CExportDiagramDlg::Options() const {
    diagrams::DiagramOptions options;
    options.style = static_cast<diagrams::Style>(m_pStyle->currentIndex());
    options.leadsPerColumn = m_pLeads->value();
    options.columns = m_pColumns->value();
    options.paper = static_cast<diagrams::Paper>(m_pPaper->currentIndex());
    options.landscape = m_pLandscape->isChecked();
    options.notation = static_cast<diagrams::NotationAt>(m_pNotation->currentIndex());
    // Surrounding spaces are trimmed before parsing, as Refresh does, so the two agree on what is
    // valid.
    options.ruleOff = diagrams::ReadRuleOff(m_pRuleOff->text().trimmed().toStdString());
    options.title = m_pTitle->text().trimmed().toStdString();
    return options;
}

QString CExportDiagramDlg::LayoutText() const {
    return m_pLayout->text();
}

void CExportDiagramDlg::Refresh() {
    const QString rule = m_pRuleOff->text().trimmed();
    // An empty rule-off is accepted without parsing; text the parser rejects shows the A,B hint,
    // disables Export and skips the layOut call.
    if (!rule.isEmpty() && !diagrams::ReadRuleOff(rule.toStdString())) {
        m_pLayout->setText(QStringLiteral("Rule off takes A,B: after row A of each lead, then "
                                          "every B rows."));
        m_pOk->setEnabled(false);
        return;
    }
    // layOut runs on every change, so the line follows each keystroke in the text fields.
    const diagrams::Layout layout = m_layOut(Options());
    m_pLayout->setText(QStringLiteral("Layout: ") +
                       QString::fromStdString(diagrams::DescribeLayout(layout)) +
                       QStringLiteral("."));
    // A layout with an error text still shows its description, but cannot be exported.
    m_pOk->setEnabled(layout.error.empty());
}
