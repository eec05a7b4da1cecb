/*
 * Builds the console's parts inside its page areas and joins them through signals and callbacks. A
 * selected plan travels from the console to the issue panel, the entry page and the list of the
 * plan's loads; issuing, storing and status changes travel back as a rebuild of the console's
 * grid. Parts are created before the connections that capture them, and the first selection comes
 * last, when its handlers are in place.
 */
#include "shipment/screens/ConsoleAssembly.h"

#include "platform/tables/Cursor.h"
#include "platform/tables/DataSession.h"
#include "shipment/PlanList.h"
#include "shipment/Refresh.h"
#include "shipment/screens/DisplayTextsPage.h"
#include "shipment/screens/IssuePanel.h"
#include "shipment/screens/PlanEntryPage.h"
#include "shipment/screens/ShipmentConsole.h"
#include "shipment/screens/SummaryLists.h"
#include "shipment/screens/VehiclePages.h"

#include <QLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace shipment {

namespace {

// A page container's layout, made when the page has none yet.
QLayout* layoutOf(QWidget* page)
{
    // The QVBoxLayout constructor installs the layout on the page, which then owns it. Further
    // calls return that same layout, so callers may repeat the call freely.
    if (!page->layout()) new QVBoxLayout(page);
    return page->layout();
}


}  // namespace

// Meant to run once for a console: a second run would add another set of widgets and connections.
void assembleConsole(ShipmentConsole& console)
{
    AppContext& ctx = console.context();

    auto* panel = new IssuePanel(ctx, console.issuePanelArea());
    layoutOf(console.issuePanelArea())->setContentsMargins(0, 0, 0, 0);
    layoutOf(console.issuePanelArea())->addWidget(panel);

    // The vehicle frame with its sort box and car-number search, and the three lists.
    auto* vehicles = new VehiclePages(ctx, console.vehicleArea());
    layoutOf(console.vehicleArea())->setContentsMargins(0, 0, 0, 0);
    layoutOf(console.vehicleArea())->addWidget(vehicles);
    // Works on the two car boxes of the vehicle pages, so those pages must exist first.
    auto* summaries = new SummaryLists(ctx, vehicles->차번호, vehicles->기사이름, console.summaryArea());
    layoutOf(console.summaryArea())->setContentsMargins(0, 0, 0, 0);
    layoutOf(console.summaryArea())->addWidget(summaries);

    auto* entry = new PlanEntryPage(ctx, console.page(ShipmentConsole::EntryPage));
    layoutOf(console.page(ShipmentConsole::EntryPage))->addWidget(entry);

    QObject::connect(&console, &ShipmentConsole::planSelected, panel,
                     [&ctx, panel, summaries, entry](const IssueSelection& sel) {
                         // Without an open plan list the panel keeps its contents, while the entry
                         // page and the loads still follow the selection; the loads use the key
                         // from the signal, not the cursor.
                         if (tables::Cursor* plans = planList(ctx)) panel->selectPlan(*plans);
                         entry->planListSelected();
                         summaries->거래처별출하현황1(sel.key);
                     });
    QObject::connect(&console, &ShipmentConsole::panelSettingsApplied, panel, &IssuePanel::applySettings);
    QObject::connect(panel, &IssuePanel::exitRequested, &console, &QDialog::reject);
    // The outcome is ignored: the grid is rebuilt after failed issues too.
    QObject::connect(panel, &IssuePanel::issueDone, &console, [&console](int, IssueOutcome) { console.그리드_ini(); });
    // The readings and the message line of the links show on the console.
    DeviceLinks& links = panel->links();
    QObject::connect(&links, &DeviceLinks::changed, &console, [&console, &links] {
        console.setReadings(links.Text88(), links.Text99());
        console.text5()->setText(links.Text5());
        // An empty message is not passed on, so the console's last one stays visible.
        if (!links.Text27().isEmpty()) console.setText27(links.Text27());
    });
    // Settings already in force are applied directly, since the connection above brings only later
    // changes.
    panel->applySettings(console.panelSettings());
    panel->openConsole();
    // finished is sent for accepted and rejected dialogs alike, so the links are closed either
    // way.
    QObject::connect(&console, &QDialog::finished, panel, [panel] { panel->closeConsole(); });

    QObject::connect(entry, &PlanEntryPage::stored, &console, [&console] { console.그리드_ini(); });
    QObject::connect(entry, &PlanEntryPage::planMoved, &console, [&console] { console.moveToCurrentPlan(); });

    auto* texts = new DisplayTextsPage(ctx, console.page(ShipmentConsole::DisplayPage));
    layoutOf(console.page(ShipmentConsole::DisplayPage))->addWidget(texts);

    vehicles->onChosen = [&ctx, panel] {
        if (tables::Cursor* cars = ctx.data().area(kCarList); cars && !cars->eof()) panel->takeVehicle(*cars);
    };
    QObject::connect(vehicles, &VehiclePages::carLoadsFilled, summaries, [summaries] { summaries->차량별출하현황1(); });
    // With no plan visible, the loads of the single vehicle are cleared as well, after the day's
    // vehicles are filled.
    console.dayRedrawn = [&ctx, summaries] {
        summaries->차량운행내역();
        tables::Cursor* plans = planList(ctx);
        if (!plans || plans->visibleCount() == 0) summaries->clearCarLoads();
    };

    QWidget* planPage = console.page(ShipmentConsole::PlanPage);
    auto* status = new PlanStatusGroup(ctx, planPage);
    status->hide();
    layoutOf(planPage)->addWidget(status);
    status->redraw = [&console] { console.tot_yejung(); };
    // The group is hidden before the grid is rebuilt; statusGroup shows it again and then opens
    // it.
    status->done = [&console, status](int) {
        status->hide();
        console.그리드_ini();
    };
    status->deleted = [summaries](const PlanKey& key) { summaries->거래처별출하현황1(key); };
    console.statusGroup = [status] {
        status->show();
        status->open();
    };

    console.refreshTurn = [&console, &ctx] { refreshTurn(ctx, [&console] { console.tot_yejung(); }); };

    // The lists and the panel as the console opens: the vehicles of the day, the first plan selected.
    summaries->차량운행내역();
    console.selectCurrent();
}

}  // namespace shipment
