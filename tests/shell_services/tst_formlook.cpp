/*
 * Builds small widget trees by hand, passes them to shell::grid_width and shell::text_backcol, and
 * reads back what those leave behind: a file in the fixture's directory, the prompter's messages,
 * the program state, and the widgets' fonts, palette and style sheets. Object names, widget types
 * and parents are part of the input here, so renaming or moving a widget changes what a test asks.
 * Each test gets a new ContextFixture from init(), and cleanup() drops it.
 */
#include "context/AppContext.h"
#include "platform/tables/Cursor.h"
#include "shell/screens/FormLook.h"
#include "support/ContextFixture.h"
#include "support/TestSupport.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

class FormLookTest : public QObject {
    Q_OBJECT

private slots:
    void init() { f_ = std::make_unique<testsupport::ContextFixture>(); }
    void cleanup() { f_.reset(); }
    void gridWidthsAreDumped();
    void gridWidthOfMissingGridFails();
    void houseFontsAndColours();

private:
    std::unique_ptr<testsupport::ContextFixture> f_;
};

void FormLookTest::gridWidthsAreDumped()
{
    QWidget form;
    auto* grid = new QTableWidget(3, 12, &form);
    // The name has a capital G while the dump below writes grid5, so the lookup by "5" has to
    // accept the capital.
    grid->setObjectName(QStringLiteral("Grid5"));
    // Widths run 40, 45, ... up to 40 + 11 * 5 = 95; each column differs, so a shifted or swapped
    // one shows.
    for (int c = 0; c < 12; ++c) grid->setColumnWidth(c, 40 + c * 5);
    shell::grid_width(*f_->ctx, 12, QStringLiteral("5"), &form);

    const QByteArray file = testsupport::readFile(f_->dir.path() + QStringLiteral("/REPORT1.DOC"));
    // split() keeps empty parts, so the CR after the twelfth line yields a thirteenth, empty
    // element.
    const QList<QByteArray> lines = file.split('\r');
    QCOMPARE(lines.size(), 13);  // 12 lines, each ended by CR
    QVERIFY(!file.contains('\n'));
    QCOMPARE(lines[0], QByteArray("grid5->setColumnWidth(0,   40); "));
    QCOMPARE(lines[11], QByteArray("grid5->setColumnWidth(11,   95); "));

    QCOMPARE(f_->prompter.last().title, QString());
    const QStringList shown = f_->prompter.last().text.split(u'\r', Qt::SkipEmptyParts);
    QCOMPARE(shown.size(), 12);
    // The message counts columns from 1 and pads the number to two places; the file counts from 0
    // and leaves it unpadded.
    QCOMPARE(shown.first(), QStringLiteral(" 1 :   40"));
    QCOMPARE(shown.last(), QStringLiteral("12 :   95"));
}

void FormLookTest::gridWidthOfMissingGridFails()
{
    QWidget form;
    auto* grid = new QTableWidget(1, 2, &form);
    grid->setObjectName(QStringLiteral("grid1"));
    // The string parameter hides the outer grid pointer. Exceptions other than tables::Error are
    // not caught here and do not count as the expected failure.
    auto throws = [&](int cols, const QString& grid) {
        try {
            shell::grid_width(*f_->ctx, cols, grid, &form);
        } catch (const tables::Error&) {
            return true;
        }
        return false;
    };
    QVERIFY(throws(2, QStringLiteral("7")));
    // Grid 1 exists but has two columns, so asking for three must fail just like a missing grid.
    QVERIFY(throws(3, QStringLiteral("1")));
    QVERIFY(f_->prompter.shown().isEmpty());
}

void FormLookTest::houseFontsAndColours()
{
    QWidget form;
    form.setObjectName(QStringLiteral("현장기초"));
    // Fonts start as Sans at a size the house font does not use, so a size still at 20 afterwards
    // shows that it was left alone.
    auto make = [](auto* w, const char* name, int size) {
        w->setObjectName(QString::fromLatin1(name));
        QFont f(QStringLiteral("Sans"));
        f.setPointSize(size);
        w->setFont(f);
        return w;
    };
    auto* label6 = make(new QLabel(&form), "Label6", 20);
    auto* label = make(new QLabel(&form), "Label1", 20);
    auto* box = make(new QLineEdit(&form), "Text1", 20);
    auto* button = make(new QPushButton(&form), "Command1", 20);
    auto* check = make(new QCheckBox(&form), "Check1", 20);
    auto* formGrid = make(new QTableWidget(1, 1, &form), "Grid1", 20);
    // The header starts at 14, apart from the grid's 20. On the form it keeps 14 and takes the
    // house family; on the page it ends at 10.
    make(formGrid->horizontalHeader(), "hh", 14);
    auto* panel = make(new QGroupBox(&form), "Container1", 20);
    auto* panelLabel6 = make(new QLabel(panel), "LABEL6", 20);
    auto* panelBox = make(new QLineEdit(panel), "Text2", 20);
    auto* panelButton = make(new QPushButton(panel), "Command2", 20);
    auto* tabs = make(new QTabWidget(&form), "Pageframe1", 20);
    auto* page = new QWidget;
    tabs->addTab(page, QStringLiteral("page1"));
    auto* pageGrid = make(new QTableWidget(1, 1, page), "Grid2", 20);
    make(pageGrid->horizontalHeader(), "ph", 14);
    auto* pageLabel6 = make(new QLabel(page), "Label6", 20);
    auto* cond = make(new QWidget(page), "cond", 20);
    cond->setProperty(shell::kConditionClassProperty, QStringLiteral("거래처현장"));
    auto* condLabel = make(new QLabel(cond), "lbl", 20);

    shell::text_backcol(*f_->ctx, &form);
    QCOMPARE(f_->ctx->state.finame, QStringLiteral("현장기초"));

    struct Want { QWidget* w; QString family; int size; };
    const QString house = shell::houseFont(), base = shell::baseFont();
    // Label6 keeps its size and gets the base family on the form and in the group box, whatever
    // its case, but is an ordinary label on a tab page. A button in the group box gets the base
    // family too, while a line edit there gets the house font.
    const QList<Want> wants = {
        {label6, base, 20},          {label, house, 10},        {box, house, 10},
        {button, house, 10},         {check, house, 10},        {formGrid, house, 10},
        {formGrid->horizontalHeader(), house, 14},              {panelLabel6, base, 20},
        {panelBox, house, 10},       {panelButton, base, 20},   {tabs->tabBar(), house, 10},
        {pageGrid, house, 10},       {pageGrid->horizontalHeader(), house, 10},
        {pageLabel6, house, 10},     {condLabel, house, 10},
    };
    for (const Want& w : wants) {
        QVERIFY2(w.w->font().family() == w.family, qPrintable(w.w->objectName()));
        QVERIFY2(w.w->font().pointSize() == w.size, qPrintable(w.w->objectName()));
    }
    QCOMPARE(box->palette().color(QPalette::Base), QColor(255, 255, 255));
    QVERIFY(box->styleSheet().contains(QStringLiteral("rgb(64, 128, 128)")));
    QVERIFY(!box->hasFrame());
    QVERIFY(panelBox->styleSheet().isEmpty());  // boxes in containers keep their colours
}

QTEST_MAIN(FormLookTest)
#include "tst_formlook.moc"
