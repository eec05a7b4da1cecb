/*
 * Applies the house fonts and text-box colours to a form, and dumps a grid's column widths to a
 * file and a message box. The font work runs in two passes: each descendant first gets the base
 * family, then chosen widgets near the top of the tree are overridden with the house font. The
 * small predicates above the two public functions decide which widgets the second pass touches.
 * Both functions take the run's AppContext and write to its program state.
 */
#include "shell/screens/FormLook.h"

#include "platform/tables/Cursor.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QWidget>

namespace shell {

QString houseFont() { return QStringLiteral("맑은 고딕"); }
QString baseFont() { return QStringLiteral("새굴림"); }

namespace {

// Compares without regard to case, which a findChild by name would not do; with several matches
// the first in findChildren order wins.
QWidget* childNamed(QWidget* parent, const QString& name)
{
    const auto all = parent->findChildren<QWidget*>();
    for (QWidget* w : all)
        if (w->objectName().compare(name, Qt::CaseInsensitive) == 0) return w;
    return nullptr;
}

// Starts from the widget's current font, so its size and weight survive; setHouse replaces the
// size as well.
void setFamily(QWidget* w, const QString& family)
{
    QFont f = w->font();
    f.setFamily(family);
    w->setFont(f);
}

void setHouse(QWidget* w)
{
    QFont f = w->font();
    f.setFamily(houseFont());
    f.setPointSize(kHouseFontSize);
    w->setFont(f);
}

bool isLabel6(const QWidget* w) { return w->objectName().compare(QStringLiteral("LABEL6"), Qt::CaseInsensitive) == 0; }

bool isTextBox(const QWidget* w)
{
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w) ||
           qobject_cast<const QPlainTextEdit*>(w);
}
bool isLabelKind(const QWidget* w)
{
    // A widget without the property yields an invalid QVariant, which toBool turns into false.
    return qobject_cast<const QLabel*>(w) || w->property(kEmbossedLabelProperty).toBool();
}
bool isConditionClass(const QWidget* w)
{
    const QString c = w->property(kConditionClassProperty).toString();
    return c == QStringLiteral("거래처현장") || c == QStringLiteral("배합");
}
bool isContainer(const QWidget* w)
{
    if (qobject_cast<const QGroupBox*>(w)) return true;
    // A plain panel: a bare widget or frame that is no control of its own.
    const char* cls = w->metaObject()->className();
    // The class name is matched exactly, so a QLabel, although a QFrame, is no container. A
    // subclass declared without Q_OBJECT still reports its base's name and does count.
    return qstrcmp(cls, "QWidget") == 0 || qstrcmp(cls, "QFrame") == 0;
}

QList<QWidget*> directChildren(QWidget* parent)
{
    return parent->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
}

void gridFonts(QTableView* grid, bool headerSizeToo)
{
    setHouse(grid);
    // With headerSizeToo false the headers keep their own point size and change family alone.
    for (QHeaderView* h : {grid->horizontalHeader(), grid->verticalHeader()}) {
        if (headerSizeToo) setHouse(h);
        else setFamily(h, houseFont());
    }
}

void textBoxLook(QWidget* w)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, QColor(255, 255, 255));
    w->setPalette(p);
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->setFrame(false);
    // The border is appended to the existing style sheet, so declarations already there stay in
    // force.
    w->setStyleSheet(w->styleSheet() + QStringLiteral("border: 1px solid rgb(64, 128, 128);"));
    setHouse(w);
}

}  // namespace

void grid_width(AppContext& ctx, int col_no, const QString& gr_no, QWidget* k_name)
{
    const QString gridName = QStringLiteral("grid") + gr_no.trimmed();
    auto* grid = k_name ? qobject_cast<QTableView*>(childNamed(k_name, gridName)) : nullptr;
    // This check and the column check run before the file is opened, so a wrong grid or column
    // leaves an existing REPORT1.DOC untouched.
    if (!grid) throw tables::Error(QStringLiteral("그리드 %1 이(가) 없습니다.").arg(gridName));
    // A grid without a model counts as having no columns, so a col_no of 1 or more throws.
    const int columns = grid->model() ? grid->model()->columnCount() : 0;
    if (col_no > columns)
        throw tables::Error(QStringLiteral("그리드 %1 에 %2번째 열이 없습니다.").arg(gridName).arg(columns + 1));

    QString message;
    QByteArray lines;
    // Column numbers are 1-based in the box and 0-based in the file. For grid1 with a first column
    // 80 wide, the box gets " 1 :   80" and the file "grid1->setColumnWidth(0,   80); ". A col_no
    // of 0 skips the loop and leaves both empty.
    for (int n = 1; n <= col_no; ++n) {
        const int w = grid->columnWidth(n - 1);
        message += QStringLiteral("%1 : %2\r").arg(n, 2).arg(w, 4);
        lines += QStringLiteral("%1->setColumnWidth(%2, %3); \r").arg(gridName).arg(n - 1).arg(w, 4).toLatin1();
    }
    QFile file(ctx.folder.resolve(u"REPORT1.DOC"));
    ctx.state.noutfile = &file;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw tables::Error(QStringLiteral("REPORT1.DOC 을 만들 수 없습니다: %1").arg(file.errorString()));
    file.write(lines);
    file.close();
    ctx.state.noutfile = nullptr;
    ctx.prompter().tell(QString(), message);
}

void text_backcol(AppContext& ctx, QWidget* form)
{
    if (!form) return;
    // MainWindow::pressExit closes the window only while this name is empty, so setting it also
    // affects the Exit tab.
    ctx.state.finame = form->objectName();

    // Must come before the loop below, since it covers every descendant and would undo the house
    // family set there. Widgets the loop passes over, such as LABEL6 directly on the form, keep
    // this base family.
    for (QWidget* w : form->findChildren<QWidget*>()) setFamily(w, baseFont());

    for (QWidget* w : directChildren(form)) {
        if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
            setHouse(tabs->tabBar());
            for (int i = 0; i < tabs->count(); ++i) {
                // Pages are fetched through the tab widget because they are not its direct
                // children. On a page LABEL6 gets the house font like other labels.
                for (QWidget* c : directChildren(tabs->widget(i))) {
                    if (auto* g = qobject_cast<QTableView*>(c)) gridFonts(g, true);
                    else if (isLabelKind(c) || isTextBox(c)) setHouse(c);
                    else if (isConditionClass(c)) {
                        for (QWidget* m : directChildren(c))
                            if (isLabelKind(m) || isTextBox(m)) setHouse(m);
                    }
                }
            }
        } else if (auto* g = qobject_cast<QTableView*>(w)) {
            gridFonts(g, false);
        } else if (isTextBox(w)) {
            // Text boxes directly on the form get the white base and border; those on tab pages or
            // in containers get the font alone.
            textBoxLook(w);
        } else if (isLabelKind(w)) {
            if (!isLabel6(w)) setHouse(w);
        } else if (qobject_cast<QCheckBox*>(w) || qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w)) {
            setHouse(w);
        } else if (isContainer(w)) {
            // Goes one level down; anything nested deeper keeps the base family from the first
            // pass.
            for (QWidget* m : directChildren(w))
                if ((isLabelKind(m) || isTextBox(m)) && !isLabel6(m)) setHouse(m);
        }
    }
}

}  // namespace shell
