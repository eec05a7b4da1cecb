/*
 * Turns a layout and a table cursor into pages of items placed in millimetres, then draws those
 * pages on a printer or into a PDF file. compose() makes one page from record 1, while
 * ListPages::make() settles page breaks and totals once and page() then lays out a single page on
 * request. Both go through placeBand(), which evaluates the fields, so an error surfaces before
 * paint() touches a device. The print functions ask reportsFolder() first and switch to
 * writePdfPages() when it names a folder. The Reports methods find and load a layout by name and
 * hand it to the free functions.
 */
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

#include <algorithm>

namespace report {

namespace {

const QString kExtension = QStringLiteral(".layout");

// The page margins are zero because the item positions already include the layout's own margins;
// setting them here too would shift everything twice.
QPageLayout paperLayout(const Layout& layout)
{
    return QPageLayout(layout.pageSize, layout.orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

// Used for paths shown in error texts, not for opening files.
QString fileOf(const QString& path) { return QDir::toNativeSeparators(path); }

// The next free numbered PDF file of a layout in the folder.
QString nextPdf(const QString& folder, const QString& name)
{
    const QDir dir(folder);
    QString path;
    // Numbers are padded to four digits, so the first try is NAME-0001.pdf. The search starts at 1
    // on each call, so a gap is filled: with 0001 and 0003 present the result is 0002.
    for (int n = 1;; ++n) {
        path = dir.filePath(QStringLiteral("%1-%2.pdf").arg(name).arg(n, 4, 10, QChar(u'0')));
        if (!QFileInfo::exists(path)) return path;
    }
}

}  // namespace

namespace {

// Plain text of a looked-up value, for approval titles.
QString lookedUp(const Lookup& values, const QString& name)
{
    // The lookup may be unset; that and an unknown name both give an empty title instead of an
    // error.
    const QVariant v = values ? values(name) : QVariant();
    return v.isValid() ? v.toString().trimmed() : QString();
}

// The approval boxes as page items: 결재칸수 boxes across the object's width, box i
// from the left titled by 결재<n><n-i+1>.
void placeApprovals(const Object& o, const QRectF& r, const Lookup& values, QList<PageItem>& items)
{
    const QVariant count = values ? values(QStringLiteral("결재칸수")) : QVariant();
    // A missing or non-numeric count becomes 0 and places nothing; a count above 7 is cut to 7.
    const int n = std::clamp(count.isValid() ? count.toInt() : 0, 0, 7);
    if (n == 0) return;
    const double w = r.width() / n;
    for (int i = 1; i <= n; ++i) {
        // The cells share the width equally without gaps. With a width of 90 and n = 3 they start
        // at 0, 30 and 60 from the object's left edge.
        const QRectF cell(r.x() + (i - 1) * w, r.y(), w, r.height());
        PageItem box;
        box.kind = ObjectKind::Box;
        box.rect = cell;
        box.pen = o.pen;
        items.append(box);
        PageItem rule;
        rule.kind = ObjectKind::Line;
        // Height 0 makes this a horizontal line, dividing the title strip from the space below it.
        rule.rect = QRectF(cell.x(), cell.y() + o.titleHeight, w, 0);
        rule.pen = o.pen;
        items.append(rule);
        PageItem title;
        title.kind = ObjectKind::Text;
        title.rect = QRectF(cell.x(), cell.y(), w, o.titleHeight);
        title.font = o.font;
        title.align = Qt::AlignCenter;
        // The last digit runs backwards: for n = 3 the boxes from left to right look up 결재33, 결재32
        // and 결재31.
        title.text = lookedUp(values, QStringLiteral("결재%1%2").arg(n).arg(n - i + 1));
        items.append(title);
    }
}

// Places one band's objects at (left, top) for the record `record`; false and the
// error (naming the file and line) when a field cannot be worked out.
bool placeBand(const Layout& layout, const Band& band, double left, double top, const tables::Cursor& record,
               const Lookup& values, QList<PageItem>& items, QString* error)
{
    // Items are appended in the order of the band's objects, which is also the drawing order, so a
    // later object covers an earlier one. On failure the items placed so far stay in the list; the
    // callers drop the whole page.
    for (const Object& o : band.objects) {
        PageItem item;
        item.kind = o.kind;
        item.rect = QRectF(left + o.x, top + o.y, o.w, o.h);
        item.font = o.font;
        item.align = o.align;
        item.wrap = o.wrap;
        item.pen = o.pen;
        item.fill = o.fill;
        // One approvals object becomes several boxes, lines and texts, so the item prepared above
        // is not appended itself.
        if (o.kind == ObjectKind::Approvals) {
            placeApprovals(o, item.rect, values, items);
            continue;
        }
        if (o.kind == ObjectKind::Text) {
            item.text = o.caption;
        } else if (o.kind == ObjectKind::Field) {
            QString why;
            const QVariant v = evaluate(o.expr, record, values, &why);
            // An invalid value means the expression could not be worked out. It ends the band at
            // once, so no page is produced with a hole in it.
            if (!v.isValid()) {
                if (error) *error = LayoutError{layout.file, o.line, why}.text();
                return false;
            }
            item.text = display(v, o.format);
        }
        items.append(item);
    }
    return true;
}

QString emptyError(const Layout& layout) { return LayoutError{layout.file, 0, QStringLiteral("인쇄할 레코드가 없습니다")}.text(); }

}  // namespace

// Lays out a single page from record 1, wherever the cursor stands on entry. Each band is placed
// once, in layout order. Gives nullopt with the error set when there is no record or a field
// fails.
std::optional<Page> compose(const Layout& layout, tables::Cursor& records, const Lookup& values, QString* error)
{
    if (records.recordCount() < 1) {
        if (error) *error = emptyError(layout);
        return std::nullopt;
    }
    // 0 stands for "no record to return to": a cursor that was before the first or past the last
    // record is left on record 1.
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
        // The footer is measured from the bottom and takes no part in the stacking. With a top
        // margin of 10, a printable height of 277 and a footer of 15 it starts at 10 + 277 - 15 =
        // 272.
        if (band.kind == BandKind::Footer) y0 = layout.margins.top() + room.height() - band.height;
        else top += band.height;
        if (!placeBand(layout, band, left, y0, records, values, page.items, error)) {
            failed = true;
            break;
        }
    }
    // The cursor is put back before the failure is looked at, so a failed run does not move it
    // either.
    if (saved > 0) records.go(saved);
    if (failed) return std::nullopt;
    return page;
}

namespace {

// Every total() of an expression replaced by its sum over the records, as text.
bool writeTotals(Expression& e, const Layout& layout, int line, const tables::Cursor& records,
                 const std::vector<int>& recnos, const Lookup& values, QString* error)
{
    // A total is evaluated as a sum of the same parts, once per record, and the results are added
    // up. Its parts are not searched for further totals, since the whole node is replaced.
    if (e.kind == Expression::Kind::Total) {
        Expression sum;
        sum.kind = Expression::Kind::Sum;
        sum.parts = e.parts;
        Decimal total;
        QString why;
        for (int r : recnos) {
            records.readRecord(r, [&](const tables::Cursor& c) {
                // Once a reason is set, no further value is added and the first error is kept.
                if (!why.isEmpty()) return;
                const QVariant v = evaluate(sum, c, values, &why);
                if (v.isValid()) total += v.value<Decimal>();
            });
            if (!why.isEmpty()) {
                if (error) *error = LayoutError{layout.file, line, why}.text();
                return false;
            }
        }
        // The node is reset before the text goes in, so nothing of the old kind or parts remains.
        // From here on the total is a constant that pages show without reading the records again.
        e = Expression{};
        e.text = total.toString();
        return true;
    }
    // Totals may sit deeper inside an expression, so the other kinds are searched part by part,
    // stopping at the first failure.
    for (Expression& p : e.parts)
        if (!writeTotals(p, layout, line, records, recnos, values, error)) return false;
    return true;
}

}  // namespace

// Does the work that needs the whole list: which records are shown, where pages break, how many
// pages there are and what the totals come to. The checks run before any page is laid out, and a
// failure gives nullopt with the error set.
std::optional<ListPages> ListPages::make(const Layout& layout, tables::Cursor& records, const Lookup& values,
                                         QString* error)
{
    ListPages list;
    list.layout_ = layout;
    // Only a pointer is kept, so the cursor must outlive the list. The layout is copied, which
    // lets the totals be written into it without changing the caller's.
    list.records_ = &records;
    list.values_ = values;
    // The record numbers are taken once; page() works from this list, so the page breaks and the
    // records on a page belong together.
    list.recnos_ = records.visibleRecords();
    const Band* detail = layout.band(BandKind::Detail);
    // A height of zero or less is refused here because the height is the divisor for the rows per
    // page.
    if (!detail || detail->height <= 0) {
        if (error) *error = LayoutError{layout.file, 0, QStringLiteral("목록 양식에 높이가 있는 detail 띠가 없습니다")}.text();
        return std::nullopt;
    }
    if (list.recnos_.empty()) {
        if (error) *error = emptyError(layout);
        return std::nullopt;
    }
    const Band* header = layout.band(BandKind::Header);
    const Band* summary = layout.band(BandKind::Summary);
    const Band* footer = layout.band(BandKind::Footer);
    // The height left for detail rows. Header and footer are taken off for every page because
    // page() places both on every page.
    const double room = layout.printable().height() - (header ? header->height : 0) - (footer ? footer->height : 0);
    // The 0.01 mm absorbs floating-point error before the cut to a whole number: a quotient of
    // 24.9999 that should be 25 would otherwise lose a row on each page.
    const int perPage = int((room + 0.01) / detail->height);
    if (perPage < 1) {
        if (error) *error = LayoutError{layout.file, 0, QStringLiteral("한 쪽에 detail 띠가 하나도 들어가지 않습니다")}.text();
        return std::nullopt;
    }
    const int n = int(list.recnos_.size());
    int breakField = -1;
    if (!detail->newPage.isEmpty()) {
        // The break field is resolved once, before the loop. An unknown name is an error, while an
        // empty one leaves breakField at -1 and pages break on the row count alone.
        breakField = records.fieldIndex(detail->newPage);
        if (breakField < 0) {
            if (error) *error = LayoutError{layout.file, 0, QStringLiteral("모르는 이름 '%1'").arg(detail->newPage)}.text();
            return std::nullopt;
        }
    }
    QVariant previous;
    // Collects the index into recnos_ at which each page begins. With three rows per page and the
    // keys A A A A B the starts are 0, 3 and 4: the first by rule, the second because the page is
    // full, the third because the key changed.
    for (int i = 0, onPage = 0; i < n; ++i) {
        QVariant key;
        if (breakField >= 0) records.readRecord(list.recnos_[size_t(i)], [&](const tables::Cursor& c) { key = c.value(breakField); });
        if (i == 0 || onPage == perPage || (breakField >= 0 && key != previous)) {
            list.starts_.push_back(i);
            onPage = 0;
        }
        previous = key;
        ++onPage;
    }
    list.pages_ = int(list.starts_.size());
    // starts_ has at least one entry here, since the empty list was refused above and index 0
    // always opens a page.
    const int onLast = n - list.starts_.back();
    // The summary follows the last detail row if it fits. With a room of 250, rows of 10 and a
    // summary of 30, 22 rows still fit (250), but 23 need 260 and push the summary to a page of
    // its own.
    if (summary && onLast * detail->height + summary->height > room + 0.01) {
        list.summaryAlone_ = true;
        ++list.pages_;
    }
    // Totals are worked out with the caller's lookup; the page number names are added only in
    // page(), when a page is laid out.
    for (Band& band : list.layout_.bands)
        for (Object& o : band.objects)
            if (o.kind == ObjectKind::Field && !writeTotals(o.expr, layout, o.line, records, list.recnos_, values, error))
                return std::nullopt;
    // A name no record or value knows shows on the first and the last page alike.
    if (!list.page(1, error) || (list.pages_ > 1 && !list.page(list.pages_, error))) return std::nullopt;
    return list;
}

// Lays out one page, counted from 1, from the breaks found in make(). Pages can be asked for in
// any order, since nothing is carried over from one to the next.
std::optional<Page> ListPages::page(int number, QString* error) const
{
    if (number < 1 || number > pages_) {
        if (error) *error = LayoutError{layout_.file, 0, QStringLiteral("%1쪽은 없습니다").arg(number)}.text();
        return std::nullopt;
    }
    const Layout& l = layout_;
    const int n = int(recnos_.size());
    // A summary page of its own has no entry in starts_, so its number is one past the last index
    // there and must not be used to look one up.
    const bool summaryPage = summaryAlone_ && number == pages_;
    const int pageOfRecords = int(starts_.size());
    // The page takes the records from `from` up to but not including `to`. With starts 0, 3, 4 and
    // five records, page 2 takes index 3 only and page 3 takes index 4.
    const int from = summaryPage ? n : starts_[size_t(number - 1)];
    const int to = summaryPage ? n : (number < pageOfRecords ? starts_[size_t(number)] : n);
    const bool last = number == pages_;
    // The two page names are answered before the caller's lookup is asked, so they win over the
    // same names there. Letter case does not matter.
    const Lookup values = [this, number](const QString& name) -> QVariant {
        if (name.compare(u"_pageno", Qt::CaseInsensitive) == 0) return number;
        if (name.compare(u"_pages", Qt::CaseInsensitive) == 0) return pages_;
        return values_ ? values_(name) : QVariant();
    };

    Page page;
    page.title = QFileInfo(l.file).completeBaseName();
    page.pageLayout = paperLayout(l);
    const double left = l.margins.left();
    double top = l.margins.top();
    bool ok = true;
    // A missing band is skipped, and after a failure nothing more is placed, so the first error is
    // the one reported.
    auto place = [&](const Band* band, double y, int recno) {
        if (!band || !ok) return;
        records_->readRecord(recno, [&](const tables::Cursor& c) {
            ok = placeBand(l, *band, left, y, c, values, page.items, error);
        });
    };
    // Header and footer show the first record of the page. On a summary page `from` equals n, so
    // the index is held to the last record.
    const int firstRecord = recnos_[size_t(std::min(from, n - 1))];
    if (const Band* header = l.band(BandKind::Header)) {
        place(header, top, firstRecord);
        top += header->height;
    }
    const Band* detail = l.band(BandKind::Detail);
    for (int i = from; i < to && ok; ++i) {
        place(detail, top, recnos_[size_t(i)]);
        top += detail->height;
    }
    // The summary shows the last record of the list and starts right below the last detail row, or
    // below the header when it has the page to itself.
    if (last) place(l.band(BandKind::Summary), top, recnos_.back());
    if (const Band* footer = l.band(BandKind::Footer))
        place(footer, l.margins.top() + l.printable().height() - footer->height, firstRecord);
    if (!ok) return std::nullopt;
    return page;
}

// Stops at the first page that fails and returns no partial list.
std::optional<QList<Page>> ListPages::all(QString* error) const
{
    QList<Page> out;
    out.reserve(pages_);
    for (int p = 1; p <= pages_; ++p) {
        std::optional<Page> one = page(p, error);
        if (!one) return std::nullopt;
        out.append(std::move(*one));
    }
    return out;
}

// Draws a page that is already worked out; nothing is evaluated here. dotsPerMm turns the
// millimetres of rectangles and pens into device units, and the painter's state is restored at the
// end.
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
            // Flat caps end the line exactly at its end points; Qt's default square cap would
            // lengthen it by half the pen width at each end.
            painter.setPen(QPen(Qt::black, item.pen * dotsPerMm, Qt::SolidLine, Qt::FlatCap));
            painter.drawLine(r.topLeft(), r.bottomRight());
            break;
        case ObjectKind::Box:
            // A pen of width 0 would still draw a hairline in Qt, so a box without a border needs
            // NoPen.
            painter.setPen(item.pen > 0 ? QPen(Qt::black, item.pen * dotsPerMm) : QPen(Qt::NoPen));
            painter.setBrush(item.fill.isValid() ? QBrush(item.fill) : QBrush(Qt::NoBrush));
            painter.drawRect(r);
            painter.setBrush(Qt::NoBrush);
            break;
        case ObjectKind::Approvals: break;  // placed as boxes and texts
        case ObjectKind::Text:
        case ObjectKind::Field: {
            QFont f(item.font.family);
            // Point sizes are resolved by the paint device's own resolution, so the font is not
            // scaled by dotsPerMm as the rectangles are.
            f.setPointSizeF(item.font.size);
            f.setBold(item.font.bold);
            f.setItalic(item.font.italic);
            painter.setFont(f);
            // Set again for each text, because a borderless box before it may have left NoPen,
            // which would make the text invisible.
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
    // Qt can tell the executable's folder only while an application object exists; without one the
    // build-time folder is used.
    if (QCoreApplication::instance()) {
        const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/layouts");
        if (QFileInfo(beside).isDir()) return beside;
    }
    return QStringLiteral(REPORT_SHIPPED_LAYOUTS);
}

QString previewName(const QString& layoutName) { return QStringLiteral("PREVIEW\\") + layoutName; }

// nullopt has two meanings: no folder is set, or the file could not be read. Callers must
// therefore test `error` before they take nullopt as "use the printer".
std::optional<QString> reportsFolder(const WorkFolder& folder, QString* error)
{
    const QString ini = folder.resolve(u"devices.ini");
    try {
        const office::IniFile file(ini);
        const QString value = file.value(QStringLiteral("printer"), QStringLiteral("reports")).trimmed();
        if (value.isEmpty()) return std::nullopt;
        // A relative value is resolved against the working folder, not the process's current
        // directory.
        return QDir::isAbsolutePath(value) ? QDir::cleanPath(value) : folder.resolve(value);
    } catch (const office::Error& e) {
        if (error) *error = e.message();
        return std::nullopt;
    }
}

Outcome writePdfPages(const QList<Page>& pages, const QString& path);

Outcome writePdfLayout(const Layout& layout, tables::Cursor& records, const Lookup& values, const QString& path)
{
    QString error;
    const std::optional<Page> page = compose(layout, records, values, &error);
    if (!page) return Outcome::failed(error);
    return writePdfPages({*page}, path);
}

// The PDF folder is settled first, so with one set no printer is needed at all. Otherwise the page
// is composed before the printer is opened, and a bad layout starts no print job.
Outcome printLayout(const WorkFolder& folder, const Layout& layout, tables::Cursor& records, const Lookup& values)
{
    QString error;
    const std::optional<QString> pdfFolder = reportsFolder(folder, &error);
    if (!error.isEmpty()) return Outcome::failed(error);
    if (pdfFolder) return writePdfLayout(layout, records, values, nextPdf(*pdfFolder, layout.name));

    const std::optional<Page> page = compose(layout, records, values, &error);
    if (!page) return Outcome::failed(error);
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) return Outcome::failed(QStringLiteral("기본 프린터가 없어 %1을(를) 인쇄할 수 없습니다.").arg(layout.name));
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setDocName(page->title);
    // Full page puts the origin at the corner of the paper, which is where the item positions are
    // measured from.
    printer.setFullPage(true);
    printer.setPageLayout(page->pageLayout);
    QPainter painter;
    if (!painter.begin(&printer))
        return Outcome::failed(QStringLiteral("프린터 %1에 인쇄할 수 없습니다.").arg(info.printerName()));
    // Dots per inch divided by 25.4 mm per inch gives dots per millimetre; 600 dpi comes to about
    // 23.6.
    paint(painter, *page, printer.resolution() / 25.4);
    painter.end();
    return {true, {}, {}};
}

// `pages` must hold at least one page, as the first gives the title and the paper for the whole
// file. A missing target folder is created.
Outcome writePdfPages(const QList<Page>& pages, const QString& path)
{
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath()))
        return Outcome::failed(QStringLiteral("PDF 파일을 쓸 수 없습니다: %1").arg(fileOf(path)));
    // QSaveFile writes to a temporary file and puts it in place on commit, so an existing PDF
    // survives a failed run.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Outcome::failed(QStringLiteral("PDF 파일을 쓸 수 없습니다: %1 (%2)").arg(fileOf(path), file.errorString()));
    {
        // The inner block ends the writer and its painter before the file is committed; the PDF is
        // complete only then.
        QPdfWriter pdf(&file);
        pdf.setResolution(600);
        pdf.setTitle(pages.first().title);
        pdf.setCreator(QStringLiteral("report"));
        pdf.setPageLayout(pages.first().pageLayout);
        QPainter painter;
        if (!painter.begin(&pdf)) {
            file.cancelWriting();
            return Outcome::failed(QStringLiteral("PDF 파일을 쓸 수 없습니다: %1").arg(fileOf(path)));
        }
        for (qsizetype i = 0; i < pages.size(); ++i) {
            // The writer starts on an open page, so a new one is asked for only between pages.
            // Asking before the first would leave a blank sheet.
            if (i > 0) pdf.newPage();
            paint(painter, pages[i], pdf.resolution() / 25.4);
        }
        painter.end();
    }
    if (!file.commit())
        return Outcome::failed(QStringLiteral("PDF 파일을 쓸 수 없습니다: %1 (%2)").arg(fileOf(path), file.errorString()));
    return {true, {}, path};
}

