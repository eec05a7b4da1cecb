/*
 * Puts three developer tools on screen as modal dialogs: a table browser, a launcher and editor
 * for screens, programs and files, and a picker for print layouts. A command button passes its
 * caption as text to one method of its dialog, so code can drive a dialog the way a click does.
 * The table browser leaves the table work to a core object on one work area and redraws itself
 * from that core. The launcher ends its own dialog before it opens another tool or runs anything.
 * The tools pass small signals through the shared context state, such as look_code and
 * message_chk.
 */
#include "tools/screens/DevToolScreens.h"

#include "common/Cp949.h"
#include "context/AppContext.h"
#include "context/RegistryKeys.h"
#include "platform/tables/DataSession.h"
#include "platform/tables/Table.h"
#include "platform/report/LayoutEditor.h"
#include "platform/ui/CursorTableModel.h"
#include "tools/InsertScripts.h"
#include "tools/TableBrowser.h"
#include "tools/screens/CopyScreen.h"
#include "tools/screens/StructureDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStringDecoder>
#include <QTableView>
#include <QVBoxLayout>

namespace tools {

namespace {

// chosenLabel and nameFromLabel share these two pieces, so a text built by one can always be taken
// apart by the other.
const QString kLabelHead = QStringLiteral("선택파일은『");
const QString kLabelTail = QStringLiteral("』입니다.");

// The work form named by form_name among the open windows, or null.
QWidget* workForm(const AppContext& ctx)
{
    // Windows without an object name would match an empty form_name, so that case is ruled out
    // before the search.
    if (ctx.state.form_name.isEmpty()) return nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName().compare(ctx.state.form_name, Qt::CaseInsensitive) == 0) return w;
    return nullptr;
}

// Does nothing when no work form is open, so callers need not check first.
void setWorkFormEnabled(const AppContext& ctx, bool enabled)
{
    if (QWidget* w = workForm(ctx)) w->setEnabled(enabled);
}

// A text file in a plain editor: UTF-8 when it is valid UTF-8, else code page 949, saved
// back in the same encoding, and only when it was changed.
void editText(AppContext& ctx, const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        ctx.prompter().tell(QString(), QStringLiteral("%1 을 열 수 없습니다.").arg(path), prompt::Icon::Stop);
        return;
    }
    // The whole file is read and closed here because the same QFile is opened again for writing at
    // the end.
    const QByteArray bytes = f.readAll();
    f.close();
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    // hasError() means something only after the decoding above has run. A file of plain ASCII
    // counts as UTF-8, so Korean text added to it is saved as UTF-8.
    const bool isUtf8 = !utf8.hasError();
    if (!isUtf8) text = cp949::decode(bytes);
    QDialog dlg;
    dlg.setWindowTitle(path);
    auto* lay = new QVBoxLayout(&dlg);
    auto* edit = new QPlainTextEdit(text, &dlg);
    lay->addWidget(edit);
    auto* bb = new QDialogButtonBox(&dlg);
    bb->addButton(QStringLiteral("저장"), QDialogButtonBox::AcceptRole);
    bb->addButton(QStringLiteral("닫기"), QDialogButtonBox::RejectRole);
    lay->addWidget(bb);
    QObject::connect(bb, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(bb, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    dlg.resize(800, 600);
    // Text equal to what was loaded counts as unchanged and leaves the file alone, even when the
    // save button closed the editor.
    if (ctx.runModal(dlg, QStringLiteral("text editor")) != QDialog::Accepted || edit->toPlainText() == text) return;
    const QByteArray out = isUtf8 ? edit->toPlainText().toUtf8() : cp949::encode(edit->toPlainText());
    // A failed open and a write shorter than the encoded text end in the same message.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(out) != out.size())
        ctx.prompter().tell(QString(), QStringLiteral("%1 을 저장할 수 없습니다.").arg(path), prompt::Icon::Stop);
}

}  // namespace

QString chosenLabel(const QString& name) { return kLabelHead + name + kLabelTail; }

// Each piece is cut off only when it is there, so a bare name comes back as it is.
// "선택파일은『abc』입니다." gives "abc", and the label of an empty name gives an empty string.
QString nameFromLabel(const QString& label)
{
    QString n = label;
    if (n.startsWith(kLabelHead)) n = n.mid(kLabelHead.size());
    if (n.endsWith(kLabelTail)) n.chop(kLabelTail.size());
    return n;
}

// ---- the table browser

TableBrowserScreen::TableBrowserScreen(AppContext& ctx, QWidget* parent)
    : QDialog(parent), ctx_(ctx), core_(std::make_unique<TableBrowser>(ctx))
{
    setObjectName(QStringLiteral("DBF_확인"));
    setWindowTitle(QStringLiteral("DBF_확인"));
    // Without the title bar's close button the usual way out is 종료, which lets the core finish its
    // work on the table.
    setWindowFlags(windowFlags() & ~Qt::WindowCloseButtonHint);
    auto* lay = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("총자료수"), this), 0, 0);
    count_ = new QLineEdit(this);
    count_->setReadOnly(true);
    top->addWidget(count_, 0, 1);
    top->addWidget(new QLabel(QStringLiteral("찾아가기"), this), 0, 2);
    goTo_ = new QSpinBox(this);
    // A placeholder range; refresh() sets the real one from the record count.
    goTo_->setRange(1, 1);
    top->addWidget(goTo_, 0, 3);
    auto* up = new QPushButton(QStringLiteral("▲"), this);
    up->setObjectName(QStringLiteral("Command1"));
    auto* down = new QPushButton(QStringLiteral("▼"), this);
    down->setObjectName(QStringLiteral("Command2"));
    top->addWidget(up, 0, 4);
    top->addWidget(down, 0, 5);
    top->addWidget(new QLabel(QStringLiteral("이름"), this), 1, 0);
    path_ = new QLineEdit(this);
    path_->setReadOnly(true);
    top->addWidget(path_, 1, 1, 1, 5);
    // The labels take grid columns 0, 2 and 4 and the boxes columns 1, 3 and 5, all in row 2.
    for (int i = 0; i < 3; ++i) {
        top->addWidget(new QLabel(QStringLiteral("조 건 %1").arg(i + 1), this), 2, i * 2);
        conditions_[i] = new QComboBox(this);
        conditions_[i]->setObjectName(QStringLiteral("Combo%1").arg(i + 1));
        top->addWidget(conditions_[i], 2, i * 2 + 1);
    }
    shown_ = new QCheckBox(QStringLiteral("삭제 표시"), this);
    top->addWidget(shown_, 1, 6);
    lay->addLayout(top);
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("grid1"));
    model_ = new ui::CursorTableModel(this);
    grid_->setModel(model_);
    ui::bindGrid(grid_, model_);
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    lay->addWidget(grid_, 1);
    auto* buttons = new QHBoxLayout;
    // The captions are also the commands that press() hands to the core, so changing one here
    // changes the command that is sent.
    for (const char* caption : {"추가", "종료", "Pack", "Zap", "DBF_선택", "정렬", "복사", "필드수정", "옮겨오기", "사이추가"}) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        // Keeps Enter in one of the boxes from pressing a button by default.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        // Kept because the focus goes to this button when there are no records.
        if (b->text() == u"종료") end_ = b;
        connect(b, &QPushButton::clicked, this, [this, b] { press(b->text()); });
    }
    lay->addLayout(buttons);
    connect(up, &QPushButton::clicked, this, [this] { page(-TableBrowser::kPage); });
    connect(down, &QPushButton::clicked, this, [this] { page(TableBrowser::kPage); });
    // Fires when the typing is finished, not on each digit, so the table is not moved to
    // half-typed positions.
    connect(goTo_, &QSpinBox::editingFinished, this, [this] {
        core_->goToPosition(goTo_->value());
        showCurrent();
    });
    // A full refresh is needed here, because the set of columns also depends on whether deleted
    // records are hidden.
    connect(shown_, &QCheckBox::toggled, this, [this](bool on) {
        core_->showDeleted(on);
        refresh();
    });
    // The way back from the grid to the position box: the core is told the record number and
    // returns the value to show. The blocker keeps this update from looking like an entry by the
    // user.
    connect(model_, &ui::CursorTableModel::currentRecordChanged, this, [this](int recno) {
        const QSignalBlocker block(goTo_);
        goTo_->setValue(core_->rowChanged(recno));
        // The colour rule compares with no_recno while painting, so the grid is painted again
        // after the core has handled the move.
        model_->repaint();
    });
    connect(grid_, &QWidget::customContextMenuRequested, this,
            [this] { ctx_.prompter().tell(QStringLiteral("확인"), core_->widthListing(), prompt::Icon::Question); });
    // The record whose number is in no_recno gets the yellow colour and all others the blue one.
    // The rule reads the state at each call, so it need not be set again after a move.
    model_->setColourRule([this](const tables::Cursor&, int recno, int) {
        return ui::CellColours{recno == ctx_.state.no_recno ? QColor(240, 208, 48) : QColor(40, 148, 255), {}};
    });
    // Gives the core a way to ask for a new structure without knowing about dialogs; a cancelled
    // dialog comes back as an empty optional.
    core_->setStructureEditor([this](const tables::Structure& st) { return editStructure(ctx_, st); });
    // The browser starts with its work area closed, so a table that another tool left there is not
    // carried over. Merely creating this screen therefore closes that area.
    ctx_.data().close(TableBrowser::kArea);
    resize(1018, 715);
}

