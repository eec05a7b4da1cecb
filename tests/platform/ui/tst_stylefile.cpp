// Style files, caption files and the style preview.
#include "common/Cp949.h"
#include "common/WorkFolder.h"
#include "platform/ui/Captions.h"
#include "platform/ui/RibbonStyle.h"
#include "platform/ui/StyleFile.h"
#include "support/TestSupport.h"

#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>
#include <QtTest>

using testsupport::readFile;
using testsupport::writeFile;

namespace {
// Splits the decoded text at CRLF alone, so a stray bare line feed would stay inside an element
// and make a comparison fail. A file "a\r\nb\r\n" gives a, b.
QStringList linesOf(const QString& path)
{
    QString text = cp949::decode(readFile(path));
    QStringList l = text.split(QStringLiteral("\r\n"));
    // The final CRLF leaves one empty element behind, and an empty file is nothing but that
    // element. One is dropped, so a real blank line at the end of a file still counts in the
    // comparison.
    if (!l.isEmpty() && l.last().isEmpty()) l.removeLast();
    return l;
}

// The counterpart of linesOf for writing test files: the last line gets its CRLF too, so text
// appended after it starts on a line of its own.
QByteArray crlf(const QStringList& lines) { return cp949::encode(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")); }

// Builds the entries in the order of stylekeys::all(), with the values written by
// stylekeys::format. Comparisons against it therefore check order, place and completeness of the
// entries; the spelling of single values is pinned by the literal texts in valuesReadBack_data.
QStringList keyLines(const StyleSettings& s)
{
    QStringList out;
    for (const stylekeys::Key& k : stylekeys::all())
        out << QLatin1String(k.name) + QLatin1Char('=') + stylekeys::format(s, k.name);
    return out;
}
}  // namespace

// Each test works in a temporary folder of its own and goes through real files: it writes bytes,
// calls stylefile or Captions, then checks both the values in memory and the bytes left on disk.
// The second half matters because stylefile::load is not a pure read: it adds missing entries to
// the file it loads.
class TestStyleFile : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls this before each test function and before each data row, so a v.ini or k.ini of
    // one row is never seen by the next. Assigning the new folder destroys the previous one along
    // with its files.
    void init()
    {
        tmp_ = std::make_unique<QTemporaryDir>();
        QVERIFY(tmp_->isValid());
    }

    // Checks the whole file rather than single values: comment block, blank line, section heading,
    // then the entries. A new or reordered key shows up here through keyLines without an edit.
    void saveLoadRoundTrip()
    {
        RibbonStyle style;
        StyleSettings s;
        s.theme = 4;
        // 0 is the lowest factor accepted, so it must survive as a value and not be taken for a
        // missing one.
        s.factorBackColor = 0;
        s.backColor1 = QColor(1, 2, 3);
        s.rowFontColor = QColor(255, 0, 128);
        s.fontName = QStringLiteral("맑은 고딕");
        s.seeOutlineGroup = false;
        s.autoTabClick = true;
        s.animationFaster = 9;
        style.setSettings(s);

        // The new temporary folder has no Styles folder yet, so the save must also create the path
        // to the file.
        const QString path = dir().filePath(QStringLiteral("Styles/Blue.INI"));
        QString err;
        QVERIFY2(stylefile::save(style, path, &err), qPrintable(err));
        QCOMPARE(style.loadedFile(), path);

        const QStringList expected = stylefile::commentBlock() + QStringList{QString(), QStringLiteral("[RIBBON]")} + keyLines(s);
        QCOMPARE(linesOf(path), expected);
        // Looks at the raw bytes, since comparing decoded lines alone would not prove that the
        // Korean font name was stored as CP949.
        QVERIFY(readFile(path).contains(cp949::encode(u"'맑은 고딕'")));
        QVERIFY(stylefile::isStyleFile(path));

        // Loaded into a default style, changed, saved and loaded again.
        RibbonStyle other;
        QVERIFY(stylefile::load(other, path, &err));
        StyleSettings got = other.settings();
        s.animationFaster = StyleSettings{}.animationFaster;  // not read back: the speed in use stays
        QCOMPARE(got, s);
        got.linesColor = QColor(9, 9, 9);
        other.setSettings(got);
        QVERIFY(stylefile::save(other, path, &err));
        RibbonStyle third;  // the speed is not read back: the one in use stays
        QVERIFY(stylefile::load(third, path, &err));
        StyleSettings want = got;
        want.animationFaster = StyleSettings{}.animationFaster;
        QCOMPARE(third.settings(), want);
        // Saving over an existing file must give the same layout again: one comment block, one
        // section and each key once, now with the values of got.
        const QStringList again = stylefile::commentBlock() + QStringList{QString(), QStringLiteral("[RIBBON]")} + keyLines(got);
        QCOMPARE(linesOf(path), again);
    }

    // A file from elsewhere keeps its own lines and order; the entries it lacks are
    // added at the end of its RIBBON section with the values in use.
    void missingKeysAddedInPlace()
    {
        const QStringList original{
            QStringLiteral("; my own comment"),
            QString(),
            QStringLiteral("[RIBBON]"),
            QStringLiteral(".FontColor=RGB(10,20,30)"),
            QStringLiteral(".Backcolor1 = RGB(200, 201, 202)"),
            QStringLiteral(".cFontName='Tahoma'"),
            QStringLiteral("; a note"),
            QStringLiteral(".Unknown=1"),
            QString(),
            QStringLiteral("[OTHER]"),
            QStringLiteral(".nTheme=3"),
        };
        const QString path = dir().filePath(QStringLiteral("Old.ini"));
        writeFile(path, crlf(original));

        RibbonStyle style;
        StyleSettings cur;
        // Differs from the 3 under [OTHER], so the theme check below can tell a value kept from
        // one read out of the wrong section.
        cur.theme = 2;
        cur.shadowColor = QColor(7, 7, 7);
        style.setSettings(cur);
        QString err;
        QVERIFY2(stylefile::load(style, path, &err), qPrintable(err));

        QStringList added;
        // The expected additions carry the values set before the load, in key order, leaving out
        // the three keys the file already has.
        for (const stylekeys::Key& k : stylekeys::all()) {
            const QString key = QLatin1String(k.name);
            if (key != QLatin1String(".FontColor") && key != QLatin1String(".Backcolor1") && key != QLatin1String(".cFontName"))
                added << key + QLatin1Char('=') + stylekeys::format(cur, k.name);
        }
        // Elements 0 to 7 end with the unknown entry, and element 8 is the blank line before
        // [OTHER]. The additions go between them, so the blank line still separates the two
        // sections.
        const QStringList expected = original.mid(0, 8) + added + original.mid(8);
        QCOMPARE(linesOf(path), expected);

        QCOMPARE(style.settings().fontColor, QColor(10, 20, 30));
        QCOMPARE(style.settings().backColor1, QColor(200, 201, 202));
        QCOMPARE(style.settings().fontName, QStringLiteral("Tahoma"));
        QCOMPARE(style.settings().theme, 2);  // [OTHER] is not the style's section
        QCOMPARE(style.settings().shadowColor, QColor(7, 7, 7));

        // A second load finds nothing to add and leaves the file as it is.
        const QByteArray before = readFile(path);
        QVERIFY(stylefile::load(style, path, &err));
        QCOMPARE(readFile(path), before);
    }

    // Lists what a load makes of valid, limiting and bad texts. What a bad value turns into
    // depends on the key: a theme becomes 1 and a factor 50, whereas a colour or an empty font
    // name leaves the value in use.
    void valuesReadBack_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");  // the value as a file would write it
        QTest::newRow("theme in range") << ".nTheme" << "5" << "5";
        // The accepted themes run from 1 to 5: 0 and 6 lie just outside and both give 1, like text
        // that is no number.
        QTest::newRow("theme zero") << ".nTheme" << "0" << "1";
        QTest::newRow("theme six") << ".nTheme" << "6" << "1";
        QTest::newRow("theme not a number") << ".nTheme" << "abc" << "1";
        QTest::newRow("factor 100") << ".nFactorBackColor" << "100" << "100";
        QTest::newRow("factor 0") << ".nFactorBackColor" << "0" << "0";
        QTest::newRow("factor 101") << ".nFactorBackColor" << "101" << "50";
        QTest::newRow("factor negative") << ".nFactorBackColor" << "-1" << "50";
        // A number too large for an int must count as unusable, not wrap round into some theme
        // that happens to be in range.
        QTest::newRow("theme past int range") << ".nTheme" << "99999999999999999999" << "1";
        // The expected RGB(4,5,6) is the colour valuesReadBack sets before the load. One bad part
        // rejects the whole colour, so the valid 1 and 2 are not taken over either.
        QTest::newRow("colour part past int range") << ".LinesColor" << "RGB(1,2,99999999999)" << "RGB(4,5,6)";
        // The file says 2, but the 7 set before the load stays.
        QTest::newRow("speed not read") << ".AnimationFaster" << "2" << "7";
        QTest::newRow("flag false") << ".SeeOutlineGroup" << ".F." << ".F.";
        QTest::newRow("flag true") << ".AutoTabClick" << ".T." << ".T.";
        QTest::newRow("flag anything else") << ".SeeOutlineGroup" << "no" << ".T.";
        QTest::newRow("colour with blanks") << ".LinesColor" << "rgb( 1 , 2 , 3 )" << "RGB(1,2,3)";
        QTest::newRow("colour malformed") << ".LinesColor" << "RGB(1,2)" << "RGB(4,5,6)";
        QTest::newRow("colour part too big") << ".LinesColor" << "RGB(1,2,300)" << "RGB(4,5,6)";
        QTest::newRow("font in quotes") << ".cFontName" << "'Courier New'" << "'Courier New'";
        QTest::newRow("font bare") << ".cFontName" << "Verdana" << "'Verdana'";
        QTest::newRow("font empty") << ".cFontName" << "''" << "'Gulim'";
    }
    void valuesReadBack()
    {
        QFETCH(QString, key);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        const QString path = dir().filePath(QStringLiteral("v.ini"));
        // The section also holds .Backcolor1, the entry isStyleFile recognises a style file by.
        // The entry under test comes after it, exactly as the row spells it.
        writeFile(path, crlf({QStringLiteral("[RIBBON]"), QStringLiteral(".Backcolor1=RGB(1,1,1)"), key + QLatin1Char('=') + text}));
        RibbonStyle style;
        StyleSettings cur;
        cur.animationFaster = 7;
        cur.linesColor = QColor(4, 5, 6);
        cur.fontName = QStringLiteral("Gulim");
        style.setSettings(cur);
        QVERIFY(stylefile::load(style, path));
        // Compares the formatted value, so one text column can serve numbers, flags, colours and
        // fonts. For ".nTheme=0" the style answers 1, while the check after it expects the file to
        // keep its 0.
        QCOMPARE(stylekeys::format(style.settings(), key.toLatin1().constData()), expected);
        // The file keeps the text as it was written.
        QVERIFY(linesOf(path).contains(key + QLatin1Char('=') + text));
    }

