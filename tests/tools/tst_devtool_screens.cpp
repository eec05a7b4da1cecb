// The developer tools' screens offscreen: the program editor's kinds and endings, the
// layout picker, the table browser's buttons, grid and paging, the structure dialog.
#include "tools/screens/DevToolScreens.h"
#include "tools/screens/StructureDialog.h"
#include "tools/screens/CopyScreen.h"
#include "tools/InsertScripts.h"
#include "tools/TableBrowser.h"

#include "context/RegistryKeys.h"
#include "platform/tables/DataSession.h"
#include "platform/tables/Table.h"
#include "platform/ui/CursorTableModel.h"
#include "shell/Frame.h"

#include "support/ContextFixture.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QtTest>

using testsupport::ContextFixture;

namespace {

// A station with a work form and a frame around it. Tests script the answers first, open the
// editor through editor(), and look at the prompter, the state and the form after it has closed.
struct Station : ContextFixture {
    QWidget workForm;
    shell::Frame frame;
    Station()
    {
        tools::registerToolScreens(ctx->screens);
        tools::registerToolPrograms(ctx->programs);
        // The object name equals state.form_name, which ties this form to the editor: it must be
        // disabled while the editor is open and enabled again afterwards.
        workForm.setObjectName("rchul");
        workForm.show();
        ctx->state.form_name = "rchul";
        ctx->frame = &frame;
    }
    // A table of n records (code 1..n) in MADBF.
    QString table(int n)
    {
        const QString path = ctx->folder.resolve(u"MADBF\\T.DBF");
        QDir().mkpath(QFileInfo(path).absolutePath());
        tables::Table::create(path, {{"code", tables::FieldType::Numeric, 4, 0}, {"name", tables::FieldType::Character, 8, 0}});
        // The table is released when the function returns, so the browser can open the file
        // afterwards. With n = 0 the loop adds nothing and the file has a structure but no
        // records.
        auto t = tables::Table::open(path, tables::OpenMode::Exclusive);
        for (int i = 1; i <= n; ++i) t->appendRecord({{"code", i}, {"name", QStringLiteral("이름%1").arg(i)}});
        return path;
    }
    // Runs the editor with `steps` while it is open.
    void editor(const std::function<void(tools::ProgramEditor&)>& steps)
    {
        modals.on(keys::programEditor, [&](QObject& w) -> int {
            auto& e = static_cast<tools::ProgramEditor&>(w);
            // The checks return without a value when they fail, so they run in a lambda of their
            // own inside the handler, which must return an int.
            [&] {
                QVERIFY(!workForm.isEnabled());
                steps(e);
            }();
            return 0;
        });
        QVERIFY(ctx->screens.open(keys::programEditor, *ctx));
    }
};

}  // namespace

class DevToolScreensTest : public QObject {
    Q_OBJECT
private slots:
    void cancelFirstOnlyClosesAndEnables();
    void programsListedAndRunWithArguments();
    void runOnATextFileRunsNothing();
    void builtInFormsCannotBeEdited();
    void textFileEditedInItsEncoding();
    void layoutPickerCancelledStaysOpenEmpty();
    void tableBrowserThroughTheEditor();
    void emptyTableHandsFocusToEnd();
    void structureDialogButtons();
};

void DevToolScreensTest::cancelFirstOnlyClosesAndEnables()
{
    Station s;
    s.editor([&](tools::ProgramEditor& e) { e.kind("취소"); });
    QVERIFY(s.workForm.isEnabled());
    // The editor was the only modal that ran.
    QCOMPARE(s.modals.ran(), QStringList{keys::programEditor});
    QCOMPARE(s.prompter.shown().size(), 0);
}

