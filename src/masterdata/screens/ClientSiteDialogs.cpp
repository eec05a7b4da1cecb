/*
 * Two modal dialogs pick and edit clients and the sites that belong to them. The client dialog
 * works straight on the shared im_ger area, while the site dialog shows a joined copy in HSearch
 * that buildList makes anew after an add or a delete. Cell edits arrive in storeCell and are
 * written to tovr110 or tovr165 at once; its result says whether the typed value may stand. Cursor
 * position and highlight move together through ctx.dialogs, and mode, search code and code check
 * travel in ctx.state. Database writes count as done only when their result is exactly 1.
 */
#include "masterdata/screens/ClientSiteDialogs.h"

#include "masterdata/RenameCascade.h"
#include "context/RegistryKeys.h"

#include "masterdata/Lookups.h"
#include "masterdata/screens/PickSteps.h"
#include "masterdata/screens/SearchBoxes.h"
#include "masterdata/screens/TextBox.h"
#include "platform/sql/SessionBridge.h"
#include "platform/tables/DataSession.h"
#include "platform/tables/Table.h"
#include "shell/DataRouting.h"
#include "shell/LocalData.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace masterdata {

namespace {

const QString kClients = QStringLiteral("im_ger");
const QString kSites = QStringLiteral("im_hyun");
// The joined site list of buildList. im_ger and im_hyun are refreshed by requery, but this area is
// replaced whole, so a cursor pointer into it does not outlast a rebuild.
const QString kList = QStringLiteral("HSearch");

void tell(AppContext& ctx, const QString& text) { ctx.prompter().tell(QString(), text); }

// The key is the code as text without its padding, so codes of different length sort by their
// leading digits: 10 comes before 2. A null cursor is ignored.
void orderByCode(tables::Cursor* c)
{
    if (c) c->setOrder([](const tables::Cursor& r) { return r.text(u"d11_code").trimmed(); });
}

// The caption doubles as the object name. A button made without a caption has an empty name until
// the caller sets one.
QPushButton* button(const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(caption);
    // In a QDialog an auto-default button is pressed by Enter from another field. Enter is used
    // here to finish a code or start a search, so it must not also add or delete.
    b->setAutoDefault(false);
    return b;
}

}  // namespace

// ---- client dialog

ClientDialog::ClientDialog(AppContext& ctx, QWidget* parent) : PickEditDialog(ctx, PickDialog::Client, parent)
{
    setObjectName(QStringLiteral("ger"));
    setWindowTitle(QStringLiteral("거래처 관리"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    QFont f(QStringLiteral("새굴림"));
    setFont(f);
    ProgramState& s = ctx.state;
    title_->setText(s.isediting ? QStringLiteral("거래처 관리") : QStringLiteral("거래처 선택"));
    // Double clicks on the title reach eventFilter, which switches the display of deleted rows.
    title_->installEventFilter(this);
    setColumns({{QStringLiteral("코드"), QStringLiteral("D11_CODE"), 60},
                {QStringLiteral("거 래 처 명"), QStringLiteral("D11_CNAME"), 270},
                {QStringLiteral("전화번호"), QStringLiteral("D11_TEL"), 170},
                {QStringLiteral("비    고"), QStringLiteral("D11_REMK"), 270}});

    searchCode_ = new QLineEdit(this);
    searchCode_->setObjectName(QStringLiteral("찾는번호"));
    searchCode_->setMaxLength(7);
    searchName_ = new ClientSearchBox(ctx, QStringLiteral("거래처명1"), this);
    searchName_->found = [this] {
        followSource();
        paintRows();
    };
    newCode_ = new TextBox(QStringLiteral("거래처코드"), this);
    auto* nameBox = new TextBox(QStringLiteral("거래처명"), this);
    nameBox->setKoreanInput(true);
    newName_ = nameBox;
    // The field starts with thirty blanks, the same length addClient cuts a name to. addClient
    // trims before it tests, so an untouched field still counts as no name.
    newName_->setText(QString(30, u' '));
    add_ = button(QStringLiteral("추가"), this);
    delete_ = button(QStringLiteral("삭제"), this);
    pick_ = button(QString(), this);
    pick_->setObjectName(QStringLiteral("Command1"));
    pick_->setToolTip(QStringLiteral("거래처 관리 나가기"));

    auto* lay = titleAndListLayout(pick_);
    auto* find = new QHBoxLayout;
    find->addWidget(new QLabel(QStringLiteral("찾는번호?"), this));
    find->addWidget(searchCode_);
    find->addWidget(new QLabel(QStringLiteral("찾는업체?"), this));
    find->addWidget(searchName_, 1);
    lay->addLayout(find);
    auto* entry = new QHBoxLayout;
    entry->addWidget(new QLabel(QStringLiteral("거래처코드"), this));
    entry->addWidget(newCode_);
    entry->addWidget(newName_, 1);
    entry->addWidget(add_);
    entry->addWidget(delete_);
    entry->addWidget(modeButton_);
    lay->addLayout(entry);

    connect(add_, &QPushButton::clicked, this, [this] { _exe(QStringLiteral("추가")); });
    connect(delete_, &QPushButton::clicked, this, [this] { _exe(QStringLiteral("삭제")); });
    connect(modeButton_, &QPushButton::clicked, this, [this] { _exe(modeButton_->objectName()); });
    connect(pick_, &QPushButton::clicked, this, [this] { pickHighlighted(); });
    // editingFinished comes on Enter and also when the focus leaves, so the code is completed and
    // checked even if the user goes straight on to another control.
    connect(newCode_, &QLineEdit::editingFinished, this, &ClientDialog::leaveNewCode);
    connect(searchCode_, &QLineEdit::editingFinished, this, &ClientDialog::leaveSearchCode);
    connect(searchCode_, &QLineEdit::returnPressed, this, [this] { grid_->setFocus(); });
    connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int col) {
        // Only the code and name columns sort. The order is set on the shared client cursor and
        // holds until reread or leaveSearchCode puts the code order back.
        if (col > 1) return;
        tables::Cursor* c = source();
        if (!c) return;
        const QString field = columns().at(col).field;
        c->setOrder([field](const tables::Cursor& r) { return r.text(field).trimmed(); });
        fillGrid();
    });

    // Opening: the caller's client is highlighted, the list opens on LOOK_CODE.
    QString callerCode;
    // The caller's client is noted before reread, because the requery and the new order move the
    // cursor. An area at its end gives an empty code, and reread then stands past the last row.
    if (tables::Cursor* c = source(); c && !c->eof()) callerCode = c->trimmed(u"D11_CODE");
    DialogValues& dv = ctx.dialogs;
    dv.ger_recno = 0;
    reread(callerCode);
    // Record number 0 stands for no highlight. It is replaced only when the caller had a client
    // and reread found that client again.
    if (tables::Cursor* c = source(); c && !c->eof() && !callerCode.isEmpty()) dv.ger_recno = c->recno();
    applyOpeningStyle(modecolor::openHighlight());
    const QString look = s.look_code.trimmed();
    s.ccode = look;
    if (tables::Cursor* c = source()) {
        // The match is anywhere in the code, not just at its start: LOOK_CODE 12 stops at 1204 but
        // would also accept 3120. The first hit in code order wins, as reread has just set that
        // order.
        if (look.isEmpty() || !c->locate([&](const tables::Cursor& r) { return r.text(u"D11_CODE").contains(look); })) {
            // Going to the bottom and skipping once leaves the cursor at end of file, which the
            // other methods read as no current client.
            c->goBottom();
            c->skip();
        } else {
            dv.ger_recno = c->recno();  // the highlight follows the located client
        }
    }
    fillGrid();
    setColumnToolTip(0, QStringLiteral("추가 하려면 오른쪽 마우스를 클릭하세요"));
    openingSteps(ctx, PickDialog::Client);
    searchName_->setFocus();
}

