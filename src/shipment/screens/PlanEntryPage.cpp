/*
 * Copies a plan between edit boxes and the page's data around each entry step, so the step
 * functions work on data alone and the boxes then show what they left. A second widget acts on the
 * plan list's current row: it sets a status, deletes the plan or carries it over, and tells its
 * owner through callbacks. Both share `ctx_.state.work`, which goes to 1 while a client or site
 * name box has the focus or the status group is opened, and back to 0 when that ends.
 */
#include "shipment/screens/PlanEntryPage.h"

#include "shipment/IssuePanelModel.h"

#include "shipment/PlanList.h"
#include "shipment/PlanStatus.h"
#include "platform/tables/Cursor.h"

#include <QCheckBox>
#include <QDoubleValidator>
#include <QEvent>
#include <QGridLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QHBoxLayout>
#include <QPushButton>

namespace shipment {

namespace {

// The scale takeForm() rounds to, so a box shows as many decimals as the form keeps.
QString number2(const Decimal& d) { return d.toString(2); }

}  // namespace

PlanEntryPage::PlanEntryPage(AppContext& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx)
{
    auto* grid = new QGridLayout(this);
    // The reference parameter fills the page's own member. The caption takes `column` and the box
    // `column` + 1, so the pairs of a row start at columns 0 and 2.
    auto box = [&](QLineEdit*& edit, const QString& name, const QString& caption, int row, int column) {
        edit = new QLineEdit(this);
        edit->setObjectName(name);
        grid->addWidget(new QLabel(caption, this), row, column);
        grid->addWidget(edit, row, column + 1);
        edit->installEventFilter(this);
    };
    box(number, QStringLiteral("예정번호"), QStringLiteral("예정번호"), 0, 0);
    box(거래처코드, QStringLiteral("거래처코드"), QStringLiteral("코드"), 1, 0);
    box(거래처명, QStringLiteral("거래처명"), QStringLiteral("거래처명"), 1, 2);
    box(현장코드, QStringLiteral("현장코드"), QStringLiteral("코드"), 2, 0);
    box(현장명, QStringLiteral("현장명"), QStringLiteral("현장명"), 2, 2);
    box(규격코드, QStringLiteral("규격코드"), QStringLiteral("규격코드"), 3, 0);
    box(규격명, QStringLiteral("규격명"), QStringLiteral("규격명"), 3, 2);
    box(예정량, QStringLiteral("예정량"), QStringLiteral("예정량"), 4, 0);
    box(비고, QStringLiteral("비고"), QStringLiteral("비고(전화번호)"), 4, 2);
    box(출하량, QStringLiteral("출하량"), QStringLiteral("출하량"), 5, 0);
    box(잔량, QStringLiteral("잔량"), QStringLiteral("잔량"), 5, 2);
    box(대수, QStringLiteral("대수"), QStringLiteral("대수"), 6, 0);
    box(온도, QStringLiteral("온도"), QStringLiteral("온도"), 6, 2);
    // 9999.99; a group separator is taken and ignored, never read as the end of the number.
    auto* quantity = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^-?([0-9]{0,4}|[0-9],[0-9]{0,3})(\\.[0-9]{0,2})?$")), this);
    // The pattern takes 1234.56 and 1,234.56 but not 12,345. It also takes an empty box or a lone
    // minus sign, so such text can reach typedNumber() in takeForm().
    for (QLineEdit* e : {예정량, 출하량, 잔량}) e->setValidator(quantity);
    대수->setValidator(new QIntValidator(0, 999, this));
    온도->setValidator(new QIntValidator(0, 999, this));
    // An empty box is only intermediate to this validator, so Return in it gives no returnPressed
    // and numberEntered() does not run.
    number->setValidator(new QIntValidator(0, 999, this));
    예정수정 = new QCheckBox(QStringLiteral("예정수정"), this);
    registerButton = new QPushButton(QStringLiteral("예정등록"), this);
    modifyButton = new QPushButton(QStringLiteral("예정수정"), this);
    grid->addWidget(예정수정, 7, 0);
    grid->addWidget(registerButton, 7, 1);
    grid->addWidget(modifyButton, 7, 2);
    grid->addWidget(new QLabel(QStringLiteral("예정수정시는 예정수정을 클릭 하고 하세요"), this), 8, 0, 1, 4);
    ctx_.state.work = 0;  // creating the check box

    // stored() goes out inside the step, before showForm(): a directly connected slot finds the
    // new data in entry(), while the boxes still hold what was typed.
    connect(registerButton, &QPushButton::clicked, this, [this] {
        run([this] {
            if (registerPlan(ctx_, page_) == EntryResult::Stored) emit stored();
        });
    });
    connect(modifyButton, &QPushButton::clicked, this, [this] {
        run([this] {
            if (modifyPlan(ctx_, page_) == EntryResult::Stored) emit stored();
        });
    });
    // clicked, not toggled: the setChecked() in showForm() emits no clicked, so showing the form
    // cannot start this step again.
    connect(예정수정, &QCheckBox::clicked, this, [this] { run([this] { checkBoxClicked(ctx_, page_); }); });
    connect(number, &QLineEdit::returnPressed, this, [this] {
        run([this] { numberEntered(ctx_, page_); });
        if (page_.form.modify) emit planMoved();
    });
    // On Return the box emits returnPressed first and editingFinished after it, so `work` ends at
    // 0 whatever numberEntered() left there.
    connect(number, &QLineEdit::editingFinished, this, [this] { ctx_.state.work = 0; });
    // Moving the focus on also gives this box its FocusOut, where eventFilter() sets `work` back
    // to 0.
    connect(거래처명, &QLineEdit::returnPressed, this, [this] {
        run([this] { pickClient(ctx_, page_); });
        현장코드->setFocus();
    });
    connect(현장명, &QLineEdit::returnPressed, this, [this] {
        run([this] { pickSite(ctx_, page_); });
        규격코드->setFocus();
    });
    // The code box and the text box share one step; the last argument tells it which of them was
    // used.
    connect(규격코드, &QLineEdit::returnPressed, this, [this] {
        run([this] { pickProduct(ctx_, page_, false); });
        규격명->setFocus();
    });
    connect(규격명, &QLineEdit::returnPressed, this, [this] { run([this] { pickProduct(ctx_, page_, true); }); });
    showForm();
}

// A step must change `page_.form`, not the boxes: showForm() overwrites every box when the step
// returns.
void PlanEntryPage::run(const std::function<void()>& step)
{
    takeForm();
    step();
    showForm();
}

void PlanEntryPage::planListSelected()
{
    run([this] { planSelected(ctx_, page_); });
}

// setText() emits neither returnPressed nor editingFinished, so filling the boxes starts no entry
// step.
void PlanEntryPage::showForm()
{
    const PlanForm& f = page_.form;
    number->setText(QString::number(f.number));
    거래처코드->setText(f.clientCode);
    거래처명->setText(f.clientName);
    현장코드->setText(f.siteCode);
    현장명->setText(f.siteName);
    규격코드->setText(f.productCode);
    규격명->setText(f.productText);
    예정량->setText(number2(f.ye));
    출하량->setText(number2(f.ch));
    잔량->setText(number2(f.jan));
    대수->setText(QString::number(f.nuge));
    비고->setText(f.remark);
    온도->setText(QString::number(f.temperature));
    예정수정->setChecked(f.modify);
}

// Empty or unreadable whole numbers become 0 through toInt(). Codes, names and the remark are
// taken as typed, with their spaces.
void PlanEntryPage::takeForm()
{
    PlanForm& f = page_.form;
    f.number = number->text().trimmed().toInt();
    f.clientCode = 거래처코드->text();
    f.clientName = 거래처명->text();
    f.siteCode = 현장코드->text();
    f.siteName = 현장명->text();
    f.productCode = 규격코드->text();
    f.productText = 규격명->text();
    f.ye = typedNumber(예정량->text()).rounded(2);
    f.ch = typedNumber(출하량->text()).rounded(2);
    f.jan = typedNumber(잔량->text()).rounded(2);
    f.nuge = 대수->text().trimmed().toInt();
    f.remark = 비고->text();
    f.temperature = 온도->text().trimmed().toInt();
    f.modify = 예정수정->isChecked();
}

bool PlanEntryPage::eventFilter(QObject* watched, QEvent* event)
{
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (!edit) return QWidget::eventFilter(watched, event);
    // These boxes skip the highlight and are emptied to "0" instead of blank. The number box and
    // 온도 are not among them, so they are highlighted like text.
    const bool numbers = edit == 예정량 || edit == 출하량 || edit == 잔량 || edit == 대수;
    switch (event->type()) {
    case QEvent::FocusIn:
        if (!numbers) {
            edit->selectAll();
            edit->setStyleSheet(QStringLiteral("background: #ffffc0"));
        }
        if (edit == 거래처명 || edit == 현장명) ctx_.state.work = 1;
        break;
    case QEvent::FocusOut:
        edit->setStyleSheet({});
        if (edit == 거래처명 || edit == 현장명) ctx_.state.work = 0;
        break;
    case QEvent::ContextMenu:
        // A right-click empties the box; the number box and 온도 keep theirs.
        if (edit != number && edit != 온도) {
            edit->setText(numbers ? QStringLiteral("0") : QString());
            // Taking the event keeps the line edit's own menu from opening; the two boxes left out
            // above still get it.
            return true;
        }
        break;
    default: break;
    }
    return QWidget::eventFilter(watched, event);
}

PlanStatusGroup::PlanStatusGroup(AppContext& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx)
{
    auto* row = new QHBoxLayout(this);
    Label54 = new QLabel(QStringLiteral("이월일자"), this);
    Text11 = new QLineEdit(this);
    Text11->setObjectName(QStringLiteral("Text11"));
    Text11->setInputMask(QStringLiteral("9999.99.99"));
    // The proposed carry-over day is the one after the working date: 2024.01.31 gives 2024.02.01.
    // It is worked out once, here; open() does not renew it. An unreadable working date gives an
    // empty text.
    const QDate day = QDate::fromString(ctx_.state.yydate.trimmed(), QStringLiteral("yyyy.MM.dd"));
    Text11->setText(day.addDays(1).toString(QStringLiteral("yyyy.MM.dd")));
    row->addWidget(Label54);
    row->addWidget(Text11);
    for (const char* caption : {"완료", "대기", "시작", "취소", "예정삭제", "예정이월"}) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        Commandgroup2.append(b);
        row->addWidget(b);
    }
    connect(Text11, &QLineEdit::editingFinished, this, [this] { Commandgroup2[5]->setFocus(); });
    // Gives null both without a list and with the cursor past its end, so the buttons need only
    // one test.
    auto current = [this]() -> tables::Cursor* {
        tables::Cursor* plans = planList(ctx_);
        return plans && !plans->eof() ? plans : nullptr;
    };
    // In the order of the first three buttons, since the loop uses one index for both.
    const QString codes[] = {kStatusDone, kStatusWaiting, kStatusStarted};
    for (int i = 0; i < 3; ++i)
        connect(Commandgroup2[i], &QPushButton::clicked, this, [this, current, code = codes[i]] {
            tables::Cursor* plans = current();
            // Read before the status is stored, so finish() does not depend on where the cursor
            // stands afterwards. Without a current plan it is 0, and the group still closes.
            const int n = plans ? plans->integer(u"code") : 0;
            if (plans) setPlanStatus(ctx_, planKeyOf(*plans), code);
            finish(n);
        });
    connect(Commandgroup2[3], &QPushButton::clicked, this, [this] {
        hide();
        ctx_.state.work = 0;
    });
    connect(Commandgroup2[4], &QPushButton::clicked, this, [this, current] {
        tables::Cursor* plans = current();
        if (!plans) return;
        // Copied while the row still exists, because both callbacks need the key after the
        // deletion. If the plan is kept, the group stays open and `work` stays 1.
        const PlanKey key = planKeyOf(*plans);
        if (deletePlan(ctx_, key, plans->number(u"ch"), redraw) == DeleteResult::Kept) return;
        finish(key.code);
        if (deleted) deleted(key);
    });
    connect(Commandgroup2[5], &QPushButton::clicked, this, [this, current] {
        if (tables::Cursor* plans = current()) carryOver(ctx_, planKeyOf(*plans), Text11->text());
        hide();
        ctx_.state.work = 0;
    });
    hide();
}

void PlanStatusGroup::open()
{
    ctx_.state.work = 1;
    show();
}

// The group is hidden and `work` is 0 before the callback runs, so the owner's redraw does not
// find the group still active.
void PlanStatusGroup::finish(int number)
{
    hide();
    ctx_.state.work = 0;
    if (done) done(number);
}

}  // namespace shipment
