/*
 * Shows the first row of the reprint buffer as an editable form and runs lookups, weights,
 * renumbering and printing on it. The buffer row is the shared state: an action changes it through
 * a cursor or a helper, and redraw() or load() then brings it back into the boxes. eventFilter()
 * turns keys, double-clicks and focus changes of the boxes into calls of the page's methods. The
 * bracket number and the total weight are not among the bound boxes, so the page handles them
 * itself.
 */
#include "waybill/screens/ManualIssuePage.h"

#include "context/AppContext.h"
#include "context/MainScreen.h"
#include "context/RegistryKeys.h"
#include "platform/tables/Cursor.h"
#include "platform/tables/DataSession.h"
#include "platform/ui/FormKeys.h"
#include "waybill/LayoutUpkeep.h"
#include "waybill/ManualIssue.h"
#include "waybill/screens/ReprintBoxes.h"
#include "waybill/screens/SingleWaybillForm.h"

#include <QDateTime>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace waybill {

namespace {

// F2 and F5 open a lookup as Enter does, except in bhap, where eventFilter() takes only Enter.
bool isLookupKey(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_F2 || key == Qt::Key_F5; }

}  // namespace

ManualIssuePage::ManualIssuePage(AppContext& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx)
{
    setObjectName(QStringLiteral("송장수동발행"));
    boxes_ = new ReprintBoxes(ctx_, this);
    auto* root = new QVBoxLayout(this);
    title_ = new QLabel(this);
    title_->setObjectName(QStringLiteral("title"));
    root->addWidget(title_);
    auto* grid = new QGridLayout;
    root->addLayout(grid);
    root->addStretch(1);

    int line = 0;
    // Each half of the form takes three grid columns: label, box and an optional widget beside it.
    // With col 0 these are columns 0 to 2, with col 1 they are 3 to 5. Only a right-hand item
    // advances line, so calls have to come in pairs, left then right; two left items in a row
    // would land in the same cells.
    auto row = [&](const QString& label, QWidget* w, int col = 0, QWidget* beside = nullptr) {
        grid->addWidget(new QLabel(label, this), line, col * 3);
        grid->addWidget(w, line, col * 3 + 1);
        if (beside) grid->addWidget(beside, line, col * 3 + 2);
        if (col == 1) ++line;
    };
    row(QStringLiteral("거래처코드"), boxes_->add(QStringLiteral("scode")));
    row(QStringLiteral("거래처명"), boxes_->add(QStringLiteral("saho")), 1);
    row(QStringLiteral("현장코드"), boxes_->add(QStringLiteral("hcode")));
    row(QStringLiteral("현장명"), boxes_->add(QStringLiteral("hyun")), 1);
    row(QStringLiteral("규격코드"), boxes_->add(QStringLiteral("bcode")));
    row(QStringLiteral("종류및규격"), boxes_->add(QStringLiteral("bhap")), 1,
        new QLabel(QStringLiteral("입도  역청재료  채움재의 종류"), this));
    row(QStringLiteral("일    자"), boxes_->add(QStringLiteral("date"), QStringLiteral("9999.99.99")));
    row(QStringLiteral("송장번호"), boxes_->add(QStringLiteral("cono"), QStringLiteral("9999")), 1);
    row(QStringLiteral("예정번호"), boxes_->add(QStringLiteral("code"), QStringLiteral("99")));
    kindWord_ = new QLabel(QStringLiteral("자사송장"), this);
    kindWord_->setObjectName(QStringLiteral("kindWord"));
    QLineEdit* hon = boxes_->add(QStringLiteral("hon"), QStringLiteral("9"));
    hon->setToolTip(kKindTip);
    row(QStringLiteral("송장종류"), hon, 1, kindWord_);
    // Made with maskedBox() instead of boxes_->add(), so redraw() does not reload it;
    // printWaybill() reads it directly.
    bracket_ = maskedBox(QStringLiteral("bracket"), QStringLiteral("9999"), this);
    bracket_->setText(QStringLiteral("0"));
    row(QStringLiteral("괄호번호"), bracket_);
    row(QStringLiteral("차 번 호"), boxes_->add(QStringLiteral("cno"), QStringLiteral("XXXX")), 1);
    row(QStringLiteral("기사명"), boxes_->add(QStringLiteral("name")));
    row(QStringLiteral("차 대 수"), boxes_->add(QStringLiteral("nuge1"), QStringLiteral("9999")), 1);
    row(QStringLiteral("출 하 량"), boxes_->add(QStringLiteral("lube"), QStringLiteral("99.99")), 0,
        new QLabel(QStringLiteral("Ton"), this));
    row(QStringLiteral(" 공  차 "), boxes_->add(QStringLiteral("bincar"), QStringLiteral("9,999.99"), true), 1,
        new QLabel(QStringLiteral("Ton"), this));
    total_ = maskedBox(QStringLiteral("total"), QStringLiteral("9,999.99"), this);
    total_->setReadOnly(true);
    total_->setFocusPolicy(Qt::NoFocus);
    row(QStringLiteral(" 총중량 "), total_, 0, new QLabel(QStringLiteral("Ton"), this));
    row(QStringLiteral("출하시간"), boxes_->add(QStringLiteral("time"), QStringLiteral("9999")), 1);
    row(QStringLiteral("출하누계"), boxes_->add(QStringLiteral("nuge2"), QStringLiteral("9999.99")));
    row(QStringLiteral("온도 "), boxes_->add(QStringLiteral("temp"), QStringLiteral("999")), 1, new QLabel(QStringLiteral("℃"), this));
    row(QStringLiteral("금 액"), boxes_->add(QStringLiteral("gol")));
    row(QStringLiteral("구재혼합물:"), boxes_->add(QStringLiteral("mixold")), 1);
    row(QStringLiteral("신재혼합물:"), boxes_->add(QStringLiteral("mixnew")));
    row(QStringLiteral("재생골재사용량:"), boxes_->add(QStringLiteral("recycleqty")), 1);
    row(QStringLiteral("재활용혼합물:"), boxes_->add(QStringLiteral("mixrecycle")));
    // The last item stands alone on the left, which does not advance line; without this step the
    // print button would share its row.
    ++line;

    print_ = new QPushButton(QStringLiteral("송장 인쇄"), this);
    print_->setObjectName(QStringLiteral("print"));
    print_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(print_, &QPushButton::clicked, this, &ManualIssuePage::printWaybill);
    connect(print_, &QWidget::customContextMenuRequested, this, &ManualIssuePage::upkeep);
    grid->addWidget(print_, line, 0, 1, 2);

    // Has to follow the last box, because findChildren() finds only those already made, bracket
    // and total among them.
    for (QLineEdit* b : findChildren<QLineEdit*>()) {
        b->installEventFilter(this);
        const QString f = b->objectName();
        // In these boxes Enter starts a lookup, so they are marked as keeping the key before
        // enterMovesNext() is set up for the page.
        if (f == u"scode" || f == u"saho" || f == u"hcode" || f == u"hyun" || f == u"bcode" || f == u"bhap" || f == u"cno" ||
            f == u"name")
            b->setProperty(ui::kKeepsEnter, true);
        if (f == u"cono" || f == u"bracket") {
            b->setContextMenuPolicy(Qt::CustomContextMenu);
            connect(b, &QWidget::customContextMenuRequested, this, &ManualIssuePage::renumber);
        }
    }
    // Typing a name empties its code.
    connect(box(QStringLiteral("saho")), &QLineEdit::textEdited, this, [this] {
        // textEdited fires for typing but not for setText(), so a looked-up name shown by redraw()
        // does not wipe its own code. The emptied code is stored at once; otherwise the next load
        // would bring the old one back from the buffer. The site name below works the same way.
        box(QStringLiteral("scode"))->clear();
        boxes_->store(QStringLiteral("scode"));
    });
    connect(box(QStringLiteral("hyun")), &QLineEdit::textEdited, this, [this] {
        box(QStringLiteral("hcode"))->clear();
        boxes_->store(QStringLiteral("hcode"));
    });
    ui::enterMovesNext(this);

    redraw();
    if (ctx_.state.jepum_jong == 2) setUpAggregateVehicle();
}