tables::Cursor* ClientDialog::source() const { return context().data().area(kClients); }

// Refreshes the client area and stands on the client with exactly this code. Filter and order are
// set again after the requery, so callers can count on code order afterwards. An empty or unknown
// code leaves the cursor past the last row, and a missing area is left alone.
void ClientDialog::reread(const QString& goCode)
{
    shell::requery(context(), kClients);
    tables::Cursor* c = source();
    if (!c) return;
    c->setHideDeleted(!context().dialogs.showDeleted);
    orderByCode(c);
    if (goCode.isEmpty() || !c->locate([&](const tables::Cursor& r) { return r.trimmed(u"D11_CODE") == goCode; })) {
        c->goBottom();
        c->skip();
    }
}

// The cursor must exist and stand on a row; neither is tested here. The last two values of the
// picked row stay empty for a client.
PickedRow ClientDialog::readPicked() const
{
    const tables::Cursor* c = source();
    return {c->trimmed(u"D11_CODE"), c->trimmed(u"D11_CNAME"), c->trimmed(u"D11_TEL"), c->trimmed(u"D11_REMK"), {}, {}};
}

// Runs a button by its object name, so the names given in the constructor must match the words
// tested here. A name that fits none of them does nothing.
void ClientDialog::_exe(const QString& name)
{
    if (name == u"추가") addClient();
    else if (name == u"삭제") deleteClient(true);
    else if (name == modeButton_->objectName()) {
        gkey_chk(-1, 0, tableWord(), 1, this);
        // The label is chosen after gkey_chk, from the mode then in force, and names the other
        // mode: 선택 while editing, 수정 while selecting.
        setLabel2(context().state.isediting ? QStringLiteral("선택") : QStringLiteral("수정"));
    }
}

// Turns what was typed into a full client code and records in input_chk whether it is free. The
// first digit gives the class, as the message explains. An empty field only brings that message
// and leaves input_chk as it was.
void ClientDialog::leaveNewCode()
{
    AppContext& ctx = context();
    const QString typed = newCode_->text().trimmed();
    // The current client's code is passed on so that the list returns to the same row after the
    // requery. At end of file there is none to keep.
    reread(source() && !source()->eof() ? source()->trimmed(u"D11_CODE") : QString());
    fillGrid();
    if (typed.isEmpty()) {
        tell(ctx, QStringLiteral("거래처 코드 첫자리를 입력 하십시요!!\n     1 : 민수,  2 : 관수, 3 : 수의 4~9 : 기타"));
        return;
    }
    const QString code = proposeClientCode(ctx, typed);
    newCode_->setText(code);
    // No code could be proposed: the field has just been emptied, and input_chk goes to 0 so that
    // an earlier good result does not linger.
    if (code.isEmpty()) {
        ctx.state.input_chk = 0;
        return;
    }
    if (clientCodeFree(ctx, code)) ctx.state.input_chk = 1;
    else {
        ctx.state.input_chk = 0;
        tell(ctx, QStringLiteral("이미 등록된 코드입니다"));
    }
}

// Moves to the first client whose code begins with the typed digits. The code order is restored
// first, so a name order from a header click is dropped and 12 finds the lowest code beginning
// with 12. An empty field matches the first row; without a match the highlight stays.
void ClientDialog::leaveSearchCode()
{
    tables::Cursor* c = source();
    const QString typed = searchCode_->text().trimmed();
    if (!c) return;
    orderByCode(c);
    if (c->locate([&](const tables::Cursor& r) { return r.trimmed(u"D11_CODE").startsWith(typed); }))
        highlightVar() = c->recno();
    fillGrid();
}

