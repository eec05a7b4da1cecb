// The layout editor opened through the scripted modal runner: property edits in
// their line, the preview following them, saves that refuse what does not parse or
// holds characters the format does not know, and layouts taken from the shipped set.
#include "platform/report/LayoutEditor.h"
#include "platform/report/LayoutEditorDialog.h"
#include "support/ContextFixture.h"
#include "support/TestSupport.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

using namespace report;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

// Line 5 is the title text object, line 6 the client field.
const char* kLayout = R"L(# station layout
page size=A5 orientation=landscape margins=10,10,10,10

band detail height=40
text x=0 y=0 w=100 h=10 caption="출 하 송 장" size=18
field x=0 y=12 w=100 h=7 expr="saho + ' / ' + hyun"
box x=0 y=20 w=190 h=10
)L";

// Layout names use backslashes and no extension; this one belongs to PRINT/SONG10.layout in the
// work folder.
const QString kName = QStringLiteral("PRINT\\SONG10");

// Holds what one editor session needs: a context with scripted prompts and windows, the path of
// the station's own layout, and a temporary folder standing for the shipped set. Neither place
// holds a layout until a test writes one.
struct Editor {
    testsupport::ContextFixture f;
    QString path;
    QTemporaryDir shipped;

    Editor() : path(f.ctx->folder.resolve(u"PRINT/SONG10.layout")) {}
    Reports reports() const { return Reports(f.ctx->folder, shipped.path()); }
    RunModal runner()
    {
        return [this](QObject& w, const QString& n) { return f.ctx->runModal(w, n); };
    }
    // Opens the layout and runs `drive` on the editor window, then closes it.
    EditResult edit(const std::function<void(LayoutEditorDialog&)>& drive, const EditRequest& request = {},
                    const QString& name = kName)
    {
        // The handler is registered under the window's name before editLayout() runs, because the
        // runner calls it in place of a user while the window is open.
        f.modals.on(editorName(name), [&](QObject& w) {
            auto* d = qobject_cast<LayoutEditorDialog*>(&w);
            if (!d) {
                // qFail only records the failure, so the handler still has to return a result for
                // the modal call to end.
                QTest::qFail("the editor's window is no LayoutEditorDialog", __FILE__, __LINE__);
                return 0;
            }
            // A failed QVERIFY or QCOMPARE returns from `drive` alone. The close button is still
            // clicked, and the test goes on after edit().
            drive(*d);
            d->closeButton()->click();
            return d->result();
        });
        return editLayout(reports(), name, f.prompter, runner(), request);
    }
};

// Finds the first item with exactly this text, or null. The pointer leads into the page's own
// list, so it must not be used after the page is rendered again.
const PageItem* itemWith(const Page& page, const QString& text)
{
    for (const PageItem& i : page.items)
        if (i.text == text) return &i;
    return nullptr;
}

std::unique_ptr<tables::MemoryCursor> client()
{
    tables::Structure s{{QStringLiteral("saho"), tables::FieldType::Character, 20, 0},
                        {QStringLiteral("hyun"), tables::FieldType::Character, 20, 0}};
    auto c = std::make_unique<tables::MemoryCursor>(s);
    c->appendRow({QStringLiteral("대한건설"), QStringLiteral("서울현장")});
    return c;
}

}  // namespace

class EditorTest : public QObject {
    Q_OBJECT

private slots:
    void editsObjectAndPreviewFollows();
    void refusedEdits_data();
    void refusedEdits();
    void unparseableTextIsNotSaved();
    void startsFromShippedLayout();
    void badNamesOpenNothing_data();
    void badNamesOpenNothing();
};

