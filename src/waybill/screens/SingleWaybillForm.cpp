/*
 * Shows one waybill of the reprint buffer for manual issue or correction and prints it. The bound
 * boxes and the buffer row hold the same data: typing goes to the row, lookups and printing change
 * the row, and redraw() brings the boxes and the total weight back in line. One event filter on
 * the line edits starts lookups and the steps tied to entering or leaving a box. The product kind
 * in jepum_jong selects captions, the vehicle lookup and the layout folder. Flags and a word in
 * the program state tell the caller how the form was left, and done() settles them once.
 */
#include "waybill/screens/SingleWaybillForm.h"

#include "context/AppContext.h"
#include "context/MainScreen.h"
#include "context/RegistryKeys.h"
#include "platform/report/LayoutEditor.h"
#include "platform/tables/Cursor.h"
#include "platform/tables/DataSession.h"
#include "platform/ui/FormKeys.h"
#include "waybill/LayoutUpkeep.h"
#include "waybill/ManualIssue.h"
#include "waybill/screens/ReprintBoxes.h"

#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace waybill {

namespace {

// Any of these keys starts the lookup in a search box, so Enter there does not move on to the next
// box.
bool isSearchKey(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_F2 || key == Qt::Key_F5; }
// Only these four boxes have a lookup; search() has one branch for each of them.
bool isSearchBox(const QString& f) { return f == u"scode" || f == u"hcode" || f == u"cno" || f == u"bcode"; }

}  // namespace