// Adds a client in four steps: check the code, check the name, store, then reread onto the new
// row. Each failure tells the user and returns before the next step, so the entry fields keep what
// was typed.
void ClientDialog::addClient()
{
    AppContext& ctx = context();
    setLabel2(QStringLiteral("선택"));
    const QString code = newCode_->text().trimmed();
    // The ready-mix console's local master (a table file in the area) is edited in place.
    tables::Table* local = ctx.data().table(kClients);
    bool free = !code.isEmpty();
    if (free && local) {
        // A record leaves the code free if it is marked deleted or carries another code. The loop
        // stops at the first live record with the same code, so the code of a deleted client can
        // be used again.
        for (int r = 1; r <= local->recordCount() && free; ++r)
            local->readRecord(r, [&](const tables::Cursor& c) { free = c.isDeleted() || c.trimmed(u"D11_CODE") != code; });
    } else if (free) {
        free = clientCodeFree(ctx, code);
    }
    // The code is checked here, whatever an earlier check of any dialog found.
    ctx.state.input_chk = free ? 1 : 0;
    if (ctx.state.input_chk != 1) {
        tell(ctx, QStringLiteral("추가할 거래처 입력해주세요!!!"));
        newCode_->setFocus();
        return;
    }
    const QString name = newName_->text().trimmed().left(30);
    if (name.isEmpty()) {
        tell(ctx, QStringLiteral("거래처 명을 입력 하십시요!!"));
        return;
    }
    // Both ways of storing report through r. The local table keeps the 1 set here unless an append
    // or replace throws, and the database call returns its own result.
    int r = 1;
    if (local) {
        try {
            local->appendBlank();
            local->replace(u"D11_CODE", code);
            local->replace(u"D11_CNAME", name);
        } catch (const tables::Error& e) {
            tell(ctx, e.message());
            r = -1;
        }
    } else {
        // The code and name go in as named parameters, so quotes in a client's name cannot break
        // the statement.
        r = shell::데이타처리(ctx, QStringLiteral("insert into tovr110 (d11_code, d11_cname) values (?code, ?name)"),
                             QStringLiteral("tovr110"), {}, {}, QStringLiteral("W"),
                             sql::lookupFrom({{QStringLiteral("code"), code}, {QStringLiteral("name"), name}}));
    }
    if (r != 1) {
        tell(ctx, QStringLiteral("입력 실패!"));
        return;
    }
    reread(code);
    fillGrid();
    // Only the class digit is kept: after 12045 the field shows 1, ready for another client of the
    // same class.
    newCode_->setText(code.left(1));
    newName_->clear();
    grid_->setFocus();
}

// Deletes the current client and returns to its neighbour above. With ask false the question is
// left out. Both codes are read before anything is deleted, because the reread afterwards can only
// find a row by its code.
void ClientDialog::deleteClient(bool ask)
{
    AppContext& ctx = context();
    tables::Cursor* c = source();
    if (!c || c->eof()) return;
    const QString code = c->trimmed(u"D11_CODE");
    // The neighbour is the previous row in the order now in force. With rows 1001, 1002 and 1003,
    // deleting 1002 remembers 1001. Deleting 1001 runs into the beginning of the file, goTop
    // returns to 1001 itself, and upper equals code.
    c->skip(-1);
    if (c->bof()) c->goTop();
    const QString upper = c->trimmed(u"D11_CODE");
    followSource();
    if (ask && ctx.prompter().ask({QStringLiteral("삭제"), QStringLiteral("자료를 지움니까?"), prompt::Buttons::YesNo,
                                   prompt::Icon::Stop, 0}) != prompt::Answer::Yes) {
        grid_->setFocus();
        return;
    }
    int r = 1;
    if (tables::Table* local = ctx.data().table(kClients)) {
        // The console's local master: the row of that code marked deleted.
        for (int rec = 1; rec <= local->recordCount(); ++rec) {
            bool mine = false;
            // readRecord only looks at the record, so go has to make it current before
            // deleteRecord. Marking does not remove records, so the numbers still to come stay
            // valid, and the loop runs on to mark further live rows with the same code.
            local->readRecord(rec, [&](const tables::Cursor& row) { mine = !row.isDeleted() && row.trimmed(u"D11_CODE") == code; });
            if (!mine) continue;
            local->go(rec);
            local->deleteRecord();
        }
    } else {
        r = shell::데이타처리(ctx, QString(), QStringLiteral("tovr110"), QStringLiteral("d11_code = ?code"), {},
                             QStringLiteral("D"), sql::lookupFrom({{QStringLiteral("code"), code}}));
    }
    if (r != 1) tell(ctx, QStringLiteral("삭제 실패!"));
    // When the deleted client was the top row there is no neighbour to return to, and the empty
    // code sends the cursor past the last row. The reread also follows a failed delete, so the
    // list shows what is really stored.
    reread(upper == code ? QString() : upper);
    fillGrid();
    tell(ctx, source() && !source()->eof() ? source()->trimmed(u"D11_CODE") : QString());
    grid_->setFocus();
}

// The same steps as the delete button, without the question.
void ClientDialog::deleteCurrentRow() { deleteClient(false); }

// Ends edit mode and closes only if some client code begins with LOOK_CODE; the cursor then stands
// on that client. An empty LOOK_CODE fits any client, so it closes whenever the list has a row.
// Without a client area the dialog closes at once.
void ClientDialog::escape()
{
    AppContext& ctx = context();
    ctx.state.isediting = false;
    const QString look = ctx.state.look_code.trimmed();
    tables::Cursor* c = source();
    if (!c) {
        closeDialog();
        return;
    }
    // The position is noted before locate moves the cursor. 0 stands for end of file, where there
    // is no record to go back to.
    const int at = c->eof() ? 0 : c->recno();
    if (c->locate([&](const tables::Cursor& r) { return r.trimmed(u"D11_CODE").startsWith(look); })) {
        closeDialog();
        return;
    }
    // Nothing begins with it: the dialog stays open on the row it stood on.
    if (at > 0) c->go(at);
    followSource();
}

// The flag lives in ctx.dialogs, so it outlasts this dialog and is shared with the site dialog.
// reread applies it again after each requery.
void ClientDialog::toggleDeleted()
{
    DialogValues& dv = context().dialogs;
    dv.showDeleted = !dv.showDeleted;
    if (tables::Cursor* c = source()) c->setHideDeleted(!dv.showDeleted);
    fillGrid();
}

void ClientDialog::closeEvent(QCloseEvent* event)
{
    // The close box writes nothing.
    closeDialog();
    event->accept();
}

