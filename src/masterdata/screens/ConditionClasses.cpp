/*
 * Entry boxes and panels for condition forms: what a user types or picks is resolved through a
 * lookup, copied into the boxes and published to shared context values. A LookupBox reports keys
 * to its panel as codes; the panel runs a look_ function, then a take step copies the row out of a
 * named work area. Panels reach the rest of the form by control name, so a control the form lacks
 * is skipped. The lookup must run before the take step, and the class before the order number,
 * because each later step reads what the earlier one left.
 */
#include "masterdata/screens/ConditionClasses.h"
#include "context/RegistryKeys.h"

#include "common/Cp949.h"

#include "masterdata/Lookups.h"
#include "masterdata/PickProtocol.h"
#include "platform/tables/DataSession.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace masterdata {

namespace {

QColor lookupFocus() { return QColor(128, 255, 128); }

QLabel* label(const QString& text, QWidget* parent) { return new QLabel(text, parent); }

// Drops inner blanks too: "A 1 " becomes "A1", where trimmed() would leave "A 1".
QString withoutBlanks(const QString& t) { return QString(t).remove(u' '); }

}  // namespace

// ---- lookup box

LookupBox::LookupBox(const QString& name, QWidget* parent, bool korean) : TextBox(name, parent)
{
    setFocusColor(lookupFocus());
    setKoreanInput(korean);
}

// Enter on either keypad becomes 13, F2 becomes -1 and F5 becomes -4, the codes the panels hand on
// to the look_ functions. Other keys keep the normal text box handling.
void LookupBox::keyPressEvent(QKeyEvent* event)
{
    int code = 0;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: code = 13; break;
    case Qt::Key_F2: code = -1; break;
    case Qt::Key_F5: code = -4; break;
    default: break;
    }
    if (code != 0) {
        // The key is consumed even when no handler is set, so Enter does not travel on to the
        // dialog's default button.
        if (key) key(code);
        return;
    }
    TextBox::keyPressEvent(event);
}

void LookupBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A double-click counts as F2. Without a handler it keeps the usual text selection.
    if (key) key(-1);
    else TextBox::mouseDoubleClickEvent(event);
}

void LookupBox::focusInEvent(QFocusEvent* event)
{
    TextBox::focusInEvent(event);
    QWidget* form = window();
    // The loop has no break, so with nested condition forms the outermost one supplies the msg
    // label; with none, the window does.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (dynamic_cast<ConditionForm*>(w)) form = w;
    if (auto* msg = qobject_cast<QLabel*>(findControl(form, QStringLiteral("msg")))) msg->clear();
    // Selecting the whole text lets the next typed character replace the old value.
    selectAll();
}

void LookupBox::focusOutEvent(QFocusEvent* event)
{
    // The base class finishes first, then the panel's hook runs. The hook fires on every loss of
    // focus, changed text or not, so hooks that start a lookup test for an empty box themselves.
    TextBox::focusOutEvent(event);
    if (left) left();
}

// ---- panels