// Builds the boxes and labels first, then hooks up the events, and fills the form last, because
// opening() writes to labels, boxes and the group created on the way.
SingleWaybillForm::SingleWaybillForm(AppContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx)
{
    setObjectName(QStringLiteral("nolo_song"));
    setWindowTitle(QStringLiteral("송장관리(발행)"));
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    setModal(true);
    boxes_ = new ReprintBoxes(ctx_, this);
    const int jj = ctx_.state.jepum_jong;

    auto* root = new QVBoxLayout(this);
    auto* head = new QHBoxLayout;
    title_ = new QLabel(QStringLiteral("임 의 발 행"), this);
    title_->setObjectName(QStringLiteral("title"));
    head->addWidget(title_);
    head->addStretch(1);
    exit_ = new QToolButton(this);
    exit_->setObjectName(QStringLiteral("exit"));
    exit_->setText(QStringLiteral("종료"));
    exit_->setToolTip(QStringLiteral("임의 발행 종료"));
    connect(exit_, &QToolButton::clicked, this, &SingleWaybillForm::exitForm);
    head->addWidget(exit_);
    root->addLayout(head);

    auto* grid = new QGridLayout;
    root->addLayout(grid);
    int line = 0;
    auto row = [&](const QString& label, QWidget* w, int col = 0, QWidget* beside = nullptr) {
        auto* l = new QLabel(label, this);
        grid->addWidget(l, line, col * 3);
        grid->addWidget(w, line, col * 3 + 1);
        if (beside) grid->addWidget(beside, line, col * 3 + 2);
        if (col == 1) ++line;
        return l;
    };
    row(QStringLiteral("일    자"), boxes_->add(QStringLiteral("date"), QStringLiteral("9999.99.99")));
    row(QStringLiteral("예정번호"), boxes_->add(QStringLiteral("code"), QStringLiteral("99")), 1);
    row(QStringLiteral("송장번호"), boxes_->add(QStringLiteral("cono"), QStringLiteral("9999")));
    // Not a field of the row: the number lives only in this box, starts at 0 and is read when
    // printing.
    bracket_ = maskedBox(QStringLiteral("bracket"), QStringLiteral("9999"), this);
    bracket_->setText(QStringLiteral("0"));
    row(QStringLiteral("괄호번호"), bracket_, 1);
    row(QStringLiteral("거래처코드"), boxes_->add(QStringLiteral("scode")));
    row(QStringLiteral("거래처명"), boxes_->add(QStringLiteral("saho"), {}, true), 1);
    row(QStringLiteral("현장코드"), boxes_->add(QStringLiteral("hcode")));
    row(QStringLiteral("현장명"), boxes_->add(QStringLiteral("hyun"), {}, true), 1);
    row(QStringLiteral("출하시간"), boxes_->add(QStringLiteral("time"), QStringLiteral("9999")));
    row(QStringLiteral("차 번 호"), boxes_->add(QStringLiteral("cno"), QStringLiteral("XXXX")), 1,
        boxes_->add(QStringLiteral("name"), {}, true));
    row(QStringLiteral("차 대 수"), boxes_->add(QStringLiteral("nuge1"), QStringLiteral("9999")));
    row(QStringLiteral("출하누계"), boxes_->add(QStringLiteral("nuge2"), QStringLiteral("9999.99")), 1);
    row(QStringLiteral("규격코드"), boxes_->add(QStringLiteral("bcode")));
    row(QStringLiteral("종류및규격"), boxes_->add(QStringLiteral("bhap"), {}, true), 1,
        new QLabel(QStringLiteral("입도  역청재료  채움재의 종류"), this));
    row(QStringLiteral("출 하 량"), boxes_->add(QStringLiteral("lube"), QStringLiteral("99.99")), 0,
        new QLabel(QStringLiteral("Ton"), this));
    row(QStringLiteral(" 공  차 "), boxes_->add(QStringLiteral("bincar"), QStringLiteral("9,999.99"), true), 1,
        new QLabel(QStringLiteral("Ton"), this));
    // Computed from the row and never typed, so it takes neither input nor focus; showTotal()
    // fills it.
    total_ = maskedBox(QStringLiteral("total"), QStringLiteral("9,999.99"), this);
    total_->setReadOnly(true);
    total_->setFocusPolicy(Qt::NoFocus);
    row(QStringLiteral(" 총중량 "), total_, 0, new QLabel(QStringLiteral("Ton"), this));
    row(QStringLiteral(" 온  도 "), boxes_->add(QStringLiteral("temp"), QStringLiteral("999")), 1,
        new QLabel(QStringLiteral("℃"), this));
    kindWord_ = new QLabel(this);
    kindWord_->setObjectName(QStringLiteral("kindWord"));
    // The box holds a digit; the label beside it shows the word for that digit and is updated when
    // editing finishes.
    QLineEdit* hon = boxes_->add(QStringLiteral("hon"), QStringLiteral("9"));
    hon->setToolTip(kKindTip);
    row(QStringLiteral("송장종류"), hon, 0, kindWord_);
    prtWord_ = new QLabel(this);
    prtWord_->setObjectName(QStringLiteral("prtWord"));
    QLineEdit* prt = boxes_->add(QStringLiteral("prt"), QStringLiteral("9"));
    // Tip and caption of this box depend on the product kind, which is read once when the form is
    // built.
    prt->setToolTip(prtTip(jj));
    prtLabel_ = row(prtLabel(jj), prt, 1, prtWord_);
    row(QStringLiteral("출하자"), boxes_->add(QStringLiteral("chulman")));
    QLineEdit* gol = boxes_->add(QStringLiteral("gol"));
    golLabel_ = row(QStringLiteral("금 액"), gol, 1);

    recycled_ = new QGroupBox(QStringLiteral("재생 아스콘 표시사항"), this);
    recycled_->setObjectName(QStringLiteral("recycled"));
    auto* mix = new QGridLayout(recycled_);
    // Each pair is a caption and the field its box is bound to.
    const char* mixes[4][2] = {{"구재혼합물:", "mixold"}, {"신재혼합물:", "mixnew"}, {"재생골재사용량:", "recycleqty"},
                               {"재활용혼합물:", "mixrecycle"}};
    for (int i = 0; i < 4; ++i) {
        mix->addWidget(new QLabel(QString::fromUtf8(mixes[i][0]), recycled_), i, 0);
        QLineEdit* b = boxes_->add(QString::fromUtf8(mixes[i][1]));
        // The box is created under the form, so it is moved into the group; hiding the group then
        // hides the box too.
        b->setParent(recycled_);
        mix->addWidget(b, i, 1);
    }
    root->addWidget(recycled_);

    print_ = new QPushButton(QStringLiteral("송장 인쇄"), this);
    print_->setObjectName(QStringLiteral("print"));
    // Keeps Enter in a box from pressing the print button, as a QDialog does with auto-default
    // buttons.
    print_->setAutoDefault(false);
    // A right click on the print button opens the layout upkeep instead of a menu.
    print_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(print_, &QPushButton::clicked, this, &SingleWaybillForm::printWaybill);
    connect(print_, &QWidget::customContextMenuRequested, this, &SingleWaybillForm::upkeep);
    root->addWidget(print_);

    // Has to come after the last box is made. The search goes down through child widgets, so it
    // reaches the boxes in the group and the two unbound ones as well.
    for (QLineEdit* b : findChildren<QLineEdit*>()) {
        b->installEventFilter(this);
        const QString f = b->objectName();
        if (isSearchBox(f)) b->setProperty(ui::kKeepsEnter, true);
        if (f == u"cono") {
            // A right click on the waybill number renumbers the waybill, in place of the usual
            // edit menu.
            b->setContextMenuPolicy(Qt::CustomContextMenu);
            connect(b, &QWidget::customContextMenuRequested, this, &SingleWaybillForm::renumber);
        }
    }
    // The handlers for kind and prt read the buffer row and not the box, so they count on the
    // typed text being in the row by then.
    connect(hon, &QLineEdit::editingFinished, this, &SingleWaybillForm::kindValidated);
    connect(prt, &QLineEdit::editingFinished, this, &SingleWaybillForm::prtValidated);
    connect(box(QStringLiteral("date")), &QLineEdit::editingFinished, this, &SingleWaybillForm::dateValidated);
    ui::enterMovesNext(this);

    // The amount and its label are hidden together for product kind 1.
    golLabel_->setVisible(jj != 1);
    gol->setVisible(jj != 1);
    opening();
}