// Stores one edited cell of the current client. True lets the new value stand, false rejects it. A
// column outside the four listed is accepted without being written.
bool ClientDialog::storeCell(int, const QString& field, const QVariant& value, const QVariant& old)
{
    static const QStringList columns{QStringLiteral("D11_CODE"), QStringLiteral("D11_CNAME"), QStringLiteral("D11_TEL"),
                                     QStringLiteral("D11_REMK")};
    const int i = int(columns.indexOf(field.toUpper()));
    if (i < 0) return true;
    // A local master took the value already: its file is the store.
    if (context().data().table(kClients)) return true;
    tables::Cursor* c = source();
    // When the code itself was edited the stored row can only be found by the old value. For the
    // other columns the code on the cursor is still the key.
    const QString key = i == 0 ? old.toString().trimmed() : c->trimmed(u"D11_CODE");
    if (i == 0) {
        // A new code reaches every table that holds the old one.
        const QString code = value.toString().trimmed();
        if (code == key) return true;
        if (code.isEmpty()) {
            tell(context(), QStringLiteral("거래처코드를 입력 하세요!"));
            return false;
        }
        QStringList failed;
        switch (changeClientCode(context(), key, code, &failed)) {
        // The client's code has been changed at this point, so the edit stands even if some
        // dependent tables failed; those are reported by name list instead of turning the result
        // into a failure.
        case CodeChange::Done: reportCascadeFailures(context(), failed); return true;
        case CodeChange::Exists: tell(context(), QStringLiteral("기존 데이타가 있읍니다!")); return false;
        case CodeChange::NotFound: tell(context(), QStringLiteral("수정된 자료가 없습니다!")); return false;
        case CodeChange::Failed: break;
        }
        tell(context(), QStringLiteral("수정 실패!"));
        return false;
    }
    // A column name cannot be a parameter, so it is put into the text, taken from the fixed list
    // above and not from the caller. For D11_TEL the statement reads update tovr110 set d11_tel =
    // ?v where d11_code = ?key.
    const int r = shell::데이타처리(context(), QStringLiteral("update tovr110 set %1 = ?v where d11_code = ?key").arg(columns[i].toLower()),
                                   QStringLiteral("tovr110"), {}, {}, QStringLiteral("U"),
                                   sql::lookupFrom({{QStringLiteral("v"), value.toString().trimmed()}, {QStringLiteral("key"), key}}));
    if (r != 1) tell(context(), QStringLiteral("수정 실패!"));
    return r == 1;
}

bool ClientDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == title_ && event->type() == QEvent::MouseButtonDblClick) {
        toggleDeleted();
        return true;
    }
    return PickEditDialog::eventFilter(watched, event);
}

// ---- site dialog

