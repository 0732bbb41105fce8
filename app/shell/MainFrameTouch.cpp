// Touches in the window: the Touch list, choosing a touch (rung and proved once, its rows
// kept for the braid), the touch files opened, and the counters, next call and verdict shown
// while it rings.
#include "shell/MainFrame.h"

#include "braid/headless/TouchImport.h"
#include "braid/view/ChildView.h"
#include "shell/MethodList.h"
#include "shell/MyDialog.h"
#include "shell/StatusField.h"
#include "shell/TouchRinging.h"
#include "shell/TouchStatus.h"
#include "shell/config/Defaults.h"
#include "touch/TouchFile.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QSignalBlocker>
#include <QStatusBar>

#include <filesystem>

namespace {

QString Text(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

int CMainFrame::FindMethodItem(const std::string& name) const {
    if (const int item = m_catalogue.FindItem(name); item > 0)
        return item;
    // A touch may import a method by its file's name: "plain-bob".
    for (int item = 1; item < static_cast<int>(m_catalogue.Items().size()); ++item)
        if (std::filesystem::path(m_catalogue.PathOf(item)).stem().string() == name)
            return item;
    return -1;
}

void CMainFrame::FillTouchList() {
    QComboBox& list = *m_bars.m_pTouchList;
    const QSignalBlocker quiet(list);
    const CBraid& braid = m_wndView->m_braid;
    const int method = braid.MethodIndex();
    const int most = braid.MostTouchBells();
    list.clear();
    list.addItem(QStringLiteral("Plain Course"));
    int current = 0;
    if (method > 0 && method < static_cast<int>(m_catalogue.Items().size())) {
        const std::string title = m_catalogue.Items()[static_cast<std::size_t>(method)];
        for (const std::size_t k : m_touches.For(title, m_catalogue.PathOf(method), most)) {
            const touch::TouchEntry& entry = m_touches.Entries()[k];
            list.addItem(Text(entry.name), QVariant::fromValue<qulonglong>(k));
            list.setItemData(list.count() - 1, Text(entry.path), Qt::ToolTipRole);
            if (braid.Touch() != nullptr && entry.path == m_strTouchPath)
                current = list.count() - 1;
        }
    }
    list.setCurrentIndex(current);
}

// The window's own methods first, loaded as the window loads them; then those that come with
// Vantrel and the imported library, as the headless modes find them.
touch::Importer CMainFrame::TouchImporter() const {
    return [this](const std::string& name, int stage, std::string& error) {
        if (const int item = FindMethodItem(name); item > 0)
            return headless::ImportMethodFile(m_catalogue.PathOf(item), stage, error);
        return headless::MethodImporter()(name, stage, error);
    };
}

// The touch file of `entry` read (its method imported on this thread, as the window's methods
// are read here) and rung off it, the window answering and the status bar counting the rows.
RungOnBraid CMainFrame::RingEntry(const touch::TouchEntry& entry) {
    RungOnBraid rung;
    const std::optional<touch::Touch> read =
        touch::ReadTouchFile(entry.path, TouchImporter(), rung.error);
    if (!read)
        return rung;
    const QString name = Text(entry.name);
    return RingAnswering(*read, entry.path, [this, name](std::int64_t rows) {
        statusBar()->showMessage(QStringLiteral("Ringing and proving %1: %2 rows so far")
                                     .arg(name, QLocale(QLocale::English).toString(rows)));
    });
}

void CMainFrame::OnTouchListSelEndOk(int index) {
    SelectTouch(index);
    TakeKeysBack(*m_bars.m_pTouchList);
}

void CMainFrame::SelectTouch(int index) {
    CBraid& braid = m_wndView->m_braid;
    const QVariant chosen = m_bars.m_pTouchList->itemData(index);
    if (!chosen.isValid()) {
        m_strTouchPath.clear();
        m_config.Entry(kLastTouch).SetText("");
        if (braid.Touch() != nullptr) {
            ClearStatus(); // it spoke of the touch
            braid.SetTouch(nullptr);
            braid.Rebuild(braid.Width(), braid.Height());
        }
        WriteStatus();
        RefreshPanes();
        return;
    }
    const auto entryIndex = static_cast<std::size_t>(chosen.toULongLong());
    if (entryIndex >= m_touches.Entries().size())
        return;
    const touch::TouchEntry entry = m_touches.Entries()[entryIndex];
    if (braid.Touch() != nullptr && entry.path == m_strTouchPath)
        return;
    m_pErrorPane->hide();
    m_strTouchFailure.clear();
    ClearStatus(); // it spoke of what rang until now
    QElapsedTimer timer;
    timer.start();
    const int method = braid.MethodIndex();
    RungOnBraid rung = RingEntry(entry);
    m_nTouchRingNs = timer.nsecsElapsed();
    // Another touch or method chosen while this one rang: that choice stands.
    if (rung.overtaken || braid.MethodIndex() != method)
        return;
    std::shared_ptr<const braid::TouchOnBraid> touch = std::move(rung.touch);
    const std::string& error = rung.error;
    if (!touch) {
        m_strTouchFailure = error;
        m_pErrorPane->SetText(Text(error));
        m_pErrorPane->show();
        m_strTouchPath.clear();
        FillTouchList();
        return;
    }
    const touch::ProofResult proof = touch->rung->proof;
    m_strTouchPath = entry.path;
    m_strTouchName = entry.name;
    m_nVerdictRow = -1;
    braid.SetTouch(std::move(touch));
    braid.Rebuild(braid.Width(), braid.Height());
    if (!CheckTouchFits())
        return;
    m_config.Entry(kLastTouch).SetText(entry.path); // rung again at the next start
    // A false touch still rings; the status says so from the start.
    if (!proof.True())
        statusBar()->showMessage(Text(touchstatus::VerdictText(proof)));
    WriteStatus();
    RefreshPanes();
}

void CMainFrame::ShowTouchByPath(const std::string& path) {
    const QComboBox& list = *m_bars.m_pTouchList;
    for (int item = 1; item < list.count(); ++item)
        if (list.itemData(item, Qt::ToolTipRole).toString() == Text(path)) {
            m_bars.m_pTouchList->setCurrentIndex(item);
            SelectTouch(item);
            return;
        }
}

bool CMainFrame::CheckTouchFits() {
    CBraid& braid = m_wndView->m_braid;
    if (!braid.TakeTouchTooWide())
        return true;
    // Said as a method too wide for the window is said, in the error pane; the plain course
    // rings instead, and the status said of the touch goes with it.
    ClearStatus();
    const int fits = braid.MostTouchBells();
    int stage = 0;
    for (const touch::TouchEntry& entry : m_touches.Entries())
        if (entry.path == m_strTouchPath)
            stage = entry.stage;
    const QString why =
        QStringLiteral("The touch %1 is rung on %2 bells, and the window shows at most %3 at zoom "
                       "%4. Make the window wider or the zoom smaller, then choose it again.")
            .arg(Text(m_strTouchName))
            .arg(stage)
            .arg(fits)
            .arg(braid.Zoom());
    m_strTouchFailure = why.toStdString();
    m_pErrorPane->SetText(why);
    m_pErrorPane->show();
    m_strTouchPath.clear();
    FillTouchList();
    WriteStatus();
    RefreshPanes();
    return false;
}

namespace {

// A reason given beside its file's name, without the name again: "3:1: …", as the catalogue's
// own reasons are worded.
std::string BesideItsFile(const std::string& path, const std::string& why) {
    return why.starts_with(path + ":") ? why.substr(path.size() + 1) : why;
}

} // namespace

std::string CMainFrame::OpenTouchFile(const std::string& path, bool select) {
    std::size_t index = 0;
    if (std::string why = m_touches.Add(path, index); !why.empty())
        return why;
    // Opened means it rings: one that cannot is a failure with its reason, chosen or not.
    if (!select) {
        const RungOnBraid rung = RingEntry(m_touches.Entries()[index]);
        return rung.touch       ? std::string()
               : rung.overtaken ? std::string("another touch was chosen while it rang")
                                : BesideItsFile(path, rung.error);
    }
    const touch::TouchEntry& entry = m_touches.Entries()[index];
    const int item = FindMethodItem(entry.method);
    if (item <= 0)
        return "its method \"" + entry.method + "\" is not in the method list";
    m_bars.m_pMethodList->setCurrentIndex(item);
    SelectMethod(item);
    FillTouchList();
    const int listed = m_bars.m_pTouchList->findData(QVariant::fromValue<qulonglong>(index));
    if (listed < 0) {
        const CBraid& braid = m_wndView->m_braid;
        return "it is rung on " + std::to_string(entry.stage) +
               " bells, and the window shows at most " + std::to_string(braid.MostTouchBells()) +
               ": make the window wider or the zoom smaller";
    }
    m_bars.m_pTouchList->setCurrentIndex(listed);
    SelectTouch(listed);
    if (m_strTouchPath != entry.path)
        return m_strTouchFailure.empty() ? std::string("it cannot be rung")
                                         : BesideItsFile(entry.path, m_strTouchFailure);
    return {};
}

// While the bells sound, the lead and row are those of the change last heard; in a touch they
// count within it, with the next call and, as it comes round, the proof's verdict.
void CMainFrame::WriteStatus() {
    const CBraidAnimator::Counters shown = m_animator->ShownCounters();
    const CBraid& braid = m_wndView->m_braid;
    const int stage = braid.Notation().m_nStage;
    const braid::TouchOnBraid* touch = braid.Touch();
    if (touch == nullptr || shown.touchRow < 0) {
        m_bars.WriteStatus(stage, shown.lead, shown.row);
        return;
    }
    const std::int64_t row = shown.touchRow;
    m_bars.WriteTouchStatus(stage, Text(touchstatus::LeadText(touch->LeadOf(row), touch->Leads())),
                            Text(touchstatus::RowText(row, touch->Changes())),
                            Text(touchstatus::ShortVerdictText(touch->rung->proof)),
                            Text(touchstatus::NextText(*touch->rung, row)));
    if (row == touch->Changes() && row != m_nVerdictRow)
        statusBar()->showMessage(Text(touchstatus::VerdictText(touch->rung->proof)));
    m_nVerdictRow = row;
}
