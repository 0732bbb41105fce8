/*
 * Renders a diagram layout with a QPainter into an in-memory buffer, as a paged PDF or as one tall
 * SVG, and only then hands the bytes to files::WriteWholeFile. Both writers set 72 units an inch,
 * so a layout unit is a point. They draw each page with PaintPage between save and restore, and
 * end the painter before the bytes go out. A failure before the write returns false with a message
 * and writes nothing.
 */
#include "diagrams/DiagramExport.h"

#include "common/SafeFiles.h"
#include "diagrams/DiagramPainter.h"

#include <QBuffer>
#include <QByteArray>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <cmath>
#include <string_view>

namespace diagrams {

namespace {

constexpr int kPointsPerInch = 72; // the devices' units are then points, as the layout's

// The named size for A4 and letter, so a reader names the paper; else the size in points.
QPageSize PageSizeOf(const Layout& layout, QPageLayout::Orientation& orientation) {
    // Comparing shorter and longer sides matches a page in either orientation. 842 × 595 becomes
    // A4 landscape, since A4 is about 595 × 842 points; each side may differ by under one point.
    const double shorter = std::min(layout.width, layout.height);
    const double longer = std::max(layout.width, layout.height);
    orientation = layout.width > layout.height ? QPageLayout::Landscape : QPageLayout::Portrait;
    for (const QPageSize::PageSizeId id : {QPageSize::A4, QPageSize::Letter}) {
        const QSizeF size = QPageSize::size(id, QPageSize::Point);
        if (std::fabs(size.width() - shorter) < 1 && std::fabs(size.height() - longer) < 1)
            return QPageSize(id);
    }
    // A custom size is given upright; the orientation set above turns it.
    return QPageSize(QSizeF(shorter, longer), QPageSize::Point);
}

bool WriteBytes(const QByteArray& bytes, const std::string& path, std::string& error) {
    return files::WriteWholeFile(path, std::string_view(bytes.constData(), bytes.size()), error);
}

} // namespace

bool WritePdf(const Layout& layout, const std::string& title, const std::string& path,
              std::string& error) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly)) {
        error = "the PDF cannot be made in memory";
        return false;
    }
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(kPointsPerInch);
        writer.setTitle(QString::fromStdString(title));
        writer.setCreator(QStringLiteral("Vantrel"));
        QPageLayout::Orientation orientation = QPageLayout::Portrait;
        const QPageSize size = PageSizeOf(layout, orientation);
        // No margins, so the painting area is the whole paper.
        writer.setPageLayout(QPageLayout(size, orientation, QMarginsF()));
        QPainter painter;
        if (!painter.begin(&writer)) {
            error = "the PDF cannot be drawn";
            return false;
        }
        for (std::size_t k = 0; k < layout.pages.size(); ++k) {
            // A new page goes before every page but the first, because the writer starts with one.
            if (k > 0)
                writer.newPage();
            // Save and restore keep what UsePoints and PaintPage set on the painter from reaching
            // the next page.
            painter.save();
            UsePoints(painter);
            PaintPage(painter, layout.pages[k]);
            painter.restore();
        }
        painter.end();
    }
    return WriteBytes(bytes, path, error);
}

bool WriteSvg(const Layout& layout, const std::string& title, const std::string& path,
              std::string& error) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly)) {
        error = "the SVG cannot be made in memory";
        return false;
    }
    // One tall picture, with every page stacked and each layout.height high.
    const double height = layout.height * static_cast<double>(layout.pages.size());
    {
        QSvgGenerator generator;
        generator.setOutputDevice(&buffer);
        generator.setResolution(kPointsPerInch);
        // The size in whole units is rounded up; the view box keeps the exact extent.
        generator.setSize(
            QSize(static_cast<int>(std::ceil(layout.width)), static_cast<int>(std::ceil(height))));
        generator.setViewBox(QRectF(0, 0, layout.width, height));
        // The generator writes its title into the XML as given: "&" or "<" would break it.
        generator.setTitle(QString::fromStdString(title).toHtmlEscaped());
        QPainter painter;
        if (!painter.begin(&generator)) {
            error = "the SVG cannot be drawn";
            return false;
        }
        for (std::size_t k = 0; k < layout.pages.size(); ++k) {
            const double top = layout.height * static_cast<double>(k);
            // An SVG has no paper, so each page gets its white background before its items.
            painter.fillRect(QRectF(0, top, layout.width, layout.height), Qt::white);
            painter.save();
            painter.translate(0, top);
            PaintPage(painter, layout.pages[k]);
            painter.restore();
        }
        painter.end();
    }
    return WriteBytes(bytes, path, error);
}

} // namespace diagrams