// Defined here because the header only declares TableBrowser, and the unique_ptr needs the
// complete type to delete it.
TableBrowserScreen::~TableBrowserScreen() = default;

// Rebuilds the grid and the boxes from the core's present state. It also works with no table: the
// column list stays empty and the model gets a null cursor.
void TableBrowserScreen::refresh()
{
    tables::Table* t = core_->table();
    QList<ui::GridColumn> cols;
    if (t) {
        for (const tables::Field& f : t->structure()) {
            ui::GridColumn c(f.name, f.name, TableBrowser::columnWidth(f), {}, true);
            // Number fields are set to the right and all other types are centred.
            const bool number = f.type == tables::FieldType::Numeric || f.type == tables::FieldType::Float ||
                                f.type == tables::FieldType::Integer || f.type == tables::FieldType::Currency ||
                                f.type == tables::FieldType::Double;
            c.alignment = (number ? Qt::AlignRight : Qt::AlignHCenter) | Qt::AlignVCenter;
            cols.append(c);
        }
        // The delete mark is worth a column only while deleted records can be seen.
        if (!ctx_.data().hideDeleted()) cols.append(ui::GridColumn::deleteMarkColumn());
    }
    model_->setCursor(t);
    model_->setColumns(cols);
    for (int i = 0; i < cols.size(); ++i) grid_->setColumnWidth(i, cols[i].width);
    QFont bold = grid_->horizontalHeader()->font();
    bold.setBold(true);
    grid_->horizontalHeader()->setFont(bold);
    const int n = core_->recordCount();
    count_->setText(QLocale(QLocale::English).toString(n));
    // The upper end is at least 1, so an empty table gives the range 1 to 1 and not an inverted
    // one.
    goTo_->setRange(1, std::max(1, n));
    path_->setText(core_->path());
    const QStringList items = core_->conditionItems();
    // Each box keeps its choice by text, not by position, since the items may differ now. A text
    // that is gone gives index -1, which becomes 0, the first item.
    for (QComboBox* c : conditions_) {
        const QString was = c->currentText();
        const QSignalBlocker block(c);
        c->clear();
        c->addItems(items);
        c->setCurrentIndex(std::max<int>(0, int(items.indexOf(was))));
    }
    // With no records there is no position to go to, so the box leaves the focus order and the 종료
    // button gets the focus in place of the grid.
    goTo_->setFocusPolicy(n == 0 ? Qt::NoFocus : Qt::StrongFocus);
    if (n == 0) end_->setFocus(); else grid_->setFocus();
}