QLineEdit* ManualIssuePage::box(const QString& field) const { return boxes_->box(field); }

void ManualIssuePage::redraw()
{
    boxes_->load();
    showTotal();
}

void ManualIssuePage::showTotal()
{
    const QString total = boxes_->totalWeightText();
    // With an empty text the total shown before stays in the box.
    if (!total.isEmpty()) total_->setText(total);
}

// Runs once, from the constructor, when jepum_jong is 2: it looks up the vehicle by the car number
// already in the buffer. With an empty buffer or no vehicle chosen the row stays as it is.
void ManualIssuePage::setUpAggregateVehicle()
{
    tables::Cursor* buffer = ctx_.data().area(kReprintArea);
    if (!buffer) return;
    buffer->goTop();
    if (buffer->eof()) return;
    const PickedVehicle v = findVehicle(ctx_, buffer->text(u"cno"), true);
    if (!v.chosen) return;
    takeVehicle(*buffer, v, true);
    redraw();
}

// The field name selects the list, and the box text is read first as the search text. A code box
// and its name box share one branch; for clients and vehicles a flag tells the list which of the
// two was used, while sites are listed under the client code now in scode. goTop() comes after the
// pick, so the writes land in the first row wherever the cursor was left. redraw() also follows an
// error, so the boxes show what the buffer really holds.
void ManualIssuePage::lookup(const QString& field)
{
    tables::Cursor* buffer = reprintRow(ctx_);
    if (!buffer) return;
    const QString text = box(field)->text();
    try {
        if (field == u"scode" || field == u"saho") {
            const PickedParty c = listClients(ctx_, text, field == u"saho");
            buffer->goTop();
            buffer->replace(u"scode", c.code);
            buffer->replace(u"saho", c.name);
        } else if (field == u"hcode" || field == u"hyun") {
            const PickedParty s = listSites(ctx_, box(QStringLiteral("scode"))->text(), text);
            buffer->goTop();
            buffer->replace(u"hcode", s.code);
            buffer->replace(u"hyun", s.name);
        } else if (field == u"bcode" || field == u"bhap") {
            const PickedProduct p = listProducts(ctx_);
            buffer->goTop();
            takeProduct(ctx_, *buffer, p);
        } else if (field == u"cno" || field == u"name") {
            const PickedVehicle v = listVehicles(ctx_, text, field == u"name");
            buffer->goTop();
            takeVehicle(*buffer, v, false);
        }
    } catch (const tables::Error& e) {
        ctx_.prompter().tell(QString(), e.message(), prompt::Icon::Stop);
    }
    redraw();
}

