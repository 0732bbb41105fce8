#pragma once

// File > Print (Ctrl+Shift+P) with Qt's print preview, and File > Export Diagram (PDF or SVG):
// the blue-line diagram of the method the window shows, at its stage, with its followed bells.

#include "diagrams/DiagramLayout.h"

#include <QObject>
#include <QString>

#include <optional>
#include <string>

class CChildView;
class QMainWindow;
class QPrinter;

class CPrintCommands : public QObject {
    Q_OBJECT

public:
    CPrintCommands(QMainWindow& window, CChildView& view);

    // Print… and Export Diagram… at the top of the File menu.
    void SetupMenus();
    void OnFilePrint();
    void OnFileExportDiagram();

    // The diagram of what the window rings (its touch, or its method's plain course), or
    // nothing with the reason in `error`. A method rung on more bells than a page holds is
    // drawn at the Bells box's stage (8 at Fit), and StageNote says so.
    std::optional<diagrams::DiagramSource> Source(std::string& error) const;
    // "on 8 bells, as the Bells box gives …" after Source chose a stage; "" when it drew the
    // window's own.
    const QString& StageNote() const { return m_strStageNote; }
    // Paints the diagram on `printer`, laid out for its paper.
    void PaintOn(QPrinter& printer) const;
    // The options the export dialog last took; Print uses them too.
    diagrams::DiagramOptions& Options() { return m_options; }

private:
    int PrintStage() const; // the Bells box's stage, or 8 when it is Fit
    static QString StageNoteFor(int stage, bool asTheBellsBox);

    QMainWindow& m_window;
    CChildView& m_view;
    diagrams::DiagramOptions m_options;
    mutable QString m_strStageNote; // what the last Source said of the stage it drew at
};
