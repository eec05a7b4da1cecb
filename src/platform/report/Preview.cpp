// The preview window: the only part of the report layer that uses widgets.
#include "platform/report/Page.h"
#include "platform/report/Report.h"

#include <QAction>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace report {

Outcome previewLayout(const WorkFolder& folder, const Layout& layout, tables::Cursor& records, const Lookup& values,
                      const RunModal& run, const std::function<void(const QString&)>& tell)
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
    // The window's own print button prints as every other print does: to the printer
    // or PDF folder of the settings, never to the dialog's default file.
    for (QAction* action : dialog.findChildren<QAction*>()) {
        if (action->text() != QPrintPreviewDialog::tr("Print")) continue;
        QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
        QObject::connect(action, &QAction::triggered, &dialog, [&] {
            const Outcome out = printLayout(folder, layout, records, values);
            if (!out.ok && tell) tell(out.error);
            if (out.ok) dialog.accept();
        });
    }
    run(dialog, previewName(layout.name));
    return {true, {}, {}};
}

}  // namespace report