void ManualIssuePage::renumber()
{
    tables::Cursor* buffer = reprintRow(ctx_);
    if (!buffer) return;
    renumberWaybill(ctx_, ctx_.dialogs.reprintKey, buffer->integer(u"cono"));
    redraw();
}

void ManualIssuePage::kindLeft()
{
    tables::Cursor* buffer = reprintRow(ctx_);
    if (!buffer) return;
    kindWord_->setText(checkedKindWord(ctx_, buffer->integer(u"hon")));
}

void ManualIssuePage::loadEntered()
{
    tables::Cursor* buffer = reprintRow(ctx_);
    if (!buffer || ctx_.state.jepum_jong != 1) return;
    // Keeps the load as it was before editing; loadLeft() hands it to loadTyped() when the box is
    // left. This happens only for jepum_jong 1, so for other values rememberedLoad_ is not
    // refreshed.
    rememberedLoad_ = buffer->number(u"lube");
    showTotal();
}

void ManualIssuePage::loadLeft()
{
    tables::Cursor* buffer = reprintRow(ctx_);
    if (!buffer) return;
    loadTyped(ctx_, *buffer, rememberedLoad_);
    // loadTyped() works on the buffer row, so the boxes are reloaded for each product kind, but
    // the total is refreshed only for jepum_jong 1.
    boxes_->load();
    if (ctx_.state.jepum_jong == 1) showTotal();
}