LookupPanel::LookupPanel(AppContext& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {}

// Returns the nearest enclosing ConditionForm, or the window if there is none. window() of a
// parentless panel would be the panel itself, hence the null result there.
QWidget* LookupPanel::holdingForm() const
{
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (dynamic_cast<ConditionForm*>(w)) return w;
    return parentWidget() ? window() : nullptr;
}

QObject* LookupPanel::member(const QString& name) const
{
    QWidget* form = holdingForm();
    QObject* m = form ? findControl(form, name) : nullptr;
    // A box of this panel is not a member of the form.
    if (m && m != this && isAncestorOf(qobject_cast<QWidget*>(m))) return nullptr;
    return m;
}

// A missing control and one without a "text" property both read as an empty string, so callers
// that must tell them apart ask member() first.
QString LookupPanel::memberText(const QString& name) const
{
    QObject* m = member(name);
    return m ? m->property("text").toString() : QString();
}

void LookupPanel::setMemberText(const QString& name, const QString& text) const
{
    if (QObject* m = member(name)) m->setProperty("text", text);
}

// Only a ConditionForm has the check hook; under a plain window this does nothing.
void LookupPanel::checkMember(const QString& name) const
{
    if (!member(name)) return;
    if (auto* host = dynamic_cast<ConditionForm*>(holdingForm())) host->checkMember(name);
}

QString LookupPanel::cls() const { return memberText(QStringLiteral("민관")).trimmed(); }

// Makes an order number only while "수정" is 0. A form that never set that property also reads as 0
// and gets a number.
void LookupPanel::_주문번호작성()
{
    QWidget* form = holdingForm();
    if (!member(QStringLiteral("순번")) || !form || form->property("수정").toInt() != 0) return;
    QDate date;
    for (const char* name : {"최초일자", "적용일자", "판매일자"}) {
        if (QObject* m = member(QString::fromUtf8(name))) {
            // The first control found decides, even if its text is no date: a form with both
            // "최초일자" and "판매일자" uses the former. Cutting to 10 characters drops a time part, so
            // "2024.03.05 10:30" still parses.
            date = QDate::fromString(m->property("text").toString().left(10), QStringLiteral("yyyy.MM.dd"));
            break;
        }
    }
    // The routine belongs to the report subsystem; until it registers, no number is made.
    if (!member(QStringLiteral("민관")) || !ctx_.programs.has(keys::makeDocu)) return;
    setMemberText(QStringLiteral("순번"), ctx_.programs.run(keys::makeDocu, ctx_, {cls(), dateText(date)}).toString());
}

SupplierPanel::SupplierPanel(AppContext& ctx, QWidget* parent) : LookupPanel(ctx, parent)
{
    name_ = new LookupBox(QStringLiteral("거래처명"), this, true);
    code_ = new LookupBox(QStringLiteral("거래처코드"), this, false);
    auto* lay = new QGridLayout(this);
    lay->addWidget(label(QStringLiteral("거 래 처 명"), this), 0, 0);
    lay->addWidget(name_, 0, 1);
    lay->addWidget(label(QStringLiteral("거래처코드"), this), 1, 0);
    lay->addWidget(code_, 1, 1);
    name_->key = [this](int k) { nameKey(k); };
    // textEdited fires for typing but not for setText, so a changed name discards the stale code
    // while a lookup can fill both boxes without wiping its own result.
    connect(name_, &QLineEdit::textEdited, code_, &QLineEdit::clear);
}

void SupplierPanel::nameKey(int keyCode)
{
    const QString typed = name_->text().trimmed();
    // A filled code means the name is already resolved, so Enter searches only for a typed name
    // without a code. F2 and F5 pass this test and search with an empty name.
    if (keyCode == 13 && (typed.isEmpty() || !code_->text().trimmed().isEmpty())) return;
    look_ger_jaje(ctx_, keyCode == 13 ? typed : QString(), keyCode);
    tables::Cursor* c = ctx_.data().area(QStringLiteral("jGer_Search"));
    if (!c) return;
    code_->setText(c->trimmed(u"k2_Code"));
    name_->setText(c->trimmed(u"k2_company"));
    name_->setFocus();
}

ClientSitePanel::ClientSitePanel(AppContext& ctx, QWidget* parent) : LookupPanel(ctx, parent)
{
    clientName_ = new LookupBox(QStringLiteral("거래처명"), this, true);
    clientCode_ = new LookupBox(QStringLiteral("거래처코드"), this, false);
    siteCode_ = new LookupBox(QStringLiteral("현장코드"), this, false);
    siteName_ = new LookupBox(QStringLiteral("현장명"), this, true);
    auto* lay = new QGridLayout(this);
    lay->addWidget(label(QStringLiteral("거래처명"), this), 0, 0);
    lay->addWidget(clientName_, 0, 1);
    lay->addWidget(label(QStringLiteral("거래처코드"), this), 0, 2);
    lay->addWidget(clientCode_, 0, 3);
    lay->addWidget(label(QStringLiteral("현  장  명"), this), 1, 0);
    lay->addWidget(siteName_, 1, 1);
    lay->addWidget(label(QStringLiteral("현 장 코 드"), this), 1, 2);
    lay->addWidget(siteCode_, 1, 3);
    clientName_->key = [this](int k) { clientNameKey(k); };
    clientCode_->key = [this](int k) { clientCodeKey(k); };
    siteCode_->key = [this](int k) { siteCodeKey(k); };
    siteName_->key = [this](int k) { siteNameKey(k); };
    connect(clientName_, &QLineEdit::textEdited, clientCode_, &QLineEdit::clear);
    connect(siteName_, &QLineEdit::textEdited, siteCode_, &QLineEdit::clear);
    // A hand-typed site code drops the client code, so the site lookup is not tied to the previous
    // client.
    connect(siteCode_, &QLineEdit::textEdited, clientCode_, &QLineEdit::clear);
    // Leaving a filled code box acts like Enter there. The code is published first, and the
    // repeated lookup ends in takeClient(), which empties the site boxes.
    clientCode_->left = [this] {
        const QString v = clientCode_->text().trimmed();
        if (v.isEmpty()) return;
        ctx_.dialogs.s_11CODE = v;
        clientCodeKey(13);
    };
    siteCode_->left = [this] {
        const QString v = siteCode_->text().trimmed();
        if (v.isEmpty()) return;
        ctx_.dialogs.s_16CODE = v;
        siteCodeKey(13);
    };
}

// Copies the client row into the boxes. The class is applied before the order number is made,
// since the number is requested with cls() as an argument.
void ClientSitePanel::takeClient(bool keepFocus)
{
    tables::Cursor* c = ctx_.data().area(QStringLiteral("Ger_Search"));
    if (!c) return;
    clientCode_->setText(c->trimmed(u"d11_Code"));
    clientName_->setText(c->trimmed(u"d11_cName"));
    // A new client choice leaves no site of another client behind.
    siteCode_->clear();
    siteName_->clear();
    if (keepFocus) clientName_->setFocus();
    _민관구분적용();
    _주문번호작성();
}

// Fills client and site together from one row. With no cursor or at end of file it returns false
// and leaves all four boxes as they were.
bool ClientSitePanel::takeSite(bool keepFocus)
{
    tables::Cursor* c = ctx_.data().area(QStringLiteral("Hyun_Search"));
    if (!c || c->eof()) return false;
    clientCode_->setText(c->trimmed(u"d11_code"));
    clientName_->setText(c->trimmed(u"d11_cname"));
    siteCode_->setText(c->trimmed(u"d16_code"));
    siteName_->setText(c->trimmed(u"d16_cname"));
    if (keepFocus) siteName_->setFocus();
    _민관구분적용();
    _주문번호작성();
    return true;
}

void ClientSitePanel::clientNameKey(int keyCode)
{
    const QString typed = clientName_->text().trimmed();
    if (keyCode == 13 && (typed.isEmpty() || !clientCode_->text().trimmed().isEmpty())) return;
    look_ger(ctx_, cls(), {}, keyCode == 13 ? typed : QString(), keyCode);
    takeClient(true);
}

// Unlike the name box, Enter here searches even when the client is already resolved; only an empty
// code stops it.
void ClientSitePanel::clientCodeKey(int keyCode)
{
    const QString typed = clientCode_->text().trimmed();
    if (keyCode == 13 && typed.isEmpty()) return;
    look_ger(ctx_, cls(), keyCode == 13 ? typed : QString(), {}, keyCode);
    takeClient(false);
}

void ClientSitePanel::siteCodeKey(int keyCode)
{
    const QString typed = siteCode_->text().trimmed();
    if (keyCode == 13 && typed.isEmpty()) return;
    // The client code goes along as a filter argument; after hand typing in the site code box it
    // is empty.
    look_hyun(ctx_, cls(), clientCode_->text(), keyCode == 13 ? typed : QString(), {}, keyCode);
    takeSite(false);
}

void ClientSitePanel::siteNameKey(int keyCode)
{
    const QString typed = siteName_->text().trimmed();
    // Enter with an empty site name is allowed once a client is known: with client "10005" and no
    // site, look_hyun gets "10005" and an empty name. A filled site code stops the search, as the
    // site is already resolved.
    if (keyCode == 13 && ((clientCode_->text().trimmed().isEmpty() && typed.isEmpty()) || !siteCode_->text().trimmed().isEmpty()))
        return;
    look_hyun(ctx_, cls(), clientCode_->text(), {}, keyCode == 13 ? typed : QString(), keyCode);
    takeSite(true);
}

// Derives the class from the first character of the client code: "20015" gives "2". Other leading
// characters leave the class text alone, but its check still runs.
void ClientSitePanel::_민관구분적용()
{
    // This reads whichever work area is current, not a named one, so the selected area matters
    // when it is called. The field test covers areas without d11_code.
    tables::Cursor* c = ctx_.data().current();
    const QString code = (c && c->fieldIndex(u"d11_code") >= 0) ? c->trimmed(u"d11_code") : QString();
    if (!member(QStringLiteral("민관"))) return;
    const QChar first = code.isEmpty() ? QChar() : code.at(0);
    if (first == u'1' || first == u'2') setMemberText(QStringLiteral("민관"), QString(first));
    checkMember(QStringLiteral("민관"));
}

ProductPanel::ProductPanel(AppContext& ctx, QWidget* parent) : LookupPanel(ctx, parent)
{
    code_ = new LookupBox(QStringLiteral("배합코드"), this, false);
    name_ = new LookupBox(QStringLiteral("배합명"), this, false);
    auto* lay = new QGridLayout(this);
    lay->addWidget(label(QStringLiteral("배  합  명"), this), 0, 0);
    lay->addWidget(name_, 0, 1);
    lay->addWidget(label(QStringLiteral("배 합 코 드"), this), 1, 0);
    lay->addWidget(code_, 1, 1);
    code_->key = [this](int k) { codeKey(k); };
    name_->key = [this](int k) { nameKey(k); };
    connect(name_, &QLineEdit::textEdited, code_, &QLineEdit::clear);
    code_->left = [this] {
        if (!code_->text().trimmed().isEmpty()) codeKey(13);
    };
}

void ProductPanel::takeProduct(bool keepFocus)
{
    tables::Cursor* c = ctx_.data().area(QStringLiteral("Baehap_Search"));
    if (!c) return;
    code_->setText(c->trimmed(u"d14_Code"));
    // In CP949 a Hangul syllable takes two bytes, so 12 bytes hold six syllables or twelve ASCII
    // characters; counting characters would let longer names through.
    name_->setText(cp949::left(c->text(u"d14_Name"), 12).trimmed());  // 12 bytes, as the field holds them
    if (keepFocus) name_->setFocus();
    // The price step reads the same Baehap_Search row, so it belongs after the lookup and before
    // another one moves that cursor.
    _단가적용();
    _주문번호작성();
}

// Enter searches for the typed text and remembers it without blanks; F2 and F5 search for the
// remembered code instead of the box. Typing "A 12" searches "A 12", and a later F2 searches
// "A12". look_code is shared context state that the range boxes of DisplayModePanel also write.
void ProductPanel::codeKey(int keyCode)
{
    const QString typed = code_->text().trimmed();
    if (keyCode == 13 && typed.isEmpty()) return;
    QString code;
    if (keyCode == 13) {
        code = typed;
        ctx_.state.look_code = withoutBlanks(typed);
    } else {
        code = ctx_.state.look_code;
    }
    look_bhap(ctx_, code, {}, keyCode);
    takeProduct(false);
}

void ProductPanel::nameKey(int keyCode)
{
    const QString typed = name_->text().trimmed();
    if (keyCode == 13 && (typed.isEmpty() || !code_->text().trimmed().isEmpty())) return;
    look_bhap(ctx_, {}, keyCode == 13 ? typed : QString(), keyCode);
    takeProduct(true);
}

// Class "2" takes its price straight from the product row. Any other class leaves pricing to the
// form's own checks, with "단가구분" checked before "적용율". A form without "민관" gets no price.
void ProductPanel::_단가적용()
{
    if (!member(QStringLiteral("민관"))) return;
    if (cls() == u"2") {
        tables::Cursor* c = ctx_.data().area(QStringLiteral("Baehap_Search"));
        if (member(QStringLiteral("정상단가")) && c) setMemberText(QStringLiteral("정상단가"), c->number(u"d14_Goan1").toString());
        return;
    }
    if (member(QStringLiteral("단가구분"))) {
        checkMember(QStringLiteral("단가구분"));
        checkMember(QStringLiteral("적용율"));
    }
}

// ---- display mode

DisplayModePanel::DisplayModePanel(AppContext& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx)
{
    combo2_ = new QComboBox(this);
    combo2_->setObjectName(QStringLiteral("Combo2"));
    combo2_->addItems({QStringLiteral("전체"), QStringLiteral("민수별"), QStringLiteral("관수별"), QStringLiteral("개인별"),
                       QStringLiteral("현장별")});
    combo1_ = new QComboBox(this);
    combo1_->setObjectName(QStringLiteral("Combo1"));
    combo1_->addItems({QStringLiteral("거래처별"), QStringLiteral("거래처및현장별"), QStringLiteral("담당자별")});
    text1_ = new TextBox(QStringLiteral("Text1"), this);
    text2_ = new LookupBox(QStringLiteral("Text2"), this, false);
    text9_ = new LookupBox(QStringLiteral("Text9"), this, false);
    for (LookupBox* b : {text2_, text9_}) {
        b->setFocusColor(TextBox::defaultFocusColor());
        b->setMaxLength(6);
        // The key code is ignored, so Enter, F2, F5 and a double-click all run the same search on
        // the box's text.
        b->key = [this, b](int) { rangeKey(b); };
        // textChanged also fires for setText, so the defaults set below reach look_code too; after
        // construction it holds "ZZZZZZ".
        connect(b, &QLineEdit::textChanged, this, [this](const QString& t) { ctx_.state.look_code = withoutBlanks(t); });
    }
    text2_->setText(QStringLiteral("000000"));
    text9_->setText(QStringLiteral("ZZZZZZ"));
    text2_->setToolTip(QStringLiteral("'F2키 혹은 인쇄시작코드를 입력 하세요'"));
    text9_->setToolTip(QStringLiteral("'F2키 인쇄종료코드를 입력 하세요'"));
    // The range limits are published when a box loses focus, not while typing or when a lookup
    // fills it.
    text2_->left = [this] { ctx_.dialogs.start_d11code = text2_->text(); };
    text9_->left = [this] { ctx_.dialogs.end_d11code = text9_->text(); };
    auto* lay = new QGridLayout(this);
    lay->addWidget(label(QStringLiteral("전체/민관 "), this), 0, 0);
    lay->addWidget(combo2_, 0, 1);
    lay->addWidget(label(QStringLiteral("거래/현장/담당자별"), this), 1, 0);
    lay->addWidget(combo1_, 1, 1);
    lay->addWidget(label(QStringLiteral("담당자명"), this), 2, 0);
    lay->addWidget(text1_, 2, 1);
    lay->addWidget(label(QStringLiteral("거래처코드범위"), this), 3, 0);
    auto* range = new QHBoxLayout;
    range->addWidget(text2_);
    range->addWidget(label(QStringLiteral("~"), this));
    range->addWidget(text9_);
    lay->addLayout(range, 3, 1);
}

void DisplayModePanel::rangeKey(LookupBox* box)
{
    // Searches with 13 whatever key was pressed, then replaces the text with the code of the row
    // found. No class is passed, so the search is not narrowed by one.
    look_ger(ctx_, {}, box->text().trimmed(), {}, 13);
    if (tables::Cursor* c = ctx_.data().area(QStringLiteral("Ger_Search"))) box->setText(c->trimmed(u"d11_Code"));
}

// ---- period date boxes

PeriodDateBox::PeriodDateBox(AppContext& ctx, Kind kind, QWidget* parent)
    : TextBox(kind == Kind::Start ? QStringLiteral("시작일자") : QStringLiteral("끝일자"), parent), ctx_(ctx), kind_(kind)
{
    // Today's date is published at once, so the shared period values are set before the user
    // touches the box.
    setDate(ctx.clock().today());
    setVariables();
}

// Text that does not match yyyy.MM.dd gives an invalid QDate, which callers have to expect.
QDate PeriodDateBox::date() const { return QDate::fromString(text().left(10), QStringLiteral("yyyy.MM.dd")); }
void PeriodDateBox::setDate(const QDate& d) { setText(dateText(d)); }

// The partner is found by object name within the same window; null means the box stands alone and
// check() skips the order test.
PeriodDateBox* PeriodDateBox::other() const
{
    const QString name = kind_ == Kind::Start ? QStringLiteral("끝일자") : QStringLiteral("시작일자");
    return qobject_cast<PeriodDateBox*>(findControl(window(), name));
}

// Publishes the date to the dialog values and, as text, to the shared state. The start box also
// sets c_date; the end box does not.
void PeriodDateBox::setVariables()
{
    const QDate d = date();
    DialogValues& dv = ctx_.dialogs;
    if (kind_ == Kind::Start) {
        dv.Start_Date = d;
        dv.c_date = d;
        ctx_.state.s_date = DateOrText::ofText(dateText(d));
    } else {
        dv.Last_Date = d;
        ctx_.state.e_date = DateOrText::ofText(dateText(d));
    }
}

// Keeps start <= end by moving the partner, not the box just edited: start 2024.03.10 against end
// 2024.03.01 sets the end to 2024.03.10. An invalid date leaves the partner alone but is still
// published.
void PeriodDateBox::check()
{
    const QDate d = date();
    if (PeriodDateBox* o = other(); o && d.isValid()) {
        const bool outOfOrder = kind_ == Kind::Start ? d > o->date() : d < o->date();
        if (outOfOrder) {
            o->setDate(d);
            // setDate() changes only the text, so the partner has to publish its new date
            // separately.
            o->setVariables();
        }
    }
    setVariables();
}

void PeriodDateBox::keyPressEvent(QKeyEvent* event)
{
    // Stored before the key is handled, so C_DATE holds the date as it stood before this
    // keystroke.
    ctx_.dialogs.C_DATE = date();
    TextBox::keyPressEvent(event);
}

void PeriodDateBox::focusOutEvent(QFocusEvent* event)
{
    TextBox::focusOutEvent(event);
    check();
}

// ---- choices

ProductKindCombo::ProductKindCombo(AppContext& ctx, QWidget* parent) : QComboBox(parent), ctx_(ctx)
{
    setObjectName(QStringLiteral("제품명"));
    addItems({QStringLiteral("아스콘"), QStringLiteral("재  생"), QStringLiteral("폐기물"), QStringLiteral("자  재"),
              QStringLiteral("전  체")});
    // activated fires for user choices only, so the setCurrentIndex() inside choose() does not
    // call it again.
    connect(this, &QComboBox::activated, this, &ProductKindCombo::choose);
    choose(0);
}

void ProductKindCombo::choose(int index)
{
    setCurrentIndex(index);
    // The shared value counts from 1: "폐기물" at index 2 is stored as 3. It is set before the grid
    // hook runs, so the form sees the new choice.
    ctx_.state.jepum_jong = index + 1;
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* host = dynamic_cast<ConditionForm*>(w)) {
            host->그리드_INI();
            // Only the nearest enclosing form resets its grid.
            break;
        }
}