// Brings the grid to the core's record after a move that did not start in the grid; the core must
// have moved before this is called.
void TableBrowserScreen::showCurrent()
{
    model_->followCursor();
    model_->repaint();
    const int row = model_->rowOfRecno(ctx_.state.no_recno);
    // A negative row means the record is not among the rows shown, and the grid then stays where
    // it is.
    if (row >= 0) grid_->scrollTo(model_->index(row, 0), QAbstractItemView::PositionAtCenter);
    grid_->setFocus();
}

// Moves by delta records, where a negative delta goes up. The start is the value in the position
// box, and pageTarget gets the record count to work out the target.
void TableBrowserScreen::page(int delta)
{
    const int n = core_->recordCount();
    if (n == 0) {
        end_->setFocus();
        return;
    }
    const int target = TableBrowser::pageTarget(goTo_->value(), delta, n);
    goTo_->setValue(target);
    // setValue() does not raise editingFinished, so the core has to be moved explicitly.
    core_->goToPosition(target);
    showCurrent();
}

// Every command goes through here. The conditions are handed over first, so the core works with
// what the boxes show at the moment of the click.
void TableBrowserScreen::press(const QString& button)
{
    QStringList conditions;
    for (QComboBox* c : conditions_) conditions << c->currentText();
    core_->setConditions(conditions);
    // Stays true when the core throws, so after the error message the browser remains open and is
    // refreshed.
    bool goesOn = true;
    try {
        goesOn = core_->exe(button);
    } catch (const tables::Error& e) {
        ctx_.prompter().tell(QString(), e.message(), prompt::Icon::Stop);
    }
    if (!goesOn && button != u"종료") goesOn = !core_->exe(QStringLiteral("종료"));
    if (!goesOn) {
        // The model lets go of its cursor before the dialog ends, so the grid cannot read a table
        // that the core has closed.
        model_->setCursor(nullptr);
        accept();
        return;
    }
    refresh();
}