SiteDialog::SiteDialog(AppContext& ctx, QWidget* parent) : PickEditDialog(ctx, PickDialog::Site, parent)
{
    setObjectName(QStringLiteral("hyun"));
    setWindowTitle(QStringLiteral("현장명관리"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    setFont(QFont(QStringLiteral("새굴림")));
    ProgramState& s = ctx.state;
    title_->setText(s.isediting ? QStringLiteral("현장 관리") : QStringLiteral("현장 선택"));
    title_->installEventFilter(this);
    // Column positions are used by number elsewhere: the double click handler counts from 0 and
    // uses 2 and 4 for client and staff code, gridKey counts from 1 and uses 3 and 5. Moving a
    // column means changing both.
    setColumns({{QStringLiteral("코드"), QStringLiteral("d16_code"), 60, true},
                {QStringLiteral("현  장   명"), QStringLiteral("d16_cname"), 270},
                {QStringLiteral("코드"), QStringLiteral("d11_code"), 60},
                {QStringLiteral("거래처명"), QStringLiteral("d11_cname"), 120, true},
                {QStringLiteral("코드"), QStringLiteral("d15_Code"), 35},
                {QStringLiteral("담당자"), QStringLiteral("d16_15Name"), 75, true},
                {QStringLiteral("전화번호"), QStringLiteral("d16_tele"), 170},
                {QStringLiteral("비    고"), QStringLiteral("D16_REMK"), 270}});

    searchCode_ = new QLineEdit(this);
    searchCode_->setObjectName(QStringLiteral("찾는번호"));
    searchCode_->setMaxLength(6);
    searchName_ = new SiteSearchBox(ctx, QStringLiteral("현장명1"), this);
    // A hit leaves the site area on the found site. Its record number means nothing in the joined
    // list, which is sorted differently, so the site is looked up again by its two codes.
    searchName_->found = [this] {
        if (tables::Cursor* sites = context().data().area(kSites); sites && !sites->eof())
            goToSite(sites->trimmed(u"d11_code"), sites->trimmed(u"d16_code"));
    };
    class_ = new QComboBox(this);
    class_->setObjectName(QStringLiteral("구분코드"));
    class_->setEditable(true);
    class_->setToolTip(QStringLiteral("1=민수,2=관수,3=수의"));
    class_->addItems({QStringLiteral("민수:") + s.MG_민수, QStringLiteral("관수:") + s.MG_관수,
                      QStringLiteral("개인:") + s.MG_개인, QStringLiteral("수의:") + s.MG_수의});
    class_->setCurrentIndex(0);
    clientCode_ = new TextBox(QStringLiteral("거래처코드"), this);
    auto* clientName = new TextBox(QStringLiteral("거래처명"), this);
    clientName->setKoreanInput(true);
    clientName_ = clientName;
    siteCode_ = new TextBox(QStringLiteral("현장코드"), this);
    // Four characters, the width of d16_code in the joined list.
    siteCode_->setMaxLength(4);
    auto* siteName = new TextBox(QStringLiteral("현장명"), this);
    siteName->setKoreanInput(true);
    siteName_ = siteName;
    siteName_->setText(QString(30, u' '));
    add_ = button(QStringLiteral("추가"), this);
    pick_ = button(QString(), this);
    pick_->setObjectName(QStringLiteral("Command1"));
    pick_->setToolTip(QStringLiteral("거래처 관리 나가기"));
    modeButton_->hide();  // the site dialog has only "추가"

    auto* lay = titleAndListLayout(pick_);
    auto* find = new QHBoxLayout;
    find->addWidget(new QLabel(QStringLiteral("찾는번호?"), this));
    find->addWidget(searchCode_);
    find->addWidget(new QLabel(QStringLiteral("찾는현장명?"), this));
    find->addWidget(searchName_, 1);
    lay->addLayout(find);
    auto* panel = new QGridLayout;
    auto* classLabel = new QLabel(QStringLiteral("구분코드"), this);
    classLabel->setToolTip(QStringLiteral("1=민수,2=관수,3=수의"));
    panel->addWidget(classLabel, 0, 0);
    panel->addWidget(class_, 0, 1);
    panel->addWidget(new QLabel(QStringLiteral("거래처코드"), this), 0, 2);
    panel->addWidget(clientCode_, 0, 3);
    panel->addWidget(new QLabel(QStringLiteral("거래처명"), this), 0, 4);
    panel->addWidget(clientName_, 0, 5);
    panel->addWidget(new QLabel(QStringLiteral("현장코드"), this), 1, 0);
    panel->addWidget(siteCode_, 1, 1);
    panel->addWidget(new QLabel(QStringLiteral("현장명"), this), 1, 2);
    panel->addWidget(siteName_, 1, 3, 1, 2);
    panel->addWidget(add_, 1, 5);
    lay->addLayout(panel);
    lay->addWidget(new QLabel(QStringLiteral("※ 거래처코드에서 거래처명을 검색할 수 있읍니다."), this));
    lay->addWidget(new QLabel(QStringLiteral("   - 거래처명 항목은 입력할 수 없습니다."), this));

    connect(add_, &QPushButton::clicked, this, &SiteDialog::addSite);
    connect(pick_, &QPushButton::clicked, this, [this] { pickHighlighted(); });
    connect(searchCode_, &QLineEdit::editingFinished, this, &SiteDialog::leaveSearchCode);
    // activated comes only from a choice by the user, so setting the index in code above proposes
    // no client code.
    connect(class_, &QComboBox::activated, this, [this](int) { classChosen(); });
    clientName_->installEventFilter(this);
    class_->installEventFilter(this);
    connect(grid_, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        const int col = index.column();
        const QString t = index.data().toString();
        // A key code of -1 stands for no Enter: clientCell then searches without the cell's text,
        // and staffCell opens its list at the code shown.
        if (col == 2) clientCell(-1, t);
        else if (col == 4) staffCell(-1, t);
    });

    // Opening.
    openingSteps(ctx, PickDialog::Site);
    DialogValues& dv = ctx.dialogs;
    if (tables::Cursor* sites = ctx.data().area(8)) dv.hyu_recno = sites->eof() ? 0 : sites->recno();
    buildList();
    if (ctx.data().area(8)) ctx.data().select(8);
}

tables::Cursor* SiteDialog::source() const { return context().data().area(kList); }

// Reads clients and sites afresh, joins them into a new list, sorts it and puts it in place of the
// old one. It then picks the row to highlight from the code fields of the panel and fills the
// grid. Database changes to sites become visible here, so adding and deleting both end with this
// call.
void SiteDialog::buildList()
{
    AppContext& ctx = context();
    shell::requery(ctx, kClients);
    shell::requery(ctx, kSites);
    // Client names by code, so each site finds its name without another search. A site whose
    // client is not in the area gets an empty name and therefore sorts to the top.
    QHash<QString, QString> names;
    if (tables::Cursor* c = ctx.data().area(kClients))
        c->scan([&](tables::Cursor& r) { names.insert(r.trimmed(u"d11_code"), r.trimmed(u"d11_cname")); });
    using tables::FieldType;
    auto list = std::make_unique<tables::MemoryCursor>(tables::Structure{
        {QStringLiteral("d11_code"), FieldType::Character, 6, 0}, {QStringLiteral("d11_cname"), FieldType::Character, 60, 0},
        {QStringLiteral("d16_code"), FieldType::Character, 4, 0}, {QStringLiteral("d16_cname"), FieldType::Character, 60, 0},
        {QStringLiteral("d16_tele"), FieldType::Character, 20, 0}, {QStringLiteral("d15_Code"), FieldType::Character, 3, 0},
        {QStringLiteral("d16_15Name"), FieldType::Character, 30, 0}, {QStringLiteral("D16_REMK"), FieldType::Character, 40, 0}});
    QList<QVariantList> rows;
    if (tables::Cursor* s = ctx.data().area(kSites)) {
        // scan moves the site cursor through the whole area. Its record is noted and restored so
        // that the user of that area finds it where it was; 0 means it stood at the end.
        const int keep = s->eof() ? 0 : s->recno();
        s->scan([&](tables::Cursor& r) {
            const QString client = r.trimmed(u"d11_code");
            rows << QVariantList{client, names.value(client), r.trimmed(u"d16_code"), r.trimmed(u"d16_cname"),
                                 r.trimmed(u"d16_tele"), r.trimmed(u"d15_code"), r.trimmed(u"d16_15name"), r.trimmed(u"d16_remk")};
        });
        if (keep > 0) s->go(keep);
    }
    // Client name first, then site code, both as text. Sites of one client follow each other only
    // as 0002, 0010 because the codes are padded with zeros. Equal pairs keep their order from the
    // site area.
    std::stable_sort(rows.begin(), rows.end(), [](const QVariantList& a, const QVariantList& b) {
        if (a[1].toString() != b[1].toString()) return a[1].toString() < b[1].toString();
        return a[2].toString() < b[2].toString();
    });
    for (const QVariantList& r : rows) list->appendRow(r);
    // The selected work area is noted before the list is placed and selected again afterwards, so
    // a rebuild does not change which area the surrounding code works on. Cursors taken from
    // source() earlier must be fetched again, as is done right after.
    const int current = ctx.data().currentArea();
    releaseSource();
    sql::placeCursor(ctx.data(), kList, std::move(list));
    if (ctx.data().area(current)) ctx.data().select(current);
    tables::Cursor* l = source();
    const QString site = siteCode_->text().trimmed(), client = clientCode_->text().trimmed();
    // Both panel codes are compared by their beginning. With both fields empty the first row fits;
    // with a full client and site code, as after addSite, the new site is found. No match falls
    // back to the top row.
    if (!l->locate([&](const tables::Cursor& r) {
            return r.trimmed(u"d16_code").startsWith(site) && r.trimmed(u"d11_code").startsWith(client);
        }))
        l->goTop();
    ctx.dialogs.hyu_recno = l->eof() ? 0 : l->recno();
    applyOpeningStyle(modecolor::openHighlight());
    setLabel2(QString());
    fillGrid();
    // While choosing, the keyboard goes to the list. In edit mode the focus is left where it is,
    // so a rebuild does not pull the user out of a field.
    if (!ctx.state.isediting) grid_->setFocus();
}

// Both codes are needed because a site code is counted within its client: 0001 can occur under
// many clients. If the pair is not in the list the highlight keeps its record.
void SiteDialog::goToSite(const QString& clientCode, const QString& siteCode)
{
    tables::Cursor* l = source();
    if (!l) return;
    if (l->locate([&](const tables::Cursor& r) { return r.trimmed(u"d11_code") == clientCode && r.trimmed(u"d16_code") == siteCode; }))
        context().dialogs.hyu_recno = l->recno();
    followSource();
    paintRows();
}

// Goes to the first site whose code begins with the typed text. The list is ordered by client
// name, so among several clients with site 0001 the first by name is taken. Unlike the client
// dialog, an empty field moves nothing.
void SiteDialog::leaveSearchCode()
{
    tables::Cursor* l = source();
    const QString typed = searchCode_->text().trimmed();
    if (!l || typed.isEmpty()) return;
    if (l->locate([&](const tables::Cursor& r) { return r.trimmed(u"d16_code").startsWith(typed); }))
        context().dialogs.hyu_recno = l->recno();
    followSource();
    paintRows();
}

PickedRow SiteDialog::readPicked() const
{
    const tables::Cursor* l = source();
    return {l->trimmed(u"d16_code"), l->trimmed(u"d16_cname"), l->trimmed(u"d16_tele"), l->trimmed(u"D16_REMK"), {}, {}};
}

// Hands the highlighted site to the caller and closes. If head is 10, or there is no list or no
// row, it closes without a pick and resets edit mode and head.
void SiteDialog::pickHighlighted()
{
    AppContext& ctx = context();
    ProgramState& s = ctx.state;
    tables::Cursor* l = source();
    if (s.head == 10 || !l) {
        s.isediting = false;
        s.head = 0;
        closeDialog();
        return;
    }
    const int hl = ctx.dialogs.hyu_recno;
    // The highlight is a record number and can be out of step with the list: beyond the last
    // record it becomes the last one, and 0 leaves the cursor where it is.
    if (hl > l->recordCount()) l->goBottom();
    else if (hl > 0) l->go(hl);
    if (l->eof()) {
        s.isediting = false;
        s.head = 0;
        closeDialog();
        return;
    }
    const PickedRow row = readPicked();
    const QString client = l->trimmed(u"d11_code");
    // The site area is moved to the same client and site before the pick is completed, so code
    // that goes on reading that area stands on the chosen site and not on an earlier one.
    if (tables::Cursor* sites = ctx.data().area(kSites))
        sites->locate([&](const tables::Cursor& r) { return r.trimmed(u"d11_code") == client && r.trimmed(u"d16_code") == row.code; });
    completePick(ctx, PickDialog::Site, row);
    closeDialog();
}

void SiteDialog::escape()
{
    context().state.isediting = false;
    closeDialog();
}

// The row is identified by client and site code together; the site code alone would reach sites of
// other clients. The list is rebuilt even after a failure, so it shows what is stored.
void SiteDialog::deleteCurrentRow()
{
    tables::Cursor* l = source();
    if (!l || l->eof()) return;
    const int r = shell::데이타처리(context(), QString(), QStringLiteral("tovr165"), QStringLiteral("d11_code = ?c and d16_code = ?s"),
                                   {}, QStringLiteral("D"),
                                   sql::lookupFrom({{QStringLiteral("c"), l->trimmed(u"d11_code")},
                                                    {QStringLiteral("s"), l->trimmed(u"d16_code")}}));
    if (r != 1) tell(context(), QStringLiteral("삭제 실패!"));
    buildList();
}

// Column counts from 1 here, while the model counts from 0. True means the key is dealt with. In
// edit mode columns 3 and 5 start a client or staff search on any key passed in; beyond column 4
// only Enter is taken, and the first columns follow the base dialog.
bool SiteDialog::gridKey(int keyCode, int column)
{
    const bool editing = context().state.isediting;
    const QModelIndex current = grid_->currentIndex();
    const QString text = current.isValid() ? current.siblingAtColumn(column - 1).data().toString() : QString();
    if (editing && column == 3) {
        clientCell(keyCode, text);
        return true;
    }
    if (editing && column == 5) {
        staffCell(keyCode, text);
        return true;
    }
    if (column > 4) return keyCode == 13;
    return PickEditDialog::gridKey(keyCode, column);
}

// Writes one column of one site to the database and leaves the list to the caller. The column name
// becomes part of the statement, so only the listed ones pass, whatever their case. The site code
// is not among them and is refused without a message.
bool SiteDialog::updateSite(const QString& clientCode, const QString& siteCode, const QString& column, const QVariant& value)
{
    static const QStringList allowed{QStringLiteral("d11_code"), QStringLiteral("d16_cname"), QStringLiteral("d15_code"),
                                     QStringLiteral("d16_15name"), QStringLiteral("d16_tele"), QStringLiteral("d16_remk")};
    const QString col = column.toLower();
    if (!allowed.contains(col)) return false;
    const int r = shell::데이타처리(context(), QStringLiteral("update tovr165 set %1 = ?v where d11_code = ?c and d16_code = ?s").arg(col),
                                   QStringLiteral("tovr165"), {}, {}, QStringLiteral("U"),
                                   sql::lookupFrom({{QStringLiteral("v"), value.toString().trimmed()},
                                                    {QStringLiteral("c"), clientCode}, {QStringLiteral("s"), siteCode}}));
    if (r != 1) tell(context(), QStringLiteral("수정 실패!"));
    return r == 1;
}

// Gives the current site another client. Enter searches with the cell's text; any other key
// searches without one. The first row of the result is taken, and an empty result changes nothing.
void SiteDialog::clientCell(int keyCode, const QString& text)
{
    AppContext& ctx = context();
    const QString t = text.trimmed();
    if (keyCode == 13 && t.isEmpty()) return;
    tables::Cursor* l = source();
    if (!l || l->eof()) return;
    const int rec = l->recno();
    if (keyCode == 13) {
        // Five or six digits are searched as a client code, anything else as a name: 12045 is a
        // code, while 1204 is looked for among the names.
        if (allDigits(t) && (t.size() == 5 || t.size() == 6)) look_ger(ctx, {}, t, {});
        else look_ger(ctx, {}, {}, t);
    } else {
        look_ger(ctx, {}, {}, {});
    }
    tables::Cursor* found = ctx.data().area(QStringLiteral("Ger_Search"));
    if (!found) return;
    found->goTop();
    if (found->eof()) return;
    // The list is fetched again and put back on its record, because the search may have moved it.
    l = source();
    l->go(rec);
    const QString code = found->trimmed(u"d11_Code");
    // The client code still in the list is part of the key of the stored row. It may be
    // overwritten only after the update has succeeded, otherwise the statement would look for a
    // row that does not exist yet.
    if (updateSite(l->trimmed(u"d11_code"), l->trimmed(u"d16_code"), QStringLiteral("d11_code"), code)) {
        l->replace(u"d11_code", code);
        l->replace(u"d11_cname", found->trimmed(u"d11_cName"));
    }
    refreshRow(rowOfRecno(rec));
}

// Sets the staff member of the current site. Enter with text takes an exactly matching code, and
// an unknown code leaves the site unchanged. Anything else offers the staff list. Code and name
// are stored as two updates, and the list takes them only when both succeed.
void SiteDialog::staffCell(int keyCode, const QString& text)
{
    AppContext& ctx = context();
    const QString t = text.trimmed();
    tables::Cursor* l = source();
    tables::Cursor* staff = ctx.data().area(QStringLiteral("sales"));
    if (!l || l->eof() || !staff) return;
    const int rec = l->recno();
    const QString client = l->trimmed(u"d11_code"), site = l->trimmed(u"d16_code");
    QString code, name;
    if (keyCode == 13 && !t.isEmpty()) {
        ctx.state.look_code = t;
        if (!staff->locate([&](const tables::Cursor& r) { return r.trimmed(u"d15_code") == t; })) return;
        code = staff->trimmed(u"d15_code");
        name = staff->trimmed(u"d15_name");
        // The typed code is committed with its name.
        if (updateSite(client, site, QStringLiteral("d15_code"), code) && updateSite(client, site, QStringLiteral("d16_15name"), name)) {
            l->go(rec);
            l->replace(u"d15_Code", code);
            l->replace(u"d16_15Name", name);
        }
        refreshRow(rowOfRecno(rec));
        return;
    }
    QList<QStringList> rows;
    int current = -1;
    staff->scan([&](tables::Cursor& r) {
        // The size before the row is added is that row's index, so current becomes the first code
        // beginning with the cell's text. For text 2 and codes 10, 20, 21 it is 1; without a match
        // the first row is offered.
        if (current < 0 && !t.isEmpty() && r.trimmed(u"d15_code").startsWith(t)) current = int(rows.size());
        rows << QStringList{r.trimmed(u"d15_code"), r.trimmed(u"d15_name")};
    });
    if (rows.isEmpty()) return;
    if (current < 0) current = 0;
    int chosen = ctx.prompter().pick({QStringLiteral(" > 담당자 목록  < "),
                                      {QStringLiteral(" 담당자코드 "), QStringLiteral(" 담당자명 ")}, rows, current});
    // An answer outside the rows falls back to the row offered, so the index used below is valid.
    if (chosen < 0 || chosen >= rows.size()) chosen = current;
    code = rows[chosen][0];
    name = rows[chosen][1];
    ctx.state.look_code = code;
    if (updateSite(client, site, QStringLiteral("d15_code"), code) && updateSite(client, site, QStringLiteral("d16_15name"), name)) {
        l->go(rec);
        l->replace(u"d15_Code", code);
        l->replace(u"d16_15Name", name);
    }
    refreshRow(rowOfRecno(rec));
}

// Enter searches by the typed name; any other key searches without one. The client found fills
// name and code, and the next free site code is then proposed for whatever client code the field
// holds.
void SiteDialog::clientNameKey(int keyCode)
{
    AppContext& ctx = context();
    look_gername(ctx, keyCode == 13 ? clientName_->text().trimmed() : QString(), QString());
    QString alias = ctx.dialogs.GER_DBF.trimmed();
    // The search names its result area in GER_DBF. If that is empty or no such area is open, the
    // current row of the client area is used instead.
    if (alias.isEmpty() || !ctx.data().area(alias)) alias = kClients;
    tables::Cursor* t = ctx.data().area(alias);
    if (t && !t->eof()) {
        clientName_->setText(t->trimmed(u"d11_cname"));
        clientCode_->setText(t->trimmed(u"d11_code"));
    } else {
        tell(ctx, QStringLiteral("구분코드를 확인 하세요!"));
        classChosen();
    }
    siteCode_->setText(siteDialogNextCode(ctx, clientCode_->text()));
    siteCode_->setFocus();
}

// Replaces the entry in the class field by its class value and proposes a client code for it. The
// text is rewritten only when it differs, so running this again on a finished value does not
// disturb the field.
void SiteDialog::classChosen()
{
    AppContext& ctx = context();
    const QString v = classValue(ctx.state, class_->currentText());
    if (v != class_->currentText()) class_->setEditText(v);
    clientCode_->setText(proposeClassCode(ctx, v));
}

// Adds a site, first settling its client: by the code in the panel, then by the exact name, and
// last by storing a new client under that code. The site's own code is settled after that, because
// it depends on the client.
void SiteDialog::addSite()
{
    AppContext& ctx = context();
    const QString name = siteName_->text().trimmed().left(30);
    if (name.isEmpty()) {
        tell(ctx, QStringLiteral("현장명을 입력 하십시요!!"));
        return;
    }
    // Both areas are refreshed first, so a client added elsewhere in the meantime is found and not
    // inserted a second time.
    shell::requery(ctx, kClients);
    shell::requery(ctx, kSites);
    QString client = clientCode_->text().trimmed();
    tables::Cursor* clients = ctx.data().area(kClients);
    const bool known = !client.isEmpty() && clients &&
                       clients->locate([&](const tables::Cursor& r) { return r.trimmed(u"d11_code") == client; });
    if (!known) {
        const QString clientName = clientName_->text().trimmed();
        const bool byName = !clientName.isEmpty() && clients &&
                            clients->locate([&](const tables::Cursor& r) { return r.trimmed(u"d11_cname") == clientName; });
        if (byName) {
            client = clients->trimmed(u"d11_code");
            clientCode_->setText(client);
            // The client is now another one than the code field said, so the site code proposed
            // for the former is replaced by the next one of this client.
            siteCode_->setText(siteDialogNextCode(ctx, client));
        } else {
            // A site needs its client's code; without one nothing is stored.
            if (client.isEmpty()) {
                tell(ctx, QStringLiteral("구분코드를 확인 하세요!"));
                return;
            }
            const int r = shell::데이타처리(ctx, QStringLiteral("insert into tovr110 (d11_code, d11_cname) values (?c, ?n)"),
                                           QStringLiteral("tovr110"), {}, {}, QStringLiteral("W"),
                                           sql::lookupFrom({{QStringLiteral("c"), client}, {QStringLiteral("n"), clientName.left(30)}}));
            if (r != 1) {
                tell(ctx, QStringLiteral("입력 실패!"));
                return;
            }
        }
    }
    QString site = siteCode_->text().trimmed();
    if (!site.isEmpty()) {
        // The code is checked as it will be stored.
        site = QString::number(site.toLongLong()).rightJustified(site.size(), u'0');
        const bool taken = countOf(ctx, QStringLiteral("select count(*) from tovr165 where d11_code = ?c and d16_code = ?s"),
                                  {{QStringLiteral("c"), client}, {QStringLiteral("s"), site}}) != 0;
        if (taken) {
            ctx.state.input_chk = 0;
            tell(ctx, QStringLiteral("이미 등록된 코드입니다"));
            return;
        }
        ctx.state.input_chk = 1;
    } else {
        site = siteDialogNextCode(ctx, client);
    }
    const int r = shell::데이타처리(ctx, QStringLiteral("insert into tovr165 (d11_code, d16_code, d16_cname) values (?c, ?s, ?n)"),
                                   QStringLiteral("tovr165"), {}, {}, QStringLiteral("W"),
                                   sql::lookupFrom({{QStringLiteral("c"), client}, {QStringLiteral("s"), site}, {QStringLiteral("n"), name}}));
    if (r != 1) {
        tell(ctx, QStringLiteral("입력 실패!"));
        return;
    }
    // The field is set before the rebuild, because buildList finds the row to highlight by the
    // codes in the panel.
    siteCode_->setText(site);
    buildList();
    grid_->setFocus();
}

// Takes an edited cell of the list. Plain columns are written at once, and the result says whether
// the text may stay. Client and staff codes always return true, because the search has already put
// the right value into the list.
bool SiteDialog::storeCell(int recno, const QString& field, const QVariant& value, const QVariant& old)
{
    tables::Cursor* l = source();
    if (!l) return true;
    l->go(recno);
    const QString f = field.toLower();
    if (f == u"d11_code" || f == u"d15_code") {
        // These cells search rather than take the typed text.
        l->replace(field, old);
        if (value.toString().trimmed().isEmpty()) {
            refreshRow(rowOfRecno(recno));
            return true;
        }
        // 13 is the key code of Enter, so the typed text is searched as if it had been confirmed
        // in the cell.
        if (f == u"d11_code") clientCell(13, value.toString());
        else staffCell(13, value.toString());
        refreshRow(rowOfRecno(recno));
        return true;
    }
    const QString column = f == u"d16_remk" ? QStringLiteral("d16_remk") : f;
    return updateSite(l->trimmed(u"d11_code"), l->trimmed(u"d16_code"), column, value);
}

bool SiteDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == title_ && event->type() == QEvent::MouseButtonDblClick) {
        DialogValues& dv = context().dialogs;
        dv.showDeleted = !dv.showDeleted;
        fillGrid();
        return true;
    }
    if (watched == clientName_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Keys become the codes clientNameKey expects; only 13 uses the typed name. Returning true
        // keeps Enter from reaching the dialog as well.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) clientNameKey(13);
        else if (key == Qt::Key_F2) clientNameKey(-1);
        else if (key == Qt::Key_F5) clientNameKey(-4);
        else return PickEditDialog::eventFilter(watched, event);
        return true;
    }
    // The event is passed on after the class is worked out, so the combo box still handles losing
    // the focus itself.
    if (watched == class_ && event->type() == QEvent::FocusOut) classChosen();
    return PickEditDialog::eventFilter(watched, event);
}

// ---- opening under ED_name

void openClientDialog(AppContext& ctx)
{
    // form_chk may be empty or hold something that is not a widget; the cast then gives null and
    // the dialog opens without a parent.
    ClientDialog dlg(ctx, qobject_cast<QWidget*>(ctx.state.form_chk.data()));
    // ed_name is set before the modal run so that code called from the dialog can reach it. The
    // dialog lives on the stack, so the pointer is good only until this function returns.
    ctx.state.ed_name = &dlg;
    ctx.runModal(dlg, keys::clientDialog);
}

void openSiteDialog(AppContext& ctx)
{
    SiteDialog dlg(ctx, qobject_cast<QWidget*>(ctx.state.form_chk.data()));
    ctx.state.ed_name = &dlg;
    ctx.runModal(dlg, keys::siteDialog);
}

}  // namespace masterdata