    // Entries added to a file keep the file's own encoding and its Korean text.
    void encodingKept_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("added");
        // Has two of the style's keys, so the load has entries to add and must write the file; a
        // complete file would be left alone and prove nothing about the encoding.
        const QString text = QStringLiteral("; 화면 설정\r\n[RIBBON]\r\n.Backcolor1=RGB(1,1,1)\r\n.cFontName='맑은 고딕'\r\n");
        // The column `added` holds the bytes the file must still begin with, the Korean comment in
        // the row's own encoding, and not the new entries.
        QTest::newRow("cp949") << cp949::encode(text) << cp949::encode(u"; 화면 설정\r\n");
        QTest::newRow("utf-8") << text.toUtf8() << QStringLiteral("; 화면 설정\r\n").toUtf8();
        QTest::newRow("utf-8 bom") << QByteArray("\xEF\xBB\xBF") + text.toUtf8()
                                   << QByteArray("\xEF\xBB\xBF") + QStringLiteral("; 화면 설정\r\n").toUtf8();
    }
    void encodingKept()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, added);
        const QString path = dir().filePath(QStringLiteral("k.ini"));
        writeFile(path, bytes);
        RibbonStyle style;
        QVERIFY(stylefile::load(style, path));
        // The right name in all three rows shows that the encoding was recognised on reading, with
        // or without a byte order mark.
        QCOMPARE(style.settings().fontName, QStringLiteral("맑은 고딕"));
        const QByteArray after = readFile(path);
        QVERIFY(after.startsWith(added));
        // The original bytes must stand unchanged at the front, so additions may only follow them.
        QVERIFY(after.startsWith(bytes));
        // The original has 4 line ends and 30 are expected, so the load must add exactly 26. A new
        // style key raises this number by one.
        QCOMPARE(after.count("\r\n"), 3 + 27);
    }

    // The file has no speed entry, so the 12 can only come from the style in use. A load keeps a
    // usable speed, such as the 7 in valuesReadBack, but turns this one into 5.
    void speedOutOfRangeBecomesDefault()
    {
        const QString path = dir().filePath(QStringLiteral("s.ini"));
        writeFile(path, crlf({QStringLiteral("[RIBBON]"), QStringLiteral(".Backcolor1=RGB(1,1,1)")}));
        RibbonStyle style;
        StyleSettings cur;
        cur.animationFaster = 12;
        style.setSettings(cur);
        QVERIFY(stylefile::load(style, path));
        QCOMPARE(style.settings().animationFaster, 5);
    }

    // Recognition needs .Backcolor1 inside the RIBBON section, both in any letter case. Another
    // style key, or the right key under another section, is not enough.
    void styleFileRecognised_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("isStyle");
        QTest::newRow("has Backcolor1") << QByteArray("[ribbon]\r\n.backcolor1=RGB(1,2,3)\r\n") << true;
        QTest::newRow("other keys only") << QByteArray("[RIBBON]\r\n.FontColor=RGB(1,2,3)\r\n") << false;
        QTest::newRow("other section") << QByteArray("[MAIN]\r\n.Backcolor1=RGB(1,2,3)\r\n") << false;
        QTest::newRow("empty") << QByteArray() << false;
        // The length is given because the data contains a zero byte; without it the array would
        // end after the first 4 bytes instead of holding all 10.
        QTest::newRow("binary") << QByteArray("\xFF\xD8\xFF\xE0\x00\x10JFIF", 10) << false;
    }
    void styleFileRecognised()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, isStyle);
        const QString path = dir().filePath(QStringLiteral("x.ini"));
        writeFile(path, bytes);
        QCOMPARE(stylefile::isStyleFile(path), isStyle);
        QVERIFY(!stylefile::isStyleFile(dir().filePath(QStringLiteral("missing.ini"))));
    }

    void unreadableFileChangesNothing()
    {
        RibbonStyle style;
        // The spy is connected before the load, so even a signal sent ahead of the failure would
        // be counted.
        QSignalSpy spy(&style, &RibbonStyle::changed);
        QString err;
        QVERIFY(!stylefile::load(style, dir().filePath(QStringLiteral("none.ini")), &err));
        QVERIFY(!err.isEmpty());
        QCOMPARE(spy.count(), 0);
        QCOMPARE(style.settings(), StyleSettings{});
    }

    // The file names mix letter cases on purpose: the extension is matched in any case, the shown
    // name becomes a capital followed by small letters, and the preview path keeps the spelling on
    // disk. The picture and the text file make no entries of their own.
    void entriesOfFolder()
    {
        const QString folder = dir().filePath(QStringLiteral("Styles"));
        writeFile(folder + QStringLiteral("/BLUE.INI"), "[RIBBON]\r\n");
        writeFile(folder + QStringLiteral("/BLUE.JPG"), "x");
        writeFile(folder + QStringLiteral("/green.ini"), "[RIBBON]\r\n");
        writeFile(folder + QStringLiteral("/readme.txt"), "x");
        const QList<stylefile::Entry> e = stylefile::entries(folder);
        QCOMPARE(e.size(), 2);
        QCOMPARE(e[0].shown, QStringLiteral("Blue.ini"));
        QCOMPARE(QFileInfo(e[0].preview).fileName(), QStringLiteral("BLUE.JPG"));
        QCOMPARE(e[1].shown, QStringLiteral("Green.ini"));
        // A style without a picture is still listed, with an empty preview path that callers have
        // to expect.
        QVERIFY(e[1].preview.isEmpty());
    }

    void previewIs450x334Jpeg()
    {
        QWidget w;
        auto* lay = new QVBoxLayout(&w);
        lay->addWidget(new QLabel(QStringLiteral("preview")));
        // Exactly twice 450 x 334, so the preview is a plain halving with no change of
        // proportions.
        w.resize(900, 668);
        w.show();
        const QString ini = dir().filePath(QStringLiteral("Styles/Red.INI"));
        QDir().mkpath(QFileInfo(ini).absolutePath());
        QString err;
        QVERIFY2(stylefile::savePreview(&w, ini, &err), qPrintable(err));
        // With no picture there yet, the preview takes the style's name with a small .jpg, even
        // though the style file ends in .INI.
        const QString jpg = dir().filePath(QStringLiteral("Styles/Red.jpg"));
        QCOMPARE(stylefile::previewPath(ini), jpg);
        QImageReader reader(jpg);
        QCOMPARE(reader.format(), QByteArray("jpeg"));
        QCOMPARE(reader.size(), QSize(450, 334));

        // An older preview spelt in another case is the one replaced, not left beside it.
        const QString oldJpg = dir().filePath(QStringLiteral("Styles/GREEN.JPG"));
        // A 10 x 10 picture cannot be mistaken for a new preview, so the size check below proves
        // that this very file was overwritten.
        QImage old(10, 10, QImage::Format_RGB32);
        old.fill(Qt::green);
        QVERIFY(old.save(oldJpg, "JPG"));
        const QString green = dir().filePath(QStringLiteral("Styles/GREEN.INI"));
        writeFile(green, "[RIBBON]\r\n.Backcolor1=RGB(1,2,3)\r\n");
        QVERIFY2(stylefile::savePreview(&w, green, &err), qPrintable(err));
        // QDir matches name filters without regard to case by default. On a file system that tells
        // cases apart, a GREEN.jpg left beside GREEN.JPG would appear here as a third name.
        const QStringList pictures = QDir(dir().filePath(QStringLiteral("Styles")))
                                         .entryList({QStringLiteral("green.*")}, QDir::Files);
        QCOMPARE(pictures, (QStringList{QStringLiteral("GREEN.INI"), QStringLiteral("GREEN.JPG")}));
        QCOMPARE(QImageReader(oldJpg).size(), QSize(450, 334));
        const QList<stylefile::Entry> e = stylefile::entries(dir().filePath(QStringLiteral("Styles")));
        // Red.INI served only to name its preview and was never written; a picture without its
        // style file makes no entry, which leaves GREEN.
        QCOMPARE(e.size(), 1);
        QCOMPARE(QImageReader(e[0].preview).size(), QSize(450, 334));
    }

    // A caption counts only when it stands under [Text] and is not empty; otherwise the caller's
    // own text, here "designed", is returned. The rows also cover both encodings and ids in
    // another letter case.
    void captionsById_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("expected");
        const QByteArray cp = cp949::encode(u"[Text]\r\nSB0001=작업 목록\r\nOTH006=\r\n[Other]\r\nOTH002=경고\r\n");
        QTest::newRow("cp949 entry") << cp << "SB0001" << "작업 목록";
        QTest::newRow("id ignores case") << cp << "sb0001" << "작업 목록";
        QTest::newRow("empty entry") << cp << "OTH006" << "designed";
        QTest::newRow("missing id") << cp << "OTH999" << "designed";
        QTest::newRow("other section") << cp << "OTH002" << "designed";
        QTest::newRow("utf-8 entry") << QStringLiteral("[Text]\r\nOTH002=경고\r\n").toUtf8() << "OTH002" << "경고";
        QTest::newRow("no section") << QByteArray("SB0001=x\r\n") << "SB0001" << "designed";
    }
    void captionsById()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, id);
        QFETCH(QString, expected);
        writeFile(dir().filePath(QStringLiteral("lng/Español.lng")), file);
        Captions c;
        // Must succeed for all rows, including the file without a section: true says that the
        // language file was loaded, not that it holds the caption asked for.
        QVERIFY(c.loadLanguage(WorkFolder(dir().path()), QStringLiteral("Español")));
        QCOMPARE(c.text(id, QStringLiteral("designed")), expected);
    }

    // The shipped files: the default style as a file, and the caption file.
    void shippedData()
    {
        const QString ini = QStringLiteral(UI_DATA_DIR "/Styles/Default.INI");
        // Works on a copy because a load may add entries to the file, which would alter the
        // shipped data.
        const QString copy = dir().filePath(QStringLiteral("Default.INI"));
        QVERIFY(QFile::copy(ini, copy));
        RibbonStyle style;
        StyleSettings other;
        // These values are set so that the defaults expected after the load have to come from the
        // file and cannot be left over from a new style.
        other.theme = 3;
        other.fontName = QStringLiteral("Gulim");
        other.backColor1 = QColor(0, 0, 0);
        style.setSettings(other);
        QVERIFY(stylefile::isStyleFile(copy));
        QVERIFY(stylefile::load(style, copy));
        QCOMPARE(style.settings(), StyleSettings{});
        QCOMPARE(readFile(copy), readFile(ini));  // complete: nothing was added

        RibbonStyle saved;
        const QString fresh = dir().filePath(QStringLiteral("Fresh.INI"));
        QVERIFY(stylefile::save(saved, fresh));
        // Ties the shipped file to the code byte for byte: after a change to a default, a key, the
        // key order or the comment block, Default.INI has to be brought into line too.
        QCOMPARE(readFile(fresh), readFile(ini));

        const WorkFolder work(QStringLiteral(UI_DATA_DIR));
        QCOMPARE(Captions::languages(work), QStringList{QStringLiteral("Español")});
        Captions c;
        QVERIFY(c.loadLanguage(work, QStringLiteral("Español")));
        // The open button's id is also its help title's: the file leaves it to the designed texts.
        QCOMPARE(c.text(QStringLiteral("MFTAB1BUT3"), QStringLiteral("화면선택")), QStringLiteral("화면선택"));
        // The fallback is empty here, so a caption missing from the shipped file fails the check
        // instead of being hidden by an equal designed text.
        QCOMPARE(c.text(QStringLiteral("SB0001"), QString()), QStringLiteral("작업 메뉴"));
    }

    // A failed load leaves the object usable: text() then returns the fallback it is given. A work
    // folder without language files gives an empty list.
    void noCaptionFile()
    {
        Captions c;
        QVERIFY(!c.loadLanguage(WorkFolder(dir().path()), QStringLiteral("Español")));
        QCOMPARE(c.text(QStringLiteral("SB0001"), QStringLiteral("작업 메뉴")), QStringLiteral("작업 메뉴"));
        QVERIFY(Captions::languages(WorkFolder(dir().path())).isEmpty());
    }

    // Empty files are enough, since a language is listed by its file name alone. The extension
    // counts in any letter case, and the first letter is made a capital even in a name with
    // letters outside ASCII.
    void languageList()
    {
        writeFile(dir().filePath(QStringLiteral("lng/español.lng")), "");
        writeFile(dir().filePath(QStringLiteral("lng/korean.LNG")), "");
        writeFile(dir().filePath(QStringLiteral("lng/notes.txt")), "");
        QCOMPARE(Captions::languages(WorkFolder(dir().path())), (QStringList{QStringLiteral("Español"), QStringLiteral("Korean")}));
    }

private:
    std::unique_ptr<QTemporaryDir> tmp_;
    // Valid only once init has run, as the pointer is null until then.
    QTemporaryDir& dir() { return *tmp_; }
};

// With the widgets module included, this macro creates a QApplication, which the QWidget in the
// preview test cannot do without.
QTEST_MAIN(TestStyleFile)
#include "tst_stylefile.moc"