void openTableBrowser(AppContext& ctx)
{
    TableBrowserScreen screen(ctx);
    // A table is chosen before the window is shown. When none was opened, the window does not
    // appear at all.
    screen.press(QStringLiteral("DBF_선택"));
    if (screen.core().table()) ctx.runModal(screen, keys::tableBrowser);
    // Catches a way out that does not pass through press(), such as Escape: a table still open in
    // the core is ended here.
    if (screen.core().table()) screen.core().exe(QStringLiteral("종료"));
}

// ---- the program editor

ProgramEditor::ProgramEditor(AppContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx)
{
    setObjectName(QStringLiteral("EDIT0"));
    setWindowTitle(QStringLiteral("Program Edit."));
    setWindowFlags(windowFlags() & ~Qt::WindowCloseButtonHint);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(new QLabel(QStringLiteral("확장자별 파일 선택"), this));
    auto* kinds = new QHBoxLayout;
    // These captions are the codes that kind() compares with.
    for (const char* k : {"SCX", "PRG", "DBF", "FRX", "ETC", "VCX", "취소"}) {
        auto* b = new QPushButton(QString::fromUtf8(k), this);
        b->setAutoDefault(false);
        kinds->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, b] { kind(b->text()); });
    }
    lay->addLayout(kinds);
    label2_ = new QLabel(this);
    label2_->setObjectName(QStringLiteral("Label2"));
    // The label and the action buttons stay hidden until kind() has a name to act on.
    label2_->hide();
    lay->addWidget(label2_);
    actions_ = new QWidget(this);
    actions_->setObjectName(QStringLiteral("Optrun1"));
    auto* al = new QHBoxLayout(actions_);
    // The last caption has two spaces inside, and action() compares it exactly; the cancel button
    // in the row above has none.
    for (const char* a : {"실행후 돌아가기", "수정후 돌아가기", "수정후 다시시작", "취  소"}) {
        auto* b = new QPushButton(QString::fromUtf8(a), actions_);
        b->setAutoDefault(false);
        al->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, b] { action(b->text()); });
    }
    actions_->hide();
    lay->addWidget(actions_);
    // The work form is locked from here until finish() enables or releases it.
    setWorkFormEnabled(ctx_, false);
}

