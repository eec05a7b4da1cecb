#include "shipment/screens/ConsoleAssembly.h"

#include "platform/tables/Cursor.h"
#include "shipment/PlanList.h"
#include "shipment/Refresh.h"
#include "shipment/screens/DisplayTextsPage.h"
#include "shipment/screens/IssuePanel.h"
#include "shipment/screens/PlanEntryPage.h"
#include "shipment/screens/ShipmentConsole.h"
#include "shipment/screens/VehiclePages.h"

#include <QLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace shipment {

namespace {

// A page container's layout, made when the page has none yet.
QLayout* layoutOf(QWidget* page)
{
    if (!page->layout()) new QVBoxLayout(page);
    return page->layout();
}

void setBox(ShipmentConsole& console, const char* name, const QString& text)
{
    if (auto* box = console.findChild<QLineEdit*>(QString::fromLatin1(name))) box->setText(text);
}

}  // namespace

void assembleConsole(ShipmentConsole& console)
{
    AppContext& ctx = console.context();

    auto* panel = new IssuePanel(ctx, console.issuePanelArea());
    layoutOf(console.issuePanelArea())->addWidget(panel);
    QObject::connect(&console, &ShipmentConsole::planSelected, panel, [&ctx, panel](const IssueSelection&) {
        if (tables::Cursor* plans = planList(ctx)) panel->selectPlan(*plans);
    });
    QObject::connect(&console, &ShipmentConsole::panelSettingsApplied, panel, &IssuePanel::applySettings);
    QObject::connect(panel, &IssuePanel::exitRequested, &console, &QDialog::reject);
    QObject::connect(panel, &IssuePanel::issueDone, &console, [&console](int, IssueOutcome) { console.그리드_ini(); });
    // The readings and the message line of the links show on the console.
    DeviceLinks& links = panel->links();
    QObject::connect(&links, &DeviceLinks::changed, &console, [&console, &links] {
        setBox(console, "Text88", links.Text88().toString());
        setBox(console, "Text99", links.Text99().toString());
        setBox(console, "Text5", links.Text5());
        if (!links.Text27().isEmpty()) console.setText27(links.Text27());
    });
    panel->applySettings(console.panelSettings());
    panel->openConsole();
    QObject::connect(&console, &QDialog::finished, panel, [panel] { panel->closeConsole(); });

    auto* entry = new PlanEntryPage(ctx, console.page(ShipmentConsole::EntryPage));
    layoutOf(console.page(ShipmentConsole::EntryPage))->addWidget(entry);
    QObject::connect(entry, &PlanEntryPage::stored, &console, [&console] { console.그리드_ini(); });

    auto* texts = new DisplayTextsPage(ctx, console.page(ShipmentConsole::DisplayPage));
    layoutOf(console.page(ShipmentConsole::DisplayPage))->addWidget(texts);

    QWidget* planPage = console.page(ShipmentConsole::PlanPage);
    auto* vehicles = new VehiclePages(ctx, planPage);
    layoutOf(planPage)->addWidget(vehicles);

    auto* status = new PlanStatusGroup(ctx, planPage);
    status->hide();
    layoutOf(planPage)->addWidget(status);
    status->redraw = [&console] { console.tot_yejung(); };
    status->done = [&console, status](int) {
        status->hide();
        console.그리드_ini();
    };
    console.statusGroup = [status] {
        status->show();
        status->open();
    };

    console.refreshTurn = [&console, &ctx] { refreshTurn(ctx, [&console] { console.tot_yejung(); }); };
}

}  // namespace shipment