void EditorTest::editsObjectAndPreviewFollows()
{
    Editor e;
    writeFile(e.path, kLayout);
    auto record = client();
    const EditResult r = e.edit(
        [&](LayoutEditorDialog& d) {
            // Text, field and box are listed; the band that holds them is not.
            QCOMPARE(d.objectList()->count(), 3);
            QVERIFY(d.page());
            // With a record given, the preview shows the value of the expression and not its text.
            QVERIFY(itemWith(*d.page(), QStringLiteral("대한건설 / 서울현장")));
            const int before = d.renders();

            // Source lines count from 1, comments and blank lines included.
            d.selectLine(5);
            QCOMPARE(d.editor(Property::Text)->text(), QStringLiteral("출 하 송 장"));
            QCOMPARE(d.editor(Property::FontSize)->text(), QStringLiteral("18"));
            // The quotes test escaping: they appear plain in the form and on the page, but with
            // backslashes in the source text, where a quote would end the caption.
            d.editor(Property::Text)->setText(QStringLiteral("출하 \"재발행\" 송장"));
            d.editor(Property::X)->setText(QStringLiteral("12.5"));
            d.editor(Property::FontFamily)->setText(QStringLiteral("NanumGothic"));
            d.boldBox()->setChecked(true);
            d.applyButton()->click();

            // One click applies all four changes to the object together and renders the preview
            // again.
            QVERIFY(d.renders() > before);
            QVERIFY(d.page());
            const PageItem* title = itemWith(*d.page(), QStringLiteral("출하 \"재발행\" 송장"));
            QVERIFY(title);
            QCOMPARE(title->rect.x(), 22.5);  // margin 10 + 12.5
            QVERIFY(title->font.bold);
            QCOMPARE(title->font.family, QStringLiteral("NanumGothic"));
            QVERIFY(d.sourceEdit()->toPlainText().contains(QStringLiteral("caption=\"출하 \\\"재발행\\\" 송장\"")));

            d.selectLine(6);
            // For a field, the Text property is its expression, so the page now shows the site
            // name alone. The number format leaves this character value as it is.
            d.editor(Property::Text)->setText(QStringLiteral("hyun"));
            d.editor(Property::Format)->setText(QStringLiteral("#,##0"));
            d.applyButton()->click();
            QVERIFY(itemWith(*d.page(), QStringLiteral("서울현장")));
            QVERIFY(d.objectList()->item(1)->text().contains(QStringLiteral("hyun")));

            QVERIFY(d.document().modified());
            d.saveButton()->click();
            // Saving clears the modified mark, so the close that follows has nothing left to ask
            // about.
            QVERIFY(!d.document().modified());
        },
        {record.get(), {}});
    QVERIFY2(r.ok, qPrintable(r.error));
    QVERIFY(r.saved);
    QCOMPARE(e.f.prompter.shown().size(), 0);

    LayoutError why;
    // Loaded from disk by the ordinary loader, which shows that the file itself is valid and not
    // just the editor's copy.
    const auto saved = loadLayout(e.path, &why);
    QVERIFY2(saved, qPrintable(why.text()));
    const Object& title = saved->bands[0].objects[0];
    QCOMPARE(title.caption, QStringLiteral("출하 \"재발행\" 송장"));
    QCOMPARE(title.x, 12.5);
    QVERIFY(title.font.bold);
    QCOMPARE(saved->bands[0].objects[1].format, QStringLiteral("#,##0"));
    // Lines not edited stay as written.
    const QStringList lines = QString::fromUtf8(readFile(e.path)).split(u'\n');
    QCOMPARE(lines[0], QStringLiteral("# station layout"));
    QCOMPARE(lines[6], QStringLiteral("box x=0 y=20 w=190 h=10"));
}