// Ends the editor in one of two ways: the work form is enabled again, or with release it is
// deleted once control is back in the event loop. accept() does not destroy the dialog, so callers
// may go on using its members afterwards.
void ProgramEditor::finish(bool release)
{
    if (release) {
        if (QWidget* w = workForm(ctx_)) w->deleteLater();
    } else {
        setWorkFormEnabled(ctx_, true);
    }
    accept();
}

void ProgramEditor::kind(const QString& code)
{
    if (code == u"취소") return finish();
    if (code == u"DBF") {
        // finish() comes first so that the work form is enabled again when the browser opens. The
        // browser runs inside this call, before the click handler returns.
        finish();
        ctx_.screens.open(keys::tableBrowser, ctx_);
        return;
    }
    if (code == u"VCX" || code == u"FRX") {
        if (code == u"FRX" && ctx_.screens.has(keys::layoutPicker)) {
            // A false message_chk makes openLayoutPicker() show its file dialog at once.
            ctx_.state.message_chk = false;
            finish();
            ctx_.screens.open(keys::layoutPicker, ctx_);
            return;
        }
        // Reached for VCX, and for FRX when no layout picker is registered.
        ctx_.prompter().tell(QString(), QStringLiteral("클래스와 화면은 프로그램에 들어 있어 여기서 고칠 수 없습니다."));
        return finish();
    }
    // action() decides by this code what running or editing the chosen name means.
    kind_ = code;
    QString name;
    // ETC yields a file path, while SCX and PRG yield a name from the registries.
    if (code == u"ETC") {
        prompt::FileDialog d;
        d.title = QStringLiteral("READ FILE");
        d.folder = ctx_.folder.root();
        name = ctx_.prompter().openFile(d);
    } else {
        QStringList names = code == u"SCX" ? ctx_.screens.names() : ctx_.programs.names();
        // The script file is added to the program names by hand; action() recognises it by this
        // name and treats it as a file.
        if (code == u"PRG") names.append(kScriptFile);
        const int i = ctx_.prompter().choose({QStringLiteral("READ FILE"), QString(), names, 0});
        // An index outside the list leaves the name empty, which hides the label and the action
        // buttons below.
        if (i >= 0 && i < names.size()) name = names[i];
    }
    label2_->setText(chosenLabel(name));
    label2_->setVisible(!name.isEmpty());
    actions_->setVisible(!name.isEmpty());
    chosen_ = name;
}