void DevToolScreensTest::programsListedAndRunWithArguments()
{
    Station s;
    QStringList seen;
    s.ctx->programs.add("echo", [&](AppContext&, const QStringList& args) { seen = args; return QVariant(); });
    const QStringList programs = s.ctx->programs.names();
    QVERIFY(programs.contains("make_sql1") && programs.contains("echo"));
    // The pick list is answered by position. The index comes from names(), so the test relies on
    // the list having the same order.
    s.prompter.answer(int(programs.indexOf("echo")));
    s.editor([&](tools::ProgramEditor& e) {
        e.kind("PRG");
        QCOMPARE(s.prompter.last().title, QString("READ FILE"));
        QCOMPARE(s.prompter.last().options.last(), tools::kScriptFile);
        QCOMPARE(e.label2()->text(), QString("선택파일은『echo』입니다."));
        // Arguments typed after the name.
        e.label2()->setText(tools::chosenLabel("echo SONGJANG NHND1"));
        e.action("실행후 돌아가기");
    });
    QCOMPARE(seen, (QStringList{"SONGJANG", "NHND1"}));
    QVERIFY(s.workForm.isEnabled());

    // A generator with area 62 empty says so and writes nothing.
    s.prompter.answer(int(programs.indexOf("make_sql")));
    s.editor([&](tools::ProgramEditor& e) {
        e.kind("PRG");
        e.label2()->setText(tools::chosenLabel("make_sql SONG"));
        e.action("실행후 돌아가기");
    });
    QVERIFY(s.prompter.last().text.contains("62"));
    QVERIFY(!QFile::exists(s.dir.filePath("TEST/MAKE_SQL.DBF")));

    // A name nothing registered.
    s.prompter.answer(0);
    // The pick only brings up the run choice. The label is then overwritten with a name that is
    // not in the list, and that name is the one looked up.
    s.editor([&](tools::ProgramEditor& e) {
        e.kind("PRG");
        e.label2()->setText(tools::chosenLabel("nothing_here"));
        e.action("실행후 돌아가기");
    });
    QCOMPARE(s.prompter.last().text, QString("사용할 수 없는 메뉴입니다."));
}

void DevToolScreensTest::runOnATextFileRunsNothing()
{
    Station s;
    const QString file = s.dir.filePath("notes.txt");
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The content would be a real command if the file were run, so the missing MAKE_SQL.DBF below
    // shows that it was not.
    f.write("make_sql SONG\n");
    f.close();
    s.prompter.file(file);
    s.editor([&](tools::ProgramEditor& e) {
        e.kind("ETC");
        QCOMPARE(s.prompter.fileDialogs().last().title, QString("READ FILE"));
        e.action("실행후 돌아가기");
    });
    QVERIFY(s.workForm.isEnabled());
    QCOMPARE(s.prompter.shown().size(), 1);  // the dialog only
    QVERIFY(!QFile::exists(s.dir.filePath("TEST/MAKE_SQL.DBF")));
    // A cancelled dialog leaves the run/modify choice hidden.
    s.prompter.file(QString());
    s.editor([&](tools::ProgramEditor& e) {
        e.kind("ETC");
        QVERIFY(e.label2()->isHidden());
        // After a cancelled file dialog the editor is still open and has to be closed by its own
        // button.
        e.kind("취소");
    });
}

void DevToolScreensTest::builtInFormsCannotBeEdited()
{
    Station s;
    for (const char* kind : {"SCX", "PRG"}) {
        s.prompter.answer(0);
        s.editor([&](tools::ProgramEditor& e) {
            e.kind(kind);
            e.action("수정후 돌아가기");
        });
        QVERIFY(s.prompter.last().text.contains("고칠 수 없습니다"));
        QVERIFY(s.workForm.isEnabled());
    }
    // The VCX kind needs neither a pick nor an action: it is refused as soon as it is chosen.
    s.editor([&](tools::ProgramEditor& e) { e.kind("VCX"); });
    QVERIFY(s.prompter.last().text.contains("고칠 수 없습니다"));
    QVERIFY(s.workForm.isEnabled());
}

