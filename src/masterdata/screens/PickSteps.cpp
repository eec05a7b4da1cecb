/*
 * Runs the side effects around a pick dialog, chosen by dialog kind and by whether ch_nolo reads
 * CHUL. openingSteps acts for the Site dialog alone: it disables the window named rodod and, under
 * CHUL, writes a marker file. closingSteps erases the marker, enables that window again, gives the
 * calling window back and opens the print-check screens. The two are meant to bracket one dialog,
 * opening first.
 */
#include "masterdata/screens/PickSteps.h"
#include "context/RegistryKeys.h"

#include <QApplication>
#include <QFile>
#include <QWidget>

namespace masterdata {

namespace {

// Compares object names without regard to case; gives null when no top-level window matches or no
// application object exists, so callers test the result.
QWidget* topLevelNamed(const QString& name)
{
    if (!qApp) return nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName().compare(name, Qt::CaseInsensitive) == 0) return w;
    return nullptr;
}

}  // namespace

void openingSteps(AppContext& ctx, PickDialog dialog)
{
    if (dialog != PickDialog::Site) return;
    if (!waybillOperationRunning(ctx.state))
        if (QWidget* console = topLevelNamed(QStringLiteral("rodod"))) console->setEnabled(false);
    if (ctx.state.ch_nolo.trimmed().compare(u"CHUL", Qt::CaseInsensitive) == 0) {
        QFile f(ctx.folder.resolve(u"HYUN.$$$"));
        // Truncate replaces an earlier marker, leaving exactly these four bytes; a failed open is
        // passed over.
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write("Ye_R");
    }
}

void closingSteps(AppContext& ctx, PickDialog dialog)
{
    ProgramState& s = ctx.state;
    const bool shipping = s.ch_nolo.trimmed().compare(u"CHUL", Qt::CaseInsensitive) == 0;
    if (dialog == PickDialog::Client && shipping) ctx.folder.erase(u"GER.$$$");
    if (dialog == PickDialog::Site) {
        if (shipping) ctx.folder.erase(u"HYUN.$$$");
        if (!waybillOperationRunning(s))
            if (QWidget* console = topLevelNamed(QStringLiteral("rodod"))) console->setEnabled(true);
    }
    if (dialog == PickDialog::Aggregate || dialog == PickDialog::Cement || dialog == PickDialog::Admixture)
        if (auto* w = qobject_cast<QWidget*>(s.form_chk.data())) w->setEnabled(true);
    // Both screens can open in turn, the first before the second, each on either of its two flags.
    if (shipping && dialog != PickDialog::Aggregate && dialog != PickDialog::Vehicle) {
        if (s.prt_flag == 1 || s.다음차1 == 1) ctx.screens.open(keys::printCheck1, ctx);
        if (s.prt_flag2 == 1 || s.다음차2 == 1) ctx.screens.open(keys::printCheck2, ctx);
    }
}

}  // namespace masterdata