void EditorTest::refusedEdits_data()
{
    QTest::addColumn<int>("line");
    // The property travels as an int and is cast back where the form is filled.
    QTest::addColumn<int>("property");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");

    QTest::newRow("not a number") << 5 << int(Property::X) << "abc" << "x의 값이 올바른 숫자가 아닙니다";
    // An A5 page on its side is 210 mm wide, and margins of 10 on both sides leave 190, so a width
    // of 500 cannot fit.
    QTest::newRow("out of its band") << 5 << int(Property::W) << "500" << "밖으로 나갑니다";
    QTest::newRow("unknown character in expression") << 6 << int(Property::Text) << "saho + #" << "뜻을 알 수 없는 글자 '#'";
    QTest::newRow("unknown function") << 6 << int(Property::Text) << "left(saho, 2)" << "모르는 함수 'left'";
    QTest::newRow("line break in caption") << 5 << int(Property::Text) << "출하\n송장" << "U+000A";
    QTest::newRow("tab in format") << 6 << int(Property::Format) << "#,##0\t" << "U+0009";
    // The NUL is added as a QChar, since a plain C string would end at it and the row would test
    // only "Nanum".
    QTest::newRow("NUL in font") << 5 << int(Property::FontFamily) << QStringLiteral("Nanum") + QChar(0) << "U+0000";
    QTest::newRow("font size 0") << 5 << int(Property::FontSize) << "0" << "글꼴 크기는 0보다 커야 합니다";
}

// An apply is all or nothing: if one value is refused, the good change made with it is dropped
// too, the text and the preview stay, and the user gets one message.
void EditorTest::refusedEdits()
{
    QFETCH(int, line);
    QFETCH(int, property);
    QFETCH(QString, value);
    QFETCH(QString, message);
    Editor e;
    writeFile(e.path, kLayout);
    const EditResult r = e.edit([&](LayoutEditorDialog& d) {
        const QString before = d.document().text();
        const int renders = d.renders();
        d.selectLine(line);
        d.editor(Property::Y)->setText(QStringLiteral("1"));  // a good change beside the bad one
        d.editor(Property(property))->setText(value);
        d.applyButton()->click();
        QCOMPARE(d.document().text(), before);
        // An unchanged count shows that the refused edit did not even start a new preview.
        QCOMPARE(d.renders(), renders);
        // The form shows the object as it still is.
        QCOMPARE(d.editor(Property::Y)->text(), d.document().value(line, Property::Y));
        QVERIFY(!d.document().modified());
    });
    // A refused edit is no failure of the editor: it opened and closed normally, and only `saved`
    // stays false.
    QVERIFY(r.ok);
    QVERIFY(!r.saved);
    QCOMPARE(e.f.prompter.shown().size(), 1);
    QCOMPARE(e.f.prompter.last().title, QStringLiteral("양식 편집"));
    QCOMPARE(e.f.prompter.last().icon, prompt::Icon::Stop);
    QVERIFY2(e.f.prompter.last().text.contains(message), qPrintable(e.f.prompter.last().text));
    QCOMPARE(readFile(e.path), QByteArray(kLayout));
}

// Tries to save two texts that must be refused, one with an unknown word and one with a control
// character, and then a good one in the same session. The refusals must not keep the last save
// from working.
void EditorTest::unparseableTextIsNotSaved()
{
    Editor e;
    writeFile(e.path, kLayout);
    const QString broken = QString::fromUtf8(kLayout) + QStringLiteral("bogus x=1\n");
    const QString control = QString::fromUtf8(kLayout).replace(QStringLiteral("출 하"), QStringLiteral("출") + QChar(1) + u'하');
    const EditResult r = e.edit([&](LayoutEditorDialog& d) {
        d.sourceEdit()->setPlainText(broken);
        // Replacing the text parses it at once. While it does not parse there is no page, so a
        // stale preview cannot be mistaken for the current one.
        QVERIFY(!d.page());
        QVERIFY2(d.messageLabel()->text().contains(QStringLiteral("모르는 낱말 'bogus'")), qPrintable(d.messageLabel()->text()));
        d.saveButton()->click();

        d.sourceEdit()->setPlainText(control);
        d.saveButton()->click();

        // Mended in the text, the layout saves and the list follows.
        d.sourceEdit()->setPlainText(QString::fromUtf8(kLayout).replace(QStringLiteral("box"), QStringLiteral("line")));
        QVERIFY(d.page());
        QVERIFY(d.objectList()->item(2)->text().contains(QStringLiteral("line")));
        d.saveButton()->click();
    });
    QVERIFY(r.ok);
    QVERIFY(r.saved);
    const auto& shown = e.f.prompter.shown();
    // Only the two refused saves raise a message; typing a broken text just fills the label.
    QCOMPARE(shown.size(), 2);
    QVERIFY2(shown[0].text.contains(QStringLiteral("8행: 모르는 낱말 'bogus'")), qPrintable(shown[0].text));
    QVERIFY2(shown[0].text.contains(QStringLiteral("SONG10.layout")), qPrintable(shown[0].text));
    QVERIFY2(shown[1].text.contains(QStringLiteral("U+0001")) && shown[1].text.contains(QStringLiteral("5행")), qPrintable(shown[1].text));
    QCOMPARE(shown[1].icon, prompt::Icon::Stop);
    QVERIFY(readFile(e.path).contains("line x=0 y=20 w=190 h=10"));
}