QLineEdit* SingleWaybillForm::box(const QString& field) const { return boxes_->box(field); }

// Takes over the key of the waybill to work on and completes the buffer row before it is first
// shown. Without a buffer the form stays unfilled.
void SingleWaybillForm::opening()
{
    ProgramState& s = ctx_.state;
    key_ = ctx_.dialogs.reprintKey;
    tables::Cursor* buffer = reprintRow(ctx_);
    if (!buffer) return;
    try {
        // For product kind 2 the vehicle data are looked up again from the number in the row, and
        // taken over only if a vehicle was chosen.
        if (s.jepum_jong == 2) {
            const PickedVehicle v = findVehicle(ctx_, buffer->text(u"cno"), true);
            buffer->goTop();
            if (v.chosen) takeVehicle(*buffer, v, true);
        }
        prtWord_->setText(prtWord(s.jepum_jong, buffer->integer(u"prt")));
        kindWord_->setText(checkedKindWord(ctx_, buffer->integer(u"hon")));
        // The mix values of the first plant record replace those in the row. If the table is not
        // open or is empty, the row keeps its own.
        if (tables::Cursor* plant = ctx_.data().area(9)) {
            plant->goTop();
            if (!plant->eof())
                for (const char* f : {"mixold", "mixnew", "mixrecycle", "recycleqty"})
                    buffer->replace(QString::fromUtf8(f), plant->text(QString::fromUtf8(f)));
        }
        recycled_->setVisible(buffer->integer(u"hon") == 0);
    } catch (const tables::Error& e) {
        ctx_.prompter().tell(QString(), e.message(), prompt::Icon::Stop);
    }
    // Also reached after an error, so the boxes show whatever the row holds at that point.
    redraw();
}

void SingleWaybillForm::redraw()
{
    boxes_->load();
    showTotal();
}

// An empty text means there is no total to show, and the previous one is left standing.
void SingleWaybillForm::showTotal()
{
    const QString total = boxes_->totalWeightText();
    if (!total.isEmpty()) total_->setText(total);
}

// Looks up the box's text and copies a chosen result into the row. The buffer is put back on its
// first row after each lookup and before any write. If nothing is chosen the row is not touched,
// and the redraw shows it as it stands.
void SingleWaybillForm::search(const QString& field)
{
    tables::Cursor* buffer = reprintRow(ctx_);
    if (!buffer) return;
    const QString text = box(field)->text();
    const bool aggregate = ctx_.state.jepum_jong == 2;
    try {
        if (field == u"scode") {
            const PickedParty c = pickClient(ctx_, text);
            buffer->goTop();
            if (c.chosen) {
                buffer->replace(u"scode", c.code);
                buffer->replace(u"saho", c.name);
            }
        } else if (field == u"hcode") {
            // Sites are looked up under the client code currently in its box, so the client should
            // be settled first.
            const PickedParty site = pickSite(ctx_, box(QStringLiteral("scode"))->text(), text);
            buffer->goTop();
            if (site.chosen) {
                buffer->replace(u"hcode", site.code);
                buffer->replace(u"hyun", site.name);
            }
        } else if (field == u"cno") {
            const PickedVehicle v = findVehicle(ctx_, text, aggregate);
            buffer->goTop();
            if (v.chosen) takeVehicle(*buffer, v, aggregate);
        } else if (field == u"bcode") {
            const PickedProduct p = findProduct(ctx_, text);
            buffer->goTop();
            if (p.chosen) takeProduct(ctx_, *buffer, p);
        }
    } catch (const tables::Error& e) {
        ctx_.prompter().tell(QString(), e.message(), prompt::Icon::Stop);
    }
    redraw();
}

