/*
 * Supplies the function that renders a layout with a buffer's rows and the program state, as a
 * preview or in print, and returns whether it succeeded.
 */
#include "shipment/screens/ReportPrinting.h"

#include "context/AppContext.h"
#include "platform/report/Report.h"
#include "shell/StateLookup.h"

namespace shipment {

ReportPrinter reportPrinter()
{
    // Captures nothing and sets the renderer up on each call, so folder and state are those of the
    // moment of printing.
    return [](AppContext& ctx, const QString& layout, tables::Cursor& buffer, bool preview) {
        const report::Reports reports(ctx.folder);
        const report::Lookup values = shell::withState(ctx.state);
        const report::Outcome out =
            preview ? reports.preview(
                          layout, buffer, values, [&ctx](QObject& w, const QString& name) { return ctx.runModal(w, name); },
                          [&ctx](const QString& why) { ctx.prompter().tell(QString(), why, prompt::Icon::Stop); })
                    : reports.print(layout, buffer, values);
        if (!out.ok) ctx.prompter().tell(QString(), out.error, prompt::Icon::Stop);
        return out.ok;
    };
}

}  // namespace shipment
