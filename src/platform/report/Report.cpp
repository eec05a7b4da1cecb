#include "platform/report/Report.h"

#include "platform/office/IniFile.h"
#include "platform/report/Page.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>

namespace report {

namespace {

const QString kExtension = QStringLiteral(".layout");

QPageLayout paperLayout(const Layout& layout)
{
    return QPageLayout(layout.pageSize, layout.orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

QString fileOf(const QString& path) { return QDir::toNativeSeparators(path); }

}  // namespace

std::optional<Page> compose(const Layout& layout, tables::Cursor& records, const Lookup& values, QString* error)
{
    if (records.recordCount() < 1) {
        if (error) *error = LayoutError{layout.file, 0, QStringLiteral("인쇄할 레코드가 없습니다")}.text();
        return std::nullopt;
    }
    const int saved = records.eof() || records.bof() ? 0 : records.recno();
    records.go(1);

    Page page;
    page.title = QFileInfo(layout.file).completeBaseName();
    page.pageLayout = paperLayout(layout);
    const QSizeF room = layout.printable();
    const double left = layout.margins.left();
    double top = layout.margins.top();
    bool failed = false;
    for (const Band& band : layout.bands) {
        double y0 = top;
        if (band.kind == BandKind::Footer) y0 = layout.margins.top() + room.height() - band.height;
        else top += band.height;
        for (const Object& o : band.objects) {
            PageItem item;
            item.kind = o.kind;
            item.rect = QRectF(left + o.x, y0 + o.y, o.w, o.h);
            item.font = o.font;
            item.align = o.align;
            item.wrap = o.wrap;
            item.pen = o.pen;
            item.fill = o.fill;
            if (o.kind == ObjectKind::Text) {
                item.text = o.caption;
            } else if (o.kind == ObjectKind::Field) {
                QString why;
                const QVariant v = evaluate(o.expr, records, values, &why);
                if (!v.isValid()) {
                    if (error) *error = LayoutError{layout.file, o.line, why}.text();
                    failed = true;
                    break;
                }
                item.text = display(v, o.format);
            }
            page.items.append(item);
        }
        if (failed) break;
    }
    if (saved > 0) records.go(saved);
    if (failed) return std::nullopt;
    return page;
}

void paint(QPainter& painter, const Page& page, double dotsPerMm)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    auto px = [dotsPerMm](const QRectF& r) {
        return QRectF(r.x() * dotsPerMm, r.y() * dotsPerMm, r.width() * dotsPerMm, r.height() * dotsPerMm);
    };
    for (const PageItem& item : page.items) {
        const QRectF r = px(item.rect);
        switch (item.kind) {
        case ObjectKind::Line:
            painter.setPen(QPen(Qt::black, item.pen * dotsPerMm, Qt::SolidLine, Qt::FlatCap));
            painter.drawLine(r.topLeft(), r.bottomRight());
            break;
        case ObjectKind::Box:
            painter.setPen(item.pen > 0 ? QPen(Qt::black, item.pen * dotsPerMm) : QPen(Qt::NoPen));
            painter.setBrush(item.fill.isValid() ? QBrush(item.fill) : QBrush(Qt::NoBrush));
            painter.drawRect(r);
            painter.setBrush(Qt::NoBrush);
            break;
        case ObjectKind::Text:
        case ObjectKind::Field: {
            QFont f(item.font.family);
            f.setPointSizeF(item.font.size);
            f.setBold(item.font.bold);
            f.setItalic(item.font.italic);
            painter.setFont(f);
            painter.setPen(Qt::black);
            int flags = int(item.align);
            if (item.wrap) flags |= Qt::TextWordWrap;
            painter.drawText(r, flags, item.text);
            break;
        }
        }
    }
    painter.restore();
}

QString shippedLayouts()
{
    if (QCoreApplication::instance()) {
        const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/layouts");
        if (QFileInfo(beside).isDir()) return beside;
    }
    return QStringLiteral(REPORT_SHIPPED_LAYOUTS);
}

QString previewName(const QString& layoutName) { return QStringLiteral("PREVIEW\\") + layoutName; }

std::optional<QString> reportsFolder(const WorkFolder& folder, QString* error)
{
    const QString ini = folder.resolve(u"devices.ini");
    try {
        const office::IniFile file(ini);
        const QString value = file.value(QStringLiteral("printer"), QStringLiteral("reports")).trimmed();
        if (value.isEmpty()) return std::nullopt;
        return QDir::isAbsolutePath(value) ? QDir::cleanPath(value) : folder.resolve(value);
    } catch (const office::Error& e) {
        if (error) *error = e.message();
        return std::nullopt;
    }
}

Outcome writePdfLayout(const Layout& layout, tables::Cursor& records, const Lookup& values, const QString& path)
{
    QString error;
    const std::optional<Page> page = compose(layout, records, values, &error);
    if (!page) return Outcome::failed(error);

    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath()))
        return Outcome::failed(QStringLiteral("PDF 파일을 쓸 수 없습니다: %1").arg(fileOf(path)));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Outcome::failed(QStringLiteral("PDF 파일을 쓸 수 없습니다: %1 (%2)").arg(fileOf(path), file.errorString()));
    {
        QPdfWriter pdf(&file);
        pdf.setResolution(600);
        pdf.setTitle(page->title);
        pdf.setCreator(QStringLiteral("report"));
        pdf.setPageLayout(page->pageLayout);
        QPainter painter;
        if (!painter.begin(&pdf)) {
            file.cancelWriting();
            return Outcome::failed(QStringLiteral("PDF 파일을 쓸 수 없습니다: %1").arg(fileOf(path)));
        }
        paint(painter, *page, pdf.resolution() / 25.4);
        painter.end();
    }
    if (!file.commit())
        return Outcome::failed(QStringLiteral("PDF 파일을 쓸 수 없습니다: %1 (%2)").arg(fileOf(path), file.errorString()));
    return {true, {}, path};
}

