// The preview window: the only part of the report layer that uses widgets.
#include "platform/report/Page.h"
#include "platform/report/Report.h"

#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace report {

Outcome previewLayout(const Layout& layout, tables::Cursor& records, const Lookup& values, const RunModal& run)
{
    if (!run) return Outcome::failed(QStringLiteral("미리보기를 열 수 없습니다: %1").arg(layout.name));
    QString error;
    const std::optional<Page> page = compose(layout, records, values, &error);
    if (!page) return Outcome::failed(error);

    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(page->title);
    printer.setFullPage(true);
    printer.setPageLayout(page->pageLayout);
    QPrintPreviewDialog dialog(&printer);
    dialog.setObjectName(QStringLiteral("reportPreview"));
    dialog.setWindowTitle(QStringLiteral("미리보기 - %1").arg(page->title));
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&page](QPrinter* target) {
        QPainter painter(target);
        paint(painter, *page, target->resolution() / 25.4);
    });
    run(dialog, previewName(layout.name));
    return {true, {}, {}};
}

}  // namespace report