void ProgramEditor::action(const QString& caption)
{
    // The name is read back from the label, so what the user sees is what gets acted on.
    const QString name = nameFromLabel(label2_->text());
    // Set before the caption is looked at, so look_code also changes on cancel.
    ctx_.state.look_code = name;
    if (caption == u"취  소" || name.isEmpty()) {
        label2_->hide();
        actions_->hide();
        return;
    }
    // The work form is released, not enabled, because the application's event loop is told to quit
    // right after.
    if (caption == u"수정후 다시시작") {
        finish(true);
        QCoreApplication::quit();
        return;
    }
    // A file chosen under ETC is not the script here, even if it has the same name.
    const bool isScript = kind_ == u"PRG" && name.compare(kScriptFile, Qt::CaseInsensitive) == 0;
    if (caption == u"실행후 돌아가기") {
        // The work form must be enabled again before a screen or program starts. ETC has no branch
        // below, so for a plain file this only closes the editor.
        finish();
        if (kind_ == u"SCX") {
            ctx_.screens.open(name, ctx_);
        } else if (kind_ == u"PRG") {
            // A program's arguments follow its name; a generator works on area 62.
            QStringList words = name.split(u' ', Qt::SkipEmptyParts);
            // For example, "makeabc x y" runs makeabc with the arguments x and y. As it starts
            // with "make", area 62 must hold an open table and is selected first.
            const QString program = words.takeFirst();
            const bool onTable = program.startsWith(u"make", Qt::CaseInsensitive) || isScript;
            if (onTable) {
                if (!ctx_.data().area(TableBrowser::kArea)) {
                    ctx_.prompter().tell(QString(), QStringLiteral("62번 작업 영역(dbf_FNAME)에 열린 테이블이 없습니다."), prompt::Icon::Stop);
                    return;
                }
                ctx_.data().select(TableBrowser::kArea);
            }
            // The script file is not run under its own name; the program registered as report2
            // runs in its place.
            ctx_.programs.run(isScript ? keys::report2 : program, ctx_, words);
        }
        return;
    }
    // 수정후 돌아가기
    finish();
    // Only files can be edited here. Names of registered screens and programs fall through to the
    // message at the end.
    if (kind_ == u"ETC" || isScript) {
        // An ETC name is already a path from the file dialog, while the script's name is resolved
        // against the working folder.
        const QString path = kind_ == u"ETC" ? name : ctx_.folder.resolve(kScriptFile);
        if (kind_ == u"ETC" && QFileInfo(path).suffix().compare(u"dbf", Qt::CaseInsensitive) == 0) {
            try {
                // The structure first (exclusive), then the records in the editable browse window.
                {
                    tables::Table& t = ctx_.data().openTable(TableBrowser::kArea, TableBrowser::kAlias, path, tables::OpenMode::Exclusive);
                    // A cancelled structure dialog gives no value, and the table keeps its
                    // structure.
                    if (auto changed = editStructure(ctx_, t.structure())) t.changeStructure(*changed);
                    // The exclusive opening ends here, and the inner block ends with it so that
                    // its table reference cannot be used after the close.
                    ctx_.data().close(TableBrowser::kArea);
                }
                // Deleted records are shown while the records are browsed.
                ctx_.data().setHideDeleted(false);
                tables::Table& t = ctx_.data().openTable(TableBrowser::kArea, TableBrowser::kAlias, path);
                browseCursor(ctx_, {TableBrowser::kAlias, &t, true, true});
            } catch (const tables::Error& e) {
                ctx_.prompter().tell(QString(), e.message(), prompt::Icon::Stop);
            }
            // Runs after success and after an error alike. Hiding of deleted records is then
            // switched on, whatever it was before.
            ctx_.data().close(TableBrowser::kArea);
            ctx_.data().setHideDeleted(true);
            return;
        }
        editText(ctx_, path);
        if (kind_ == u"ETC") ctx_.prompter().tell(QString(), QStringLiteral("기타"));
        return;
    }
    ctx_.prompter().tell(QString(), QStringLiteral("%1 은(는) 프로그램에 들어 있어 여기서 고칠 수 없습니다.").arg(name));
}

void openProgramEditor(AppContext& ctx)
{
    ProgramEditor editor(ctx);
    ctx.runModal(editor, keys::programEditor);
}

// ---- the layout picker