void EditorTest::startsFromShippedLayout()
{
    Editor e;
    // The folder is written in lower case here while the name says PRINT, and the layout must
    // still be found.
    const QString shippedFile = e.shipped.filePath(QStringLiteral("print/SONG10.layout"));
    writeFile(shippedFile, kLayout);

    // Closed unsaved: nothing is written anywhere. The preview uses the layout's names.
    EditResult r = e.edit([&](LayoutEditorDialog& d) {
        QCOMPARE(d.document().text(), QString::fromUtf8(kLayout));
        QVERIFY(d.page());
        QVERIFY(itemWith(*d.page(), QStringLiteral("saho / hyun")));
    });
    QVERIFY(r.ok);
    QVERIFY(!QFileInfo::exists(e.path));

    // Saving writes a copy for the station in the work folder. The shipped file is only a starting
    // point and keeps its bytes.
    r = e.edit([&](LayoutEditorDialog& d) {
        d.selectLine(5);
        d.editor(Property::Text)->setText(QStringLiteral("현장용"));
        d.applyButton()->click();
        d.saveButton()->click();
    });
    QVERIFY(r.saved);
    // A caption without blanks or quotes is written bare.
    QVERIFY(readFile(e.path).contains("caption=현장용"));
    QCOMPARE(readFile(shippedFile), QByteArray(kLayout));

    // A layout that neither holds opens empty, and cannot be saved until it parses.
    r = e.edit(
        [&](LayoutEditorDialog& d) {
            QVERIFY(d.document().text().isEmpty());
            QCOMPARE(d.objectList()->count(), 0);
            // An empty text has no band, and that is the reason the message gives for refusing it.
            d.saveButton()->click();
        },
        {}, QStringLiteral("PRINT\\ger_SONG"));
    QVERIFY(r.ok);
    QVERIFY(!r.saved);
    QVERIFY(e.f.prompter.last().text.contains(QStringLiteral("띠가 하나도 없습니다")));
    QVERIFY(!QFileInfo::exists(e.f.ctx->folder.resolve(u"PRINT/ger_SONG.layout")));
}

void EditorTest::badNamesOpenNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("parent folder") << "PRINT\\..\\..\\SONG10";
    QTest::newRow("absolute") << "\\etc\\SONG10";
    // The name itself holds two backslashes in a row, with nothing between them.
    QTest::newRow("empty part") << "PRINT\\\\SONG10";
    QTest::newRow("wildcard") << "PRINT\\SONG*";
    QTest::newRow("colon") << "C:SONG10";
    QTest::newRow("empty") << "";
}

// The name is checked before any window opens. The error comes back in the result, and no handler
// is registered here because none may be called.
void EditorTest::badNamesOpenNothing()
{
    QFETCH(QString, name);
    Editor e;
    const EditResult r = editLayout(e.reports(), name, e.f.prompter, e.runner());
    QVERIFY(!r.ok);
    QVERIFY2(r.error.startsWith(QStringLiteral("양식 이름")), qPrintable(r.error));
    QVERIFY(e.f.modals.ran().isEmpty());
}

// Real widgets are created, so this needs a full QApplication and not the guiless main.
QTEST_MAIN(EditorTest)
#include "tst_editor.moc"