void DevToolScreensTest::textFileEditedInItsEncoding()
{
    Station s;
    // Code page 949 bytes (not UTF-8): "가" then a line.
    const QByteArray cp = QByteArray("\xb0\xa1 one\n", 7);
    const QString file = s.dir.filePath("a.prg");
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(cp);
    f.close();
    s.prompter.file(file);
    s.modals.on("text editor", [](QObject& w) {
        auto* edit = w.findChild<QPlainTextEdit*>();
        // qFail records the failure without returning, so it can be used in a handler that returns
        // an int.
        if (!edit || edit->toPlainText() != QString("가 one\n")) QTest::qFail("not read as code page 949", __FILE__, __LINE__);
        edit->appendPlainText("나");
        return int(QDialog::Accepted);
    });
    s.editor([&](tools::ProgramEditor& e) {
        e.kind("ETC");
        e.action("수정후 돌아가기");
    });
    QCOMPARE(s.prompter.last().text, QString("기타"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    // appendPlainText starts a new paragraph, so after the final line feed comes another and then
    // the two bytes of "나": 7 + 1 + 2 = 10. The text went back in code page 949, with no carriage
    // returns added.
    QCOMPARE(f.readAll(), QByteArray("\xb0\xa1 one\n\n\xb3\xaa", 10));
}

void DevToolScreensTest::layoutPickerCancelledStaysOpenEmpty()
{
    Station s;
    // An empty name stands for a cancelled file dialog. The picker opens all the same, with its
    // name box empty.
    s.prompter.file(QString());
    s.modals.on(keys::layoutPicker, [&](QObject& w) {
        auto& p = static_cast<tools::LayoutPicker&>(w);
        if (!p.nameBox()->text().isEmpty()) QTest::qFail("name box not empty", __FILE__, __LINE__);
        // "복사" with nothing chosen only shows the empty box.
        p.press("복사");
        p.press("종료");
        return 0;
    });
    s.editor([&](tools::ProgramEditor& e) { e.kind("FRX"); });
    QCOMPARE(s.prompter.fileDialogs().first().folder, s.ctx->folder.resolve(u"PRINT"));
    // The box comes from the copy button: titled as a confirmation, with the empty name as its
    // text.
    QCOMPARE(s.prompter.last().title, QString("확인"));
    QCOMPARE(s.prompter.last().text, QString());
    QVERIFY(s.ctx->state.message_chk);
    QVERIFY(s.ctx->state.look_code.isEmpty());
    // After the picker closes, the frame must be back at its place, size and default menu.
    QCOMPARE(s.frame.position(), QPoint(0, 0));
    QCOMPARE(s.frame.size(), QSize(1018, 715));
    QVERIFY(s.frame.defaultMenu());
}

void DevToolScreensTest::tableBrowserThroughTheEditor()
{
    Station s;
    const QString path = s.table(40);
    s.prompter.file(path);
    s.modals.on(keys::tableBrowser, [&](QObject& w) -> int {
        auto& b = static_cast<tools::TableBrowserScreen&>(w);
        [&] {
        QCOMPARE(b.core().table()->recordCount(), 40);
        QCOMPARE(b.grid()->model()->columnCount(), 2);
        QCOMPARE(b.grid()->columnWidth(0), 7 * 5 + 3);
        QCOMPARE(b.grid()->model()->data(b.grid()->model()->index(0, 0), Qt::TextAlignmentRole).toInt() & Qt::AlignRight, int(Qt::AlignRight));
        // Row 0 is the current record and row 1 is not, so the same column must show two different
        // backgrounds.
        const QColor current = b.grid()->model()->data(b.grid()->model()->index(0, 1), Qt::BackgroundRole).value<QColor>();
        const QColor other = b.grid()->model()->data(b.grid()->model()->index(1, 1), Qt::BackgroundRole).value<QColor>();
        QCOMPARE(current, QColor(240, 208, 48));
        QCOMPARE(other, QColor(40, 148, 255));
        // Paging: up at 10 stays, down 10 -> 28, down again stays (46 > 40).
        b.goTo()->setValue(10);
        b.page(-18);
        QCOMPARE(b.goTo()->value(), 10);
        b.page(18);
        QCOMPARE(b.goTo()->value(), 28);
        // The record number in the shared state follows the box.
        QCOMPARE(s.ctx->state.no_recno, 28);
        b.page(18);
        QCOMPARE(b.goTo()->value(), 28);
        // An edit in the grid goes straight into the file.
        QVERIFY(b.grid()->model()->setData(b.grid()->model()->index(0, 1), "새이름"));
        b.resize(1018, 715);
        b.grab().save(QStringLiteral(TEST_BUILD_DIR "/dbf_browser.png"));
        s.prompter.yes();
        b.press("추가");
        QCOMPARE(b.core().recordCount(), 41);
        }();
        // Pressed outside the inner lambda, so the browser is closed even when a check above has
        // failed.
        b.press("종료");
        return 0;
    });
    s.editor([&](tools::ProgramEditor& e) { e.kind("DBF"); });
    QVERIFY(s.workForm.isEnabled());
    QCOMPARE(s.prompter.fileDialogs().first().folder, s.ctx->folder.resolve(u"MADBF"));
    QCOMPARE(s.prompter.fileDialogs().first().nameLabel, QString("화일이름(N)"));
    // The file is opened afresh after the browser has closed, so the edit and the added record are
    // read from disk and not from the grid.
    auto t = tables::Table::open(path);
    t->go(1);
    QCOMPARE(t->trimmed(u"name"), QString("새이름"));
    QCOMPARE(t->recordCount(), 41);
    QVERIFY(!s.ctx->data().area(tools::TableBrowser::kArea));
    QVERIFY(s.frame.defaultMenu());

    // A cancelled first choice ends the browser at once.
    s.prompter.file(QString());
    s.editor([&](tools::ProgramEditor& e) { e.kind("DBF"); });
    // The count is still 1 from the first part, so the cancelled choice did not bring up the
    // browser.
    QCOMPARE(s.modals.ran().count(keys::tableBrowser), 1);
    QVERIFY(s.ctx->state.look_code.isEmpty());
}

void DevToolScreensTest::emptyTableHandsFocusToEnd()
{
    Station s;
    const QString path = s.table(0);
    tools::TableBrowserScreen b(*s.ctx);
    b.show();
    s.prompter.file(path);
    b.press("DBF_선택");
    // A widget has the focus only in the active window, so the browser is made active before
    // paging.
    QApplication::setActiveWindow(&b);
    b.page(18);
    QPushButton* end = nullptr;
    for (QPushButton* p : b.findChildren<QPushButton*>())
        if (p->text() == u"종료") end = p;
    QVERIFY(end);
    // The focus may arrive through the event loop, so the check is repeated until it holds or the
    // time runs out.
    QTRY_VERIFY(end->hasFocus());
    QCOMPARE(b.goTo()->focusPolicy(), Qt::NoFocus);
    b.press("종료");
}

void DevToolScreensTest::structureDialogButtons()
{
    const tables::Structure start{{"A", tables::FieldType::Character, 5, 0}, {"B", tables::FieldType::Numeric, 6, 2}};
    tools::StructureDialog d(start);
    // The steps give A, B, FIELD3, then a new field before A that is renamed Z, then A, Z, B,
    // FIELD3 after the move. Removing index 2 takes B out and leaves A, Z, FIELD3.
    d.addField();
    d.insertField(0);
    QVERIFY(d.fields()->setData(d.fields()->index(0, 0), QStringLiteral("Z")));
    d.moveField(0, 1);
    d.removeField(2);
    const tables::Structure got = d.structure();
    QCOMPARE(got.size(), 3);
    QCOMPARE(got[0].name, QString("A"));
    QCOMPARE(got[1].name, QString("Z"));
    QCOMPARE(got[2].type, tables::FieldType::Character);
    QCOMPARE(got[2].name, QString("FIELD3"));
    // A type letter the engine does not know is refused; a known one is taken.
    QVERIFY(!d.fields()->setData(d.fields()->index(0, 1), QStringLiteral("Q")));
    // Column 1 of the model holds the type letter. The refused Q left the field as it was, and N
    // changes A from character to numeric.
    QVERIFY(d.fields()->setData(d.fields()->index(0, 1), QStringLiteral("N")));
    QCOMPARE(d.structure()[0].type, tables::FieldType::Numeric);
}

QTEST_MAIN(DevToolScreensTest)
#include "tst_devtool_screens.moc"