LayoutPicker::LayoutPicker(AppContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx)
{
    setObjectName(QStringLiteral("FRX_확인"));
    setWindowTitle(QStringLiteral("FRX_확인"));
    setWindowFlags(windowFlags() & ~Qt::WindowCloseButtonHint);
    auto* lay = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("이름"), this));
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("Text1"));
    name_->setReadOnly(true);
    row->addWidget(name_, 1);
    lay->addLayout(row);
    auto* buttons = new QHBoxLayout;
    for (const char* caption : {"FRX_선택", "복사", "종료"}) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setAutoDefault(false);
        buttons->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, b] { press(b->text()); });
    }
    lay->addLayout(buttons);
    resize(600, 140);
}

void LayoutPicker::press(const QString& button)
{
    // The folder in which the file dialog starts.
    const QString folder = ctx_.folder.resolve(QStringLiteral("PRINT"));
    if (button == u"FRX_선택") {
        prompt::FileDialog d;
        d.folder = folder;
        d.extension = QStringLiteral("layout");
        const QString path = ctx_.prompter().openFile(d);
        if (path.isEmpty()) {
            // A cancelled choice leaves "종료" in look_code and keeps the name box as it was.
            ctx_.state.look_code = QStringLiteral("종료");
            return;
        }
        name_->setText(path);
        // Another kind of file may stand in the name box, but only a .layout file goes on to the
        // layout editor.
        if (QFileInfo(path).suffix().compare(u"layout", Qt::CaseInsensitive) != 0) return;
        // Lets the layout editor run its windows through the application's own modal runner.
        const report::RunModal run = [this](QObject& w, const QString& n) { return ctx_.runModal(w, n); };
        // The layout is named by its place under PRINT without the suffix: "a.b.layout" becomes
        // "PRINT\a.b", since completeBaseName() cuts only the last suffix.
        const report::EditResult r = report::editLayout(report::Reports(ctx_.folder),
                                                        QStringLiteral("PRINT\\") + QFileInfo(path).completeBaseName(),
                                                        ctx_.prompter(), run);
        if (!r.ok) ctx_.prompter().tell(QString(), r.error, prompt::Icon::Stop);
    } else if (button == u"복사") {
        prompt::FileDialog d;
        d.title = QStringLiteral("OPEN");
        d.extension = QStringLiteral("layout");
        d.defaultName = name_->text();
        // With no layout chosen yet there is nothing to copy, so the save dialog is skipped.
        QString target = name_->text().isEmpty() ? QString() : ctx_.prompter().saveFile(d);
        if (!target.isEmpty()) {
            // "abc" becomes "abc.layout", while a name that already has a suffix keeps it.
            if (QFileInfo(target).suffix().isEmpty()) target += QStringLiteral(".layout");
            // QFile::copy() does not overwrite, so an existing target has to go first.
            QFile::remove(target);
            if (!QFile::copy(name_->text(), target))
                ctx_.prompter().tell(QString(), QStringLiteral("%1 을 만들 수 없습니다.").arg(target), prompt::Icon::Stop);
        }
        ctx_.prompter().tell(QStringLiteral("확인"), target, prompt::Icon::Question);
    } else if (button == u"종료") {
        placeFrameAfterTool(ctx_);
        ctx_.state.look_code.clear();
        accept();
    }
}

void openLayoutPicker(AppContext& ctx)
{
    LayoutPicker picker(ctx);
    // message_chk is false when the program editor sent the user here. It is set to true before
    // the file dialog, so the next opening starts with the picker itself.
    if (!ctx.state.message_chk) {
        ctx.state.message_chk = true;
        picker.press(QStringLiteral("FRX_선택"));
    }
    ctx.runModal(picker, keys::layoutPicker);
}

// The program editor finds the other two tools through these keys. Without the layoutPicker entry
// its FRX button would only give a message.
void registerDevToolScreens(ScreenRegistry& registry)
{
    registry.add(keys::layoutPicker, openLayoutPicker);
    registry.add(keys::programEditor, openProgramEditor);
    registry.add(keys::tableBrowser, openTableBrowser);
}

}  // namespace tools