// All pages are laid out before the output is chosen, so an error on the last page prevents the
// first from being printed. A null `printer` means the default one, and a set PDF folder wins over
// both.
Outcome printPages(const WorkFolder& folder, const ListPages& list, QPrinter* printer)
{
    QString error;
    const std::optional<QList<Page>> pages = list.all(&error);
    if (!pages) return Outcome::failed(error);
    const std::optional<QString> pdfFolder = reportsFolder(folder, &error);
    if (!error.isEmpty()) return Outcome::failed(error);
    if (pdfFolder) return writePdfPages(*pages, nextPdf(*pdfFolder, list.layout().name));

    // Holds a printer made here; one passed in stays the caller's. Declared before the painter, it
    // is destroyed after it.
    std::unique_ptr<QPrinter> own;
    if (!printer) {
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (info.isNull())
            return Outcome::failed(QStringLiteral("기본 프린터가 없어 %1을(를) 인쇄할 수 없습니다.").arg(list.layout().name));
        own = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
        printer = own.get();
    }
    printer->setDocName(pages->first().title);
    printer->setFullPage(true);
    printer->setPageLayout(pages->first().pageLayout);
    QPainter painter;
    if (!painter.begin(printer))
        return Outcome::failed(QStringLiteral("프린터 %1에 인쇄할 수 없습니다.").arg(printer->printerName()));
    for (qsizetype i = 0; i < pages->size(); ++i) {
        if (i > 0) printer->newPage();
        paint(painter, (*pages)[i], printer->resolution() / 25.4);
    }
    painter.end();
    return {true, {}, {}};
}