// An empty number box is passed on as 0. A key that is set after the call goes back to the dialog
// values, where opening() took it from.
void SingleWaybillForm::renumber()
{
    const int cono = box(QStringLiteral("cono"))->text().trimmed().toInt();
    renumberWaybill(ctx_, key_, cono);
    if (key_) ctx_.dialogs.reprintKey = key_;
    redraw();
}

void SingleWaybillForm::kindValidated()
{
    tables::Cursor* buffer = reprintRow(ctx_);
    if (!buffer) return;
    const int hon = buffer->integer(u"hon");
    kindWord_->setText(checkedKindWord(ctx_, hon));
    recycled_->setVisible(hon == 1);
}

// Brings the typed digit to a value allowed for the product kind and puts it into the row, the
// word and the box alike. setText does not raise editingFinished, so this does not call itself
// again.
void SingleWaybillForm::prtValidated()
{
    tables::Cursor* buffer = reprintRow(ctx_);
    if (!buffer) return;
    const int jj = ctx_.state.jepum_jong;
    const int prt = normalizedPrt(jj, buffer->integer(u"prt"));
    try {
        buffer->replace(u"prt", prt);
    } catch (const tables::Error& e) {
        ctx_.prompter().tell(QString(), e.message(), prompt::Icon::Stop);
    }
    prtWord_->setText(prtWord(jj, prt));
    box(QStringLiteral("prt"))->setText(QString::number(prt));
}

// The title follows the issue flags each time the date box gets the focus. If both are set the
// correction title wins, being set last; if neither is, the title stays as it was.
void SingleWaybillForm::dateEntered()
{
    const ProgramState& s = ctx_.state;
    if (s.임의발행 == 1) title_->setText(QStringLiteral("임의발행"));
    if (s.수정발행 == 1 || s.수정발행 == 3) title_->setText(QStringLiteral("수정발행"));
}

void SingleWaybillForm::dateValidated() { ctx_.state.form_chk = this; }

// Remembers the load as it was before editing, for loadLeft() to pass on. It does so for product
// kind 1 only.
void SingleWaybillForm::loadEntered()
{
    tables::Cursor* buffer = reprintRow(ctx_);
    if (!buffer || ctx_.state.jepum_jong != 1) return;
    rememberedLoad_ = buffer->number(u"lube");
    showTotal();
}

// loadTyped() gets the row and the remembered load and may change the row, hence the full redraw
// and not just a new total.
void SingleWaybillForm::loadLeft()
{
    tables::Cursor* buffer = reprintRow(ctx_);
    if (!buffer) return;
    loadTyped(ctx_, *buffer, rememberedLoad_);
    redraw();
}

void SingleWaybillForm::putTime() { boxes_->putTime(QStringLiteral("time")); }

void SingleWaybillForm::printWaybill()
{
    PrintRequest request;
    request.printer = Printer::NoloSong;
    // The request holds a pointer to the form's own key, so key_ must outlive the print call and
    // is read again after it.
    request.key = &key_;
    request.bracket = bracket_->text().trimmed().toInt();
    printReprint(ctx_, request);
    // A corrected waybill ends the form: the key is published and the word is set before accept(),
    // because done() tests that word to decide whether the list gets its input back. Any other
    // outcome keeps the form open with a fresh view of the row.
    if (request.corrected) {
        ctx_.dialogs.reprintKey = key_;
        ctx_.state.form_chk_word = QStringLiteral("수정");
        accept();
        return;
    }
    redraw();
}

void SingleWaybillForm::upkeep() { upkeepSingleWaybillLayout(ctx_); }

// The words must be in place before accept() runs done(). If both flags are 1, the word for manual
// issue is the one that remains, as it is written second.
void SingleWaybillForm::exitForm()
{
    ProgramState& s = ctx_.state;
    if (s.수정발행 == 1) {
        s.form_chk_word = QStringLiteral("수정");
        s.수정발행 = 0;
    }
    if (s.임의발행 == 1) {
        s.form_chk_word = QStringLiteral("임의");
        s.임의발행 = 0;
    }
    accept();
}