Outcome printLayout(const WorkFolder& folder, const Layout& layout, tables::Cursor& records, const Lookup& values)
{
    QString error;
    const std::optional<QString> pdfFolder = reportsFolder(folder, &error);
    if (!error.isEmpty()) return Outcome::failed(error);
    if (pdfFolder) {
        // The next free numbered file of this layout in the folder.
        const QDir dir(*pdfFolder);
        QString path;
        for (int n = 1;; ++n) {
            path = dir.filePath(QStringLiteral("%1-%2.pdf").arg(layout.name).arg(n, 4, 10, QChar(u'0')));
            if (!QFileInfo::exists(path)) break;
        }
        return writePdfLayout(layout, records, values, path);
    }

    const std::optional<Page> page = compose(layout, records, values, &error);
    if (!page) return Outcome::failed(error);
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) return Outcome::failed(QStringLiteral("기본 프린터가 없어 %1을(를) 인쇄할 수 없습니다.").arg(layout.name));
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setDocName(page->title);
    printer.setFullPage(true);
    printer.setPageLayout(page->pageLayout);
    QPainter painter;
    if (!painter.begin(&printer))
        return Outcome::failed(QStringLiteral("프린터 %1에 인쇄할 수 없습니다.").arg(info.printerName()));
    paint(painter, *page, printer.resolution() / 25.4);
    painter.end();
    return {true, {}, {}};
}

Reports::Reports(WorkFolder folder, QString shipped) : folder_(std::move(folder)), shipped_(std::move(shipped)) {}

QString Reports::find(const QString& name) const
{
    const QString file = name + kExtension;
    const QString local = folder_.resolve(file);
    if (QFileInfo(local).isFile()) return local;
    if (shipped_.isEmpty()) return {};
    const QString shipped = WorkFolder(shipped_).resolve(file);
    if (QFileInfo(shipped).isFile()) return shipped;
    return {};
}

QString Reports::stationFile(const QString& name) const { return folder_.resolve(name + kExtension); }

std::optional<Layout> Reports::load(const QString& name, QString* error) const
{
    const QString path = find(name);
    LayoutError why;
    if (path.isEmpty()) {
        why = {folder_.resolve(name + kExtension), 0, QStringLiteral("파일이 없습니다")};
        if (error) *error = why.text();
        return std::nullopt;
    }
    std::optional<Layout> layout = loadLayout(path, &why);
    if (!layout && error) *error = why.text();
    return layout;
}

Outcome Reports::print(const QString& name, tables::Cursor& records, const Lookup& values) const
{
    QString error;
    const std::optional<Layout> layout = load(name, &error);
    if (!layout) return Outcome::failed(error);
    return printLayout(folder_, *layout, records, values);
}

Outcome Reports::preview(const QString& name, tables::Cursor& records, const Lookup& values, const RunModal& run,
                         const std::function<void(const QString&)>& tell) const
{
    QString error;
    std::optional<Layout> layout = load(name, &error);
    if (!layout) return Outcome::failed(error);
    layout->name = name;
    return previewLayout(folder_, *layout, records, values, run, tell);
}

Outcome Reports::writePdf(const QString& name, tables::Cursor& records, const Lookup& values, const QString& path) const
{
    QString error;
    const std::optional<Layout> layout = load(name, &error);
    if (!layout) return Outcome::failed(error);
    return writePdfLayout(*layout, records, values, path);
}

}  // namespace report