void ManualIssuePage::dateEntered()
{
    const ProgramState& s = ctx_.state;
    // 수정발행 wins when both flags are 1; with neither at 1 the title is emptied.
    title_->setText(s.수정발행 == 1 ? QStringLiteral("수정발행") : s.임의발행 == 1 ? QStringLiteral("임의발행") : QString());
}

void ManualIssuePage::putTime() { boxes_->putTime(QStringLiteral("time")); }

void ManualIssuePage::printWaybill()
{
    PrintRequest request;
    request.printer = Printer::ManualIssue;
    request.key = &ctx_.dialogs.reprintKey;
    // An empty or non-numeric box gives 0, the same as the starting value.
    request.bracket = bracket_->text().trimmed().toInt();
    printReprint(ctx_, request);
    redraw();
}

void ManualIssuePage::upkeep() { upkeepWaybillLayouts(ctx_); }

bool ManualIssuePage::eventFilter(QObject* watched, QEvent* event)
{
    auto* b = qobject_cast<QLineEdit*>(watched);
    if (!b) return QWidget::eventFilter(watched, event);
    const QString f = b->objectName();
    const bool search = f == u"scode" || f == u"saho" || f == u"hcode" || f == u"hyun" || f == u"bcode" || f == u"cno" ||
                        f == u"name";
    switch (event->type()) {
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Returning true after a lookup consumes the key, so it does not also act as ordinary
        // input in the box or move the focus.
        if ((search && isLookupKey(key)) || (f == u"bhap" && (key == Qt::Key_Return || key == Qt::Key_Enter))) {
            lookup(f);
            return true;
        }
        break;
    }
    case QEvent::MouseButtonDblClick:
        // hyun, bhap and name are missing here: their lookups open from the keyboard only.
        if (f == u"scode" || f == u"saho" || f == u"hcode" || f == u"bcode" || f == u"cno") {
            lookup(f);
            return true;
        }
        if (f == u"time") {
            putTime();
            return true;
        }
        break;
    case QEvent::FocusIn:
        // Deferred until the current event is done, because a mouse press that gives the focus
        // would place the cursor afterwards and drop the selection. With b as context the call
        // lapses if the box is destroyed first.
        QTimer::singleShot(0, b, &QLineEdit::selectAll);
        if (f == u"date") dateEntered();
        if (f == u"lube") loadEntered();
        break;
    case QEvent::FocusOut:
        if (f == u"hon") kindLeft();
        if (f == u"lube") loadLeft();
        break;
    default: break;
    }
    return QWidget::eventFilter(watched, event);
}

void ManualIssuePage::showEvent(QShowEvent* event)
{
    // The buffer may have been refilled while the page was hidden, so it is read again at each
    // showing.
    redraw();
    QWidget::showEvent(event);
}

void registerManualIssueScreens(ScreenRegistry& registry)
{
    registry.add(keys::consolePage(4), [](AppContext& ctx) {
        auto* console = dynamic_cast<QWidget*>(ctx.rodod);
        QWidget* host = console ? console->findChild<QWidget*>(keys::consolePageContainer(4)) : nullptr;
        // Without a console widget or its page container there is nowhere to put the page, and
        // nothing is built.
        if (!host) return;
        // A widget can have one layout, so an existing one is reused.
        if (!host->layout()) new QVBoxLayout(host);
        host->layout()->addWidget(new ManualIssuePage(ctx, host));
    });
    registry.add(keys::singleWaybill, [](AppContext& ctx) { openSingleWaybillForm(ctx); });
}

}  // namespace waybill