Outcome printList(const WorkFolder& folder, const Layout& layout, tables::Cursor& records, const Lookup& values,
                  QPrinter* printer)
{
    QString error;
    // The list keeps pointing at `records`, which is why it is used up within this call and not
    // handed out.
    const std::optional<ListPages> list = ListPages::make(layout, records, values, &error);
    if (!list) return Outcome::failed(error);
    return printPages(folder, *list, printer);
}

Outcome writePdfList(const Layout& layout, tables::Cursor& records, const Lookup& values, const QString& path)
{
    QString error;
    const std::optional<ListPages> list = ListPages::make(layout, records, values, &error);
    if (!list) return Outcome::failed(error);
    const std::optional<QList<Page>> pages = list->all(&error);
    if (!pages) return Outcome::failed(error);
    return writePdfPages(*pages, path);
}

Outcome Reports::printList(const QString& name, tables::Cursor& records, const Lookup& values, QPrinter* printer) const
{
    QString error;
    std::optional<Layout> layout = load(name, &error);
    if (!layout) return Outcome::failed(error);
    return report::printList(folder_, *layout, records, values, printer);
}

Outcome Reports::previewList(const QString& name, tables::Cursor& records, const Lookup& values, const RunModal& run,
                             const ListPreviewOptions& options) const
{
    QString error;
    std::optional<Layout> layout = load(name, &error);
    if (!layout) return Outcome::failed(error);
    ListPreviewOptions named = options;
    // A name chosen by the caller stays; otherwise the preview runs under the system name asked
    // for here.
    if (named.modalName.isEmpty()) named.modalName = previewName(name);
    return report::previewList(folder_, *layout, records, values, run, named);
}

Reports::Reports(WorkFolder folder, QString shipped) : folder_(std::move(folder)), shipped_(std::move(shipped)) {}

QString Reports::find(const QString& name) const
{
    const QString file = name + kExtension;
    const QString local = folder_.resolve(file);
    if (QFileInfo(local).isFile()) return local;
    // An empty shipped folder turns the fallback off, leaving only the working folder.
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
        // The error names the path in the working folder, although the shipped folder was searched
        // as well.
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
    // The loaded layout is given the name asked for, because the preview's window name is built
    // from layout.name.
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
