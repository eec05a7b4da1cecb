// Style picker and style-properties panel.
#include "common/Prompter.h"
#include "platform/ui/RibbonStyle.h"
#include "platform/ui/StyleDesigner.h"
#include "platform/ui/StyleFile.h"
#include "platform/ui/StylePicker.h"
#include "platform/ui/StylePropertiesPanel.h"
#include "support/TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

using testsupport::writeFile;

// Runs the style picker, the designer and the properties panel against real style files in
// temporary folders. Scripted answers and replaced dialogs stand in for the user, so no test waits
// for input. An answer must be queued before the call that asks for it. The tests then compare the
// shared RibbonStyle, the messages shown, the signals counted and, after a save, the file read
// back into a fresh style.
class TestDesigner : public QObject {
    Q_OBJECT
private slots:
    void pickerListsAndLoads()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("Styles"));
        // Nothing else here creates the folder, so this write has to come before the picture is
        // saved: QImage does not make missing folders.
        writeFile(folder + QStringLiteral("/OCEAN.INI"), "[RIBBON]\r\n.Backcolor1=RGB(1,2,3)\r\n");
        QImage pic(450, 334, QImage::Format_RGB32);
        pic.fill(Qt::blue);
        QVERIFY(pic.save(folder + QStringLiteral("/OCEAN.JPG"), "JPG"));
        // A well-formed INI file without the [RIBBON] section, which is what makes the load below
        // refuse it.
        writeFile(folder + QStringLiteral("/broken.ini"), "[MAIN]\r\nx=1\r\n");

        RibbonStyle style;
        ScriptedPrompter prompter;
        StylePicker picker(&style, folder, &prompter);
        QCOMPARE(picker.windowTitle(), QStringLiteral("스타일 열기"));
        QStringList buttons;
        for (QPushButton* b : picker.findChildren<QPushButton*>()) buttons << b->text();
        QCOMPARE(buttons, (QStringList{"선택", "찾아보기", "취소"}));
        // The list takes both files without judging their contents; a bad one is found out only on
        // loading. Names are shown with a capital first letter, whatever their case on disk, and
        // sorted.
        QCOMPARE(picker.list()->count(), 2);
        QCOMPARE(picker.list()->item(0)->text(), QStringLiteral("Broken.ini"));
        QCOMPARE(picker.list()->item(1)->text(), QStringLiteral("Ocean.ini"));
        QCOMPARE(picker.list()->currentRow(), 0);
        // The first row has no picture beside its INI file, so the preview is empty. Selecting the
        // second row finds OCEAN.JPG.
        QVERIFY(picker.preview()->pixmap().isNull());
        picker.list()->setCurrentRow(1);
        QVERIFY(!picker.preview()->pixmap().isNull());

        // Not a style file: a warning, the picker stays and the style is untouched.
        QSignalSpy changed(&style, &RibbonStyle::changed);
        QVERIFY(!picker.tryLoad(folder + QStringLiteral("/broken.ini")));
        QCOMPARE(prompter.shown().size(), 1);
        QCOMPARE(prompter.last().icon, prompt::Icon::Exclamation);
        QCOMPARE(picker.result(), int(QDialog::Rejected));
        QVERIFY(picker.loadedPath().isEmpty());
        QCOMPARE(changed.count(), 0);
        QVERIFY(!style.hasLoadedFile());

        // A chosen picture stands for its style file.
        QVERIFY(picker.tryLoad(folder + QStringLiteral("/ocean.jpg")));
        QCOMPARE(picker.result(), int(QDialog::Accepted));
        // The picture was asked for in lower case, yet the path must carry the name as it stands
        // on disk, so the lookup disregards case.
        QCOMPARE(QFileInfo(picker.loadedPath()).fileName(), QStringLiteral("OCEAN.INI"));
        QCOMPARE(style.loadedFile(), picker.loadedPath());
        QCOMPARE(style.settings().backColor1, QColor(1, 2, 3));
        QVERIFY(changed.count() >= 1);
        // Still the one warning from the broken file; a successful load shows nothing.
        QCOMPARE(prompter.shown().size(), 1);
        QCOMPARE(stylefile::entries(folder).size(), 2);
    }

    void designerSaveAsAndChanges()
    {
        QTemporaryDir dir;
        const WorkFolder work(dir.path());
        RibbonStyle style;
        ScriptedPrompter prompter;
        QWidget window;
        // Chosen to differ from the 900 by 668 that saving gives the window, so the resize can be
        // seen.
        window.resize(1480, 950);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        StyleDesigner d(&style, work, &prompter);
        d.setWindow(&window);
        QString chosen;
        // Returns whatever chosen holds at the time of the call. An empty path means that the
        // dialog was cancelled.
        d.setSaveDialog([&](const QString&) { return chosen; });
        // Save, save as and default, in that order, so each state of the three commands can be
        // compared at once.
        auto enabling = [&] { return QList<bool>{d.saveEnabled(), d.saveAsEnabled(), d.defaultEnabled()}; };
        QCOMPARE(enabling(), (QList<bool>{false, true, false}));

        // A change of the default style: default enabled, closing asks nothing.
        StyleSettings s = style.settings();
        s.fontColor = QColor(9, 8, 7);
        style.setSettings(s);
        // The designer is told of the change separately from the style. As no file is loaded,
        // there is nothing for save to write to and it stays disabled.
        d.change(true);
        QCOMPARE(enabling(), (QList<bool>{false, true, true}));
        QVERIFY(d.mayClose());
        QCOMPARE(prompter.shown().size(), 0);

        chosen.clear();  // cancelled: nothing written
        d.saveas();
        QVERIFY(!style.hasLoadedFile());
        // A cancelled dialog must leave the change marked, or it would be lost without a word
        // later.
        QVERIFY(d.lchange());

        // Saved under another folder: kept in the style folder all the same.
        chosen = dir.filePath(QStringLiteral("elsewhere/Blue.ini"));
        d.saveas();
        const QString ini = dir.filePath(QStringLiteral("Styles/Blue.ini"));
        QCOMPARE(style.loadedFile(), ini);
        QVERIFY(stylefile::isStyleFile(ini));
        QVERIFY(!QFileInfo::exists(chosen));
        // The window is brought to 900 by 668 for its picture, which is stored at half that size,
        // 450 by 334.
        QCOMPARE(window.size(), QSize(900, 668));
        QCOMPARE(QImageReader(dir.filePath(QStringLiteral("Styles/Blue.jpg"))).size(), QSize(450, 334));
        QVERIFY(!d.lchange());
        QCOMPARE(enabling(), (QList<bool>{false, true, true}));

        // A change of the loaded file: only save stores it.
        d.change(true);
        // While a loaded file has a change, save takes the place of save as, and another style
        // cannot be selected until the change is settled.
        QCOMPARE(enabling(), (QList<bool>{true, false, true}));
        QVERIFY(!d.selectStyleEnabled());

        // Cancel or closing the question keeps the window open and the change.
        prompter.answer(prompt::Answer::Cancel).answer(prompt::Answer::Closed);
        // Each call asks once and uses up one of the two queued answers, first Cancel and then
        // Closed.
        QVERIFY(!d.mayClose());
        QVERIFY(!d.mayClose());
        QVERIFY(d.lchange());
        QCOMPARE(prompter.last().text, QStringLiteral("The style has changed. Save changes?"));
        QCOMPARE(prompter.last().title, QStringLiteral("Warning"));
        QCOMPARE(prompter.last().buttons, prompt::Buttons::YesNoCancel);
        QCOMPARE(prompter.last().icon, prompt::Icon::Question);

        // Yes before the default style saves the change into the file first.
        s.fontColor = QColor(1, 1, 1);
        style.setSettings(s);
        // The change is still marked from before the refused closings, so the reset asks first and
        // finds this answer waiting.
        prompter.yes();
        d.resetToDefault();
        QVERIFY(!style.hasLoadedFile());
        QCOMPARE(style.settings(), StyleSettings{});
        QCOMPARE(enabling(), (QList<bool>{false, true, false}));
        // A separate style reads the file, because the one in use is back at its defaults and
        // could not show what was saved.
        RibbonStyle check;
        QVERIFY(stylefile::load(check, ini));
        QCOMPARE(check.settings().fontColor, QColor(1, 1, 1));
    }

    void designerOpenNoThenCancel()
    {
        QTemporaryDir dir;
        const WorkFolder work(dir.path());
        RibbonStyle style;
        ScriptedPrompter prompter;
        StyleDesigner d(&style, work, &prompter);
        const QString ini = dir.filePath(QStringLiteral("Styles/Green.INI"));
        testsupport::writeFile(ini, "[RIBBON]\r\n.Backcolor1=RGB(0,200,0)\r\n");
        QString pick = ini;
        d.setOpenDialog([&](const QString&) { return pick; });
        // Nothing is changed yet, so the file opens without a question.
        d.open();
        QCOMPARE(style.loadedFile(), ini);
        QCOMPARE(style.settings().backColor1, QColor(0, 200, 0));
        QCOMPARE(prompter.shown().size(), 0);

        StyleSettings s = style.settings();
        s.linesColor = QColor(5, 5, 5);
        style.setSettings(s);
        d.change(true);
        prompter.no();
        // The second open meets two answers: No to the question about saving, then an empty path
        // from the dialog. The question comes first, so the mark is already cleared when the
        // dialog is cancelled.
        pick.clear();
        d.open();
        QCOMPARE(prompter.shown().size(), 1);
        QCOMPARE(style.settings().linesColor, QColor(5, 5, 5));  // the edit stays in use...
        QVERIFY(!d.lchange());                                  // ...marked as unchanged
        QCOMPARE(style.loadedFile(), ini);
    }

    // Yes to the question when the style file cannot be written: the change must not be
    // dropped, so the close, open or reset waits and the style stays changed.
    void failedSaveOnYesStops()
    {
        QTemporaryDir dir;
        const WorkFolder work(dir.path());
        RibbonStyle style;
        ScriptedPrompter prompter;
        StyleDesigner d(&style, work, &prompter);
        // Counts the reports of a save that did not succeed, which is how the designer tells its
        // owner.
        QSignalSpy failed(&d, &StyleDesigner::failed);
        const QString ini = dir.filePath(QStringLiteral("Styles/Red.INI"));
        testsupport::writeFile(ini, "[RIBBON]\r\n.Backcolor1=RGB(200,0,0)\r\n");
        d.setOpenDialog([&](const QString&) { return ini; });
        d.open();
        QCOMPARE(style.loadedFile(), ini);

        StyleSettings s = style.settings();
        s.fontColor = QColor(3, 3, 3);
        style.setSettings(s);
        d.change(true);
        // The file's place is taken by a folder, so the save cannot write it.
        QVERIFY(QFile::remove(ini));
        // A folder of the same name can be made only after the file is gone, hence the order of
        // these two steps.
        QVERIFY(QDir().mkpath(ini));

        prompter.yes();
        QVERIFY(!d.mayClose());
        QVERIFY(d.lchange());
        QCOMPARE(failed.count(), 1);
        prompter.yes();
        // A reset after a failed save must stop as well; going on would replace the only copy of
        // the new colour with the defaults.
        d.resetToDefault();
        QCOMPARE(style.loadedFile(), ini);
        QCOMPARE(style.settings().fontColor, QColor(3, 3, 3));
        QVERIFY(d.lchange());

        // Once the file can be written again, Yes saves and goes on.
        QVERIFY(QDir(ini).removeRecursively());
        prompter.yes();
        QVERIFY(d.mayClose());
        QVERIFY(!d.lchange());
        // Read into a fresh style, so the colour can come only from the file written by this last
        // save.
        RibbonStyle check;
        QVERIFY(stylefile::load(check, ini));
        QCOMPARE(check.settings().fontColor, QColor(3, 3, 3));
    }

    void panelColours()
    {
        RibbonStyle style;
        QWidget host;
        StylePropertiesPanel panel(&style, &host);
        QSignalSpy changed(&panel, &StylePropertiesPanel::styleChanged);
        QColor answer;
        // Replaces the colour dialog. An invalid colour stands for a cancelled one, and the
        // variable is read at each click.
        panel.setColourChooser([&](const QColor&, QWidget*) { return answer; });
        QPushButton* lines = panel.colourButton(QStringLiteral(".LinesColor"));
        QVERIFY(lines);
        QCOMPARE(lines->text(), QStringLiteral("선 = RGB(141,178,227)"));

        answer = QColor();  // cancelled
        lines->click();
        answer = QColor(141, 178, 227);  // the same colour
        lines->click();
        // Neither a cancelled choice nor the colour already in use counts as a change.
        QCOMPARE(changed.count(), 0);
        answer = QColor(1, 2, 3);
        lines->click();
        QCOMPARE(changed.count(), 1);
        QCOMPARE(style.settings().linesColor, QColor(1, 2, 3));
        QCOMPARE(lines->text(), QStringLiteral("선 = RGB(1,2,3)"));
        QCOMPARE(panel.colourButton(QStringLiteral(".RowFontColor"))->text(), QStringLiteral("행 글자 = RGB(255,255,255)"));
    }

    void panelFontAndFlagsAgainstRemembered()
    {
        RibbonStyle style;
        QWidget host;
        StylePropertiesPanel panel(&style, &host);
        QSignalSpy changed(&panel, &StylePropertiesPanel::styleChanged);
        QCOMPARE(panel.remembered().old_cfontname, QStringLiteral("Arial"));

        // The signal is emitted by hand because Qt sends it only when a user picks an entry. Arial
        // equals the remembered name, so nothing is reported.
        emit panel.fontList()->textActivated(QStringLiteral("Arial"));
        QCOMPARE(changed.count(), 0);
        emit panel.fontList()->textActivated(QStringLiteral("Courier"));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(style.settings().fontName, QStringLiteral("Courier"));
        QCOMPARE(panel.remembered().old_cfontname, QStringLiteral("Courier"));

        QCheckBox* outline = panel.flag(QStringLiteral(".SeeOutlineGroup"));
        QVERIFY(outline->isChecked());
        outline->click();
        QCOMPARE(changed.count(), 2);
        QVERIFY(!style.settings().seeOutlineGroup);
        QVERIFY(!panel.remembered().old_seeoutlinegroup);

        // A remembered value that already matches counts as no change.
        panel.remembered().old_autotabclick = true;
        // The click still sets the flag in the style. Only the report is left out, since changes
        // are judged against the remembered value and not against the style.
        panel.flag(QStringLiteral(".AutoTabClick"))->click();
        QVERIFY(style.settings().autoTabClick);
        QCOMPARE(changed.count(), 2);

        panel.themeSpin()->setValue(3);
        QCOMPARE(style.settings().theme, 3);
        QCOMPARE(changed.count(), 3);
        panel.factorList()->setCurrentIndex(panel.factorList()->findData(85));
        QCOMPARE(style.settings().factorBackColor, 85);
        QCOMPARE(changed.count(), 4);

        // Loading another style refreshes the controls without counting a change.
        StyleSettings s;
        // Apart from the theme these are default settings, so the outline flag, switched off
        // above, has to come back checked. The count stays at 4 because the controls were set by
        // the program.
        s.theme = 5;
        style.setSettings(s);
        QCOMPARE(panel.themeSpin()->value(), 5);
        QVERIFY(panel.flag(QStringLiteral(".SeeOutlineGroup"))->isChecked());
        QCOMPARE(changed.count(), 4);
    }

    void panelPlacement()
    {
        RibbonStyle style;
        QWidget host;
        host.resize(1480, 950);
        auto* button = new QPushButton(QStringLiteral("화면선택"), &host);
        button->setGeometry(400, 60, 60, 70);
        StylePropertiesPanel panel(&style, &host);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QVERIFY(!panel.isVisible());
        panel.toggleBelow(button);
        QVERIFY(panel.isVisible());
        // The top is the button's top of 60 plus its height of 70 plus a gap of 35, which gives
        // 165.
        QCOMPARE(panel.pos(), QPoint(570, 60 + 70 + 35));
        panel.toggleBelow(button);
        QVERIFY(!panel.isVisible());

        button->move(1400, 60);
        panel.toggleBelow(button);
        // With the button at 1400 the panel must be held at the host's edge. QRect::right() is the
        // last column inside, so flush means the width minus one, 1479.
        QCOMPARE(panel.geometry().right(), host.width() - 1);
        panel.closeButton()->click();
        QVERIFY(!panel.isVisible());

        // Here the position is given outright and taken as it is, with no button to measure from.
        panel.toggleAt(QPoint(74, 174));
        QCOMPARE(panel.pos(), QPoint(74, 174));
    }
};

QTEST_MAIN(TestDesigner)
#include "tst_designer.moc"