void SingleWaybillForm::keyPressEvent(QKeyEvent* event)
{
    // Takes Esc ahead of QDialog, so the boxes are brought back in line with the row before the
    // form closes.
    if (event->key() == Qt::Key_Escape) {
        redraw();
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

void SingleWaybillForm::done(int r)
{
    // The closing steps run once. A form closed with Esc has result 0, the same as one never
    // closed, so openSingleWaybillForm rejects it a second time; this flag keeps that call from
    // repeating the steps.
    if (!closed_) {
        closed_ = true;
        ProgramState& s = ctx_.state;
        // Clears the flags on every way out, including Esc and a correction flag of 3, which
        // exitForm() leaves alone.
        s.수정발행 = 0;
        s.임의발행 = 0;
        if (ctx_.rodod) ctx_.rodod->setEnabled(true);
        // The waybill management list that opened a correction takes its input back,
        // unless the loads list of one plan is open over it.
        if (s.ch_nolo.trimmed() == u"CHUL" && s.form_chk_word == u"수정" && !ctx_.folder.exists(u"CARDISP.$$$"))
            if (auto* list = qobject_cast<QWidget*>(s.sujung_name.data())) list->setEnabled(true);
    }
    QDialog::done(r);
}

// Watches the line edits. Returning true swallows the event, so a search key does not also act as
// Enter, and a double click does not also select a word. Focus events are passed on after their
// extra step.
bool SingleWaybillForm::eventFilter(QObject* watched, QEvent* event)
{
    auto* b = qobject_cast<QLineEdit*>(watched);
    if (!b) return QDialog::eventFilter(watched, event);
    const QString f = b->objectName();
    switch (event->type()) {
    case QEvent::KeyPress:
        if (isSearchBox(f) && isSearchKey(static_cast<QKeyEvent*>(event)->key())) {
            search(f);
            return true;
        }
        break;
    case QEvent::MouseButtonDblClick:
        if (isSearchBox(f)) {
            search(f);
            return true;
        }
        if (f == u"time") {
            putTime();
            return true;
        }
        break;
    case QEvent::FocusIn:
        // Deferred, because the click that gives the focus would otherwise clear the selection
        // right after it was made.
        QTimer::singleShot(0, b, &QLineEdit::selectAll);
        if (f == u"date") dateEntered();
        if (f == u"lube") loadEntered();
        break;
    case QEvent::FocusOut:
        if (f == u"lube") loadLeft();
        break;
    default: break;
    }
    return QDialog::eventFilter(watched, event);
}

void openSingleWaybillForm(AppContext& ctx)
{
    SingleWaybillForm form(ctx);
    // The state points at a form on the stack, so the pointer is set for the modal run only and
    // cleared before the form goes out of scope.
    ctx.state.lsong_name = &form;
    ctx.runModal(form, keys::singleWaybill);
    // A runner that returned without closing it still closes it, with the close steps.
    if (form.result() == 0) form.reject();
    ctx.state.lsong_name = nullptr;
}

// After a confirmed warning, edits the print layouts in two passes, the reprint layout and then
// the first-issue one.
void upkeepSingleWaybillLayout(AppContext& ctx)
{
    const QString title = QStringLiteral("송장 내용 수정");
    if (ctx.prompter().ask({title, QStringLiteral("송장 인쇄 내용을 수정하는 화면입니다.\n임의로 하지읺으시길 바람니다."),
                            prompt::Buttons::YesNo, prompt::Icon::Stop, 0}) != prompt::Answer::Yes)
        return;
    ProgramState& s = ctx.state;
    // With DOS printing the print program's text is edited instead, and the layout passes are
    // skipped.
    if (s.prt_use.trimmed().compare(QStringLiteral("DOS"), Qt::CaseInsensitive) == 0) {
        s.look_code = QStringLiteral("print_data");
        ctx.screens.open(keys::programEditor, ctx);
        return;
    }
    // The product kind picks the folder: kind 1 edits print\song30 and print\song10, any other
    // kind the files of the same names in the second folder.
    const QString folder = s.jepum_jong == 1 ? QStringLiteral("print\\") : QStringLiteral("print_골재\\");
    const QString reprint = folder + QStringLiteral("song30"), first = folder + QStringLiteral("song10");
    const QString passTitle = QStringLiteral("인쇄 위치 수정(300->100 COPY)");
    auto edit = [&](const QString& name) { editWaybillLayout(ctx, name, passTitle); };
    edit(reprint);
    // Asked after the first pass, so that Yes copies the edited song30 over song10 before song10
    // is opened. No opens song10 as it is; Cancel ends here.
    const prompt::Answer a = ctx.prompter().ask(
        {passTitle, QStringLiteral("1호기 송장 인쇄 위치 수정\n\n"), prompt::Buttons::YesNoCancel, prompt::Icon::Stop, 0});
    if (a == prompt::Answer::Yes) {
        QString error;
        // If the copy fails, the error is told and song10 is not opened.
        if (!copyLayout(ctx, reprint, first, &error)) {
            ctx.prompter().tell(passTitle, error, prompt::Icon::Stop);
            return;
        }
    } else if (a != prompt::Answer::No) {
        return;
    }
    edit(first);
}

}  // namespace waybill