FirmCombo::FirmCombo(AppContext& ctx, QWidget* parent) : QComboBox(parent), ctx_(ctx)
{
    setObjectName(QStringLiteral("회사명"));
    addItem(QStringLiteral("Tarnel"));
    connect(this, &QComboBox::activated, this, &FirmCombo::choose);
    choose(0);
}

// The title and the 1-based number change together, from the same index. An index outside the
// table, such as -1 for no selection, leaves both as they were and does not touch the grid.
void FirmCombo::choose(int index)
{
    static const QStringList titles{QStringLiteral("  (주)Tarnel환경산업  "), QStringLiteral("Halvex공영 (주)"),
                                    QStringLiteral("Dorvan/Halvex공영 아스콘(주)")};
    if (index < 0 || index >= titles.size()) return;
    ctx_.state.company_jong = index + 1;
    ctx_.state.tform7 = titles[index];
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* host = dynamic_cast<ConditionForm*>(w)) {
            host->그리드_INI();
            break;
        }
}

// ---- base form, label, test page

BaseForm::BaseForm(QWidget* parent) : QDialog(parent)
{
    setModal(true);
    setWindowTitle(QStringLiteral("Form1"));
    // Removes the "?" title bar button on Windows. Qt hides a visible widget when its flags
    // change, so this belongs in the constructor, before the dialog is shown.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
}

ConditionLabel::ConditionLabel(QWidget* parent) : QLabel(QStringLiteral("Label1"), parent) {}

TestRibbonPage::TestRibbonPage(QWidget* parent) : QWidget(parent)
{
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(new QLabel(QStringLiteral("Page 2"), this));
    auto* sep = new QFrame(this);
    sep->setFrameShape(QFrame::HLine);
    lay->addWidget(sep);
}

}  // namespace masterdata
