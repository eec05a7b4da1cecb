/*
 * Builds and runs the ribbon edition's frameless main window: title bar, ribbon, side bar beside
 * the work area, and status bar, stacked in one layout. The icons are drawn in code, and a Desk
 * widget paints the backdrop behind the side bar and work area. The style designer holds the state
 * of unsaved changes; the window forwards to it and mirrors its state in the title bar. Closing
 * goes through the designer, which can refuse, and an accepted close emits the signal that ends
 * the waiting loop in openMainWindow.
 */
#include "shell/screens/MainWindow.h"

#include "context/AppContext.h"
#include "platform/ui/ScreenFit.h"
#include "platform/ui/Captions.h"
#include "platform/ui/Ribbon.h"
#include "platform/ui/RibbonStatusBar.h"
#include "platform/ui/RibbonStyle.h"
#include "platform/ui/SideBar.h"
#include "platform/ui/TitleBar.h"
#include "shell/screens/DesignerTab.h"
#include "shell/screens/SideBarMenu.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QSizeGrip>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

// Values of the build that follow the title in the caption.
#ifndef SHIPPING_VERSION
#define SHIPPING_VERSION "Ver 0.1"
#endif
#ifndef SHIPPING_MAKER_TEL
#define SHIPPING_MAKER_TEL "Tel 000-000-0000"
#endif
#ifndef SHIPPING_MAKER_WEB
#define SHIPPING_MAKER_WEB "tarnel.example"
#endif

namespace shell {

QString mainWindowCaption()
{
    // The three values are put in by a single arg call, so a percent sign inside one of them is
    // not taken for a placeholder. The macros must be string literals for QStringLiteral to accept
    // them.
    return QStringLiteral("아스콘 출하관리(Tarnel환경산업)  %1  %2  %3")
        .arg(QStringLiteral(SHIPPING_VERSION), QStringLiteral(SHIPPING_MAKER_TEL), QStringLiteral(SHIPPING_MAKER_WEB));
}

namespace {
// Drawing helpers on a 64 x 64 canvas.
void outlined(QPainter& p, const QColor& fill, const QColor& line, qreal width = 2.5)
{
    // Brush and pen stay set on the painter, so shapes drawn afterwards share them until the next
    // change.
    p.setBrush(fill);
    p.setPen(QPen(line, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

// Drawn along the x axis with its point at the origin, then turned so that the body rises to the
// right of the tip. With the tip at (30, 60), the blunt end, 34 units away, lies near (54, 36).
// The save and restore pair keeps the transform from reaching later shapes.
void drawPencil(QPainter& p, const QPointF& tip)
{
    p.save();
    p.translate(tip);
    p.rotate(-45);
    outlined(p, QColor(255, 200, 60), QColor(120, 80, 10), 2);
    p.drawRect(QRectF(8, -5, 26, 10));
    outlined(p, QColor(240, 220, 190), QColor(120, 80, 10), 2);
    p.drawPolygon(QPolygonF{QPointF(0, 0), QPointF(8, -5), QPointF(8, 5)});
    p.restore();
}

// Shapes are painted back to front: the body first, then the shutter and its slot, and the label
// last.
void drawFloppy(QPainter& p)
{
    outlined(p, QColor(60, 110, 190), QColor(25, 55, 110));
    p.drawRoundedRect(QRectF(8, 8, 48, 48), 5, 5);
    outlined(p, QColor(235, 240, 250), QColor(25, 55, 110), 2);
    p.drawRect(QRectF(17, 10, 30, 18));
    p.setBrush(QColor(25, 55, 110));
    p.drawRect(QRectF(37, 13, 6, 12));
    outlined(p, QColor(250, 250, 250), QColor(25, 55, 110), 2);
    p.drawRect(QRectF(15, 36, 34, 18));
}

// Coordinates assume the 64 by 64 pixmap made in buttonIcon. A name without a branch draws
// nothing, so a new icon needs a branch here as well as an entry in that function's list.
void paintIcon(QPainter& p, const QString& name)
{
    const QColor ink(35, 70, 130);
    if (name == QLatin1String("open")) {
        outlined(p, QColor(240, 190, 70), QColor(150, 100, 20));
        p.drawPolygon(QPolygonF{QPointF(6, 14), QPointF(24, 14), QPointF(29, 20), QPointF(54, 20), QPointF(54, 52),
                                QPointF(6, 52)});
        outlined(p, QColor(255, 215, 110), QColor(150, 100, 20));
        p.drawPolygon(QPolygonF{QPointF(6, 52), QPointF(14, 28), QPointF(60, 28), QPointF(54, 52)});
    } else if (name == QLatin1String("save")) {
        drawFloppy(p);
    } else if (name == QLatin1String("saveas")) {
        drawFloppy(p);
        drawPencil(p, QPointF(30, 60));
    } else if (name == QLatin1String("default")) {
        outlined(p, Qt::NoBrush, QColor(40, 140, 60), 7);
        // Angles are in sixteenths of a degree, counter-clockwise from three o'clock. The arc
        // starts at 60 degrees and spans 290, leaving a 70 degree gap at the upper right; the
        // arrowhead sits at its start, near (42, 15).
        p.drawArc(QRectF(12, 12, 40, 40), 60 * 16, 290 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 140, 60));
        p.drawPolygon(QPolygonF{QPointF(34, 2), QPointF(50, 14), QPointF(32, 22)});
    } else if (name == QLatin1String("properties")) {
        QPainterPath palette;
        palette.addEllipse(QRectF(6, 10, 52, 44));
        QPainterPath hole;
        hole.addEllipse(QRectF(36, 36, 10, 9));
        outlined(p, QColor(235, 210, 170), QColor(130, 90, 40));
        // Subtracting the hole from the path leaves it transparent, so the background shows
        // through instead of a painted spot.
        p.drawPath(palette.subtracted(hole));
        const QColor dots[] = {QColor(220, 40, 40), QColor(40, 110, 220), QColor(40, 170, 70), QColor(250, 200, 30)};
        const QPointF at[] = {QPointF(20, 22), QPointF(33, 17), QPointF(45, 23), QPointF(17, 37)};
        // The colour and position arrays are read in parallel, so both need an entry for each
        // pass.
        for (int i = 0; i < 4; ++i) {
            outlined(p, dots[i], dots[i].darker(150), 1.5);
            p.drawEllipse(at[i], 5.5, 5.5);
        }
    } else if (name == QLatin1String("selectstyle")) {
        const QColor sw[] = {QColor(149, 194, 255), QColor(120, 200, 130), QColor(255, 190, 90)};
        for (int i = 0; i < 3; ++i) {
            outlined(p, sw[i], sw[i].darker(160), 2);
            // The swatches start at 8, 23 and 38, each 12 high with a gap of 3.
            p.drawRoundedRect(QRectF(6, 8 + i * 15, 36, 12), 2, 2);
        }
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawPolygon(QPolygonF{QPointF(46, 24), QPointF(60, 24), QPointF(53, 34)});
    } else if (name == QLatin1String("truck")) {
        outlined(p, QColor(245, 170, 40), QColor(120, 70, 10));
        p.drawRoundedRect(QRectF(4, 16, 36, 26), 2, 2);
        outlined(p, QColor(60, 120, 200), QColor(25, 55, 110));
        p.drawPolygon(QPolygonF{QPointF(40, 22), QPointF(52, 22), QPointF(60, 32), QPointF(60, 44), QPointF(40, 44)});
        outlined(p, QColor(220, 235, 250), QColor(25, 55, 110), 1.5);
        p.drawPolygon(QPolygonF{QPointF(44, 25), QPointF(51, 25), QPointF(56, 32), QPointF(44, 32)});
        outlined(p, QColor(60, 60, 60), QColor(20, 20, 20));
        // The wheels are drawn last so that they overlap the lower edges of the load bed and cab.
        for (qreal x : {14.0, 50.0}) p.drawEllipse(QPointF(x, 47), 6, 6);
    } else if (name == QLatin1String("building")) {
        outlined(p, QColor(120, 160, 215), QColor(30, 60, 120));
        p.drawRect(QRectF(10, 8, 30, 50));
        outlined(p, QColor(170, 200, 235), QColor(30, 60, 120));
        p.drawRect(QRectF(40, 24, 16, 34));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 240, 170));
        // Columns start at 14, 23 and 32 and rows at 13, 23, 33 and 43, so the last window ends at
        // (37, 49), inside the taller block.
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 3; ++c) p.drawRect(QRectF(14 + c * 9, 13 + r * 10, 5, 6));
    } else if (name == QLatin1String("sheet")) {
        outlined(p, QColor(250, 250, 250), QColor(90, 90, 90));
        p.drawPolygon(QPolygonF{QPointF(12, 4), QPointF(42, 4), QPointF(54, 16), QPointF(54, 60), QPointF(12, 60)});
        p.setPen(QPen(ink, 3, Qt::SolidLine, Qt::RoundCap));
        // Odd lines stop at 38 and even ones at 46, which gives the text a ragged right edge.
        for (int i = 0; i < 5; ++i) p.drawLine(QPointF(20, 22 + i * 8), QPointF(i % 2 ? 38 : 46, 22 + i * 8));
    } else if (name == QLatin1String("person")) {
        outlined(p, QColor(60, 120, 200), QColor(25, 55, 110));
        QPainterPath body;
        body.moveTo(8, 60);
        // The curve peaks at y = 42, below the head, whose circle ends at 35.
        body.cubicTo(8, 36, 56, 36, 56, 60);
        body.closeSubpath();
        p.drawPath(body);
        outlined(p, QColor(250, 215, 180), QColor(140, 90, 50));
        p.drawEllipse(QPointF(32, 22), 13, 13);
    } else if (name == QLatin1String("report")) {
        outlined(p, QColor(250, 250, 250), QColor(90, 90, 90));
        p.drawRect(QRectF(10, 4, 44, 56));
        p.setPen(Qt::NoPen);
        const QColor bars[] = {QColor(60, 120, 200), QColor(40, 170, 70), QColor(245, 170, 40)};
        const qreal h[] = {18, 30, 24};
        for (int i = 0; i < 3; ++i) {
            p.setBrush(bars[i]);
            // Subtracting the height puts the bars on a common base line at 52; their tops lie at
            // 34, 22 and 28.
            p.drawRect(QRectF(18 + i * 11, 52 - h[i], 8, h[i]));
        }
    } else if (name == QLatin1String("factory")) {
        outlined(p, QColor(150, 150, 160), QColor(60, 60, 70));
        p.drawRect(QRectF(42, 6, 8, 24));
        outlined(p, QColor(200, 120, 70), QColor(100, 50, 20));
        p.drawPolygon(QPolygonF{QPointF(4, 58), QPointF(4, 30), QPointF(20, 40), QPointF(20, 30), QPointF(36, 40),
                                QPointF(36, 26), QPointF(60, 26), QPointF(60, 58)});
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 240, 170));
        for (int i = 0; i < 4; ++i) p.drawRect(QRectF(9 + i * 13, 46, 7, 6));
    }
}

// Behind the side bar and the work area: one gradient as wide as the window, and
// the program's name faintly in the empty work area.
class Desk : public QWidget {
public:
    Desk(RibbonStyle* style, QWidget* parent) : QWidget(parent), style_(style)
    {
        setObjectName(QStringLiteral("desk"));
        // A style change repaints the desk, as the colours and font are read afresh on each paint.
        connect(style_, &RibbonStyle::changed, this, qOverload<>(&QWidget::update));
    }
    // Assigned by MainWindow once the side bar exists; while it is null the work area is taken to
    // start at the left edge. The pointer is not owned here.
    QWidget* sideBar = nullptr;

protected:
    void paintEvent(QPaintEvent*) override
    {
        const StyleSettings& s = style_->settings();
        QPainter p(this);
        // The gradient spans the whole desk and not just the work area, so the side bar and work
        // area share one run of colour.
        QLinearGradient g(0, 0, width(), 0);
        g.setColorAt(0, s.backColor1);
        g.setColorAt(1, s.formBackColor);
        p.fillRect(rect(), g);

        // QRect::right() is the last pixel inside, hence the added 1: a bar 250 wide at x = 0 ends
        // at 249 and the area starts at 250. The bar's geometry is relative to the splitter, which
        // fills the desk without margins, so the coordinates agree.
        const int left = sideBar ? sideBar->geometry().right() + 1 : 0;
        const QRect area(left, 0, width() - left, height());
        // A work area narrower than 200 pixels shows the gradient without the name.
        if (area.width() < 200) return;
        p.setRenderHint(QPainter::Antialiasing);
        QColor ink = s.linesColor;
        ink.setAlpha(90);
        QFont f(s.fontName);
        f.setBold(true);
        // One fourteenth of the width, held between 24 and 64: an area 700 wide gives 50 pixels,
        // anything under 336 gives 24 and anything over 896 stays at 64.
        f.setPixelSize(qBound(24, area.width() / 14, 64));
        p.setFont(f);
        p.setPen(ink);
        // The name's top is one font size above the middle. With a 50 pixel font and a height of
        // 600 it starts at 250, the rule falls at 312 and the second line at 325.
        const QRect title = area.adjusted(0, area.height() / 2 - f.pixelSize(), 0, 0);
        p.drawText(title, Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("아스콘 출하관리"));
        QFont small(s.fontName);
        small.setPixelSize(qMax(12, f.pixelSize() / 3));
        p.setFont(small);
        p.drawText(title.adjusted(0, f.pixelSize() + f.pixelSize() / 2, 0, 0), Qt::AlignHCenter | Qt::AlignTop,
                   QStringLiteral("Tarnel환경산업   ·   " SHIPPING_VERSION));
        // A thin rule under the name.
        const int w = qMin(area.width() / 2, 420);
        const int y = title.top() + f.pixelSize() + f.pixelSize() / 4;
        p.setPen(QPen(ink, 2));
        p.drawLine(area.center().x() - w / 2, y, area.center().x() + w / 2, y);
    }

private:
    RibbonStyle* style_;
};
}  // namespace

QIcon buttonIcon(const QString& name)
{
    static const QStringList known{QStringLiteral("open"),     QStringLiteral("save"),     QStringLiteral("saveas"),
                                   QStringLiteral("default"),  QStringLiteral("properties"), QStringLiteral("selectstyle"),
                                   QStringLiteral("truck"),    QStringLiteral("building"), QStringLiteral("sheet"),
                                   QStringLiteral("person"),   QStringLiteral("report"),   QStringLiteral("factory")};
    // An unknown name gives a null icon, which the caller can test for, rather than a blank
    // picture.
    if (!known.contains(name)) return {};
    QPixmap pm(64, 64);
    // A new pixmap has undefined contents, so it must be cleared before drawing.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    paintIcon(p, name);
    // The painter has to let go of the pixmap before the icon takes a copy of it.
    p.end();
    return QIcon(pm);
}

MainWindow::MainWindow(AppContext& ctx, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint),
      ctx_(ctx), style_(ctx.ribbonStyle)
{
    // The caller must have set ctx.ribbonStyle; openMainWindow tests it first, because this
    // assertion vanishes in release builds. The window borrows the style and does not own it.
    Q_ASSERT(style_);
    setObjectName(QStringLiteral("main"));
    const QString caption = mainWindowCaption();
    setWindowTitle(caption);
    style_->attach(this);

    ProgramState& s = ctx_.state;
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(1, 1, 1, 1);  // the frame line, drawn in paintEvent
    outer->setSpacing(0);

    // Title bar with the designer's quick buttons.
    title_ = new TitleBar(style_, this);
    title_->setCaption(caption);
    title_->setIcon(buttonIcon(QStringLiteral("truck")));
    // Apart from properties, the first argument is passed on unchanged to the designer's press, so
    // these names must match the ones it knows. syncDesignerState looks up save and saveas by the
    // same names.
    title_->addQuickButton(QStringLiteral("default"), buttonIcon(QStringLiteral("default")),
                           style_->caption(QStringLiteral("MFTAB1BUT1"), QStringLiteral("기본설정")));
    title_->addQuickButton(QStringLiteral("open"), buttonIcon(QStringLiteral("open")),
                           style_->caption(QStringLiteral("MFTAB1BUT3"), QStringLiteral("배경선택")));
    title_->addQuickButton(QStringLiteral("save"), buttonIcon(QStringLiteral("save")),
                           style_->caption(QStringLiteral("MFTAB1BUT4"), QStringLiteral("설정저장")));
    title_->addQuickButton(QStringLiteral("saveas"), buttonIcon(QStringLiteral("saveas")),
                           style_->caption(QStringLiteral("MFTAB1BUT5"), QStringLiteral("다른이름으로저장")));
    title_->addQuickButton(QStringLiteral("properties"), buttonIcon(QStringLiteral("properties")),
                           style_->caption(QStringLiteral("MFTAB1BUT2"), QStringLiteral("화면선택")));
    connect(title_, &TitleBar::quickButtonClicked, this, &MainWindow::quickButton);
    outer->addWidget(title_);

    // Ribbon: every tab's page is built, the hidden ones included.
    ribbon_ = new RibbonBar(style_, this);
    // Created early because the connections below and most of the small methods further down reach
    // the style designer through this pointer.
    designer_ = new DesignerTab(ctx_, style_, this);
    ribbon_->addTab(QStringLiteral("Designer"), QStringLiteral("S:화면Type"), QStringLiteral("MFTAB1"), designer_, u'S');
    ribbon_->addTab(QStringLiteral("Ribbontab1"), QStringLiteral("A:기초관리"), QStringLiteral("MFTAB1"),
                    new BasicPage(ctx_, style_), u'A');
    ribbon_->addTab(QStringLiteral("Ribbontab2"), QStringLiteral("M:일보출력"), QStringLiteral("MFTAB2"),
                    new ReportPage(ctx_, style_), u'M');
    // This tab has no page; activating it lands in the handler below, which ignores other tab
    // names.
    ribbon_->addActionTab(QStringLiteral("Exit"), QStringLiteral("X:종료"), QStringLiteral("OTH001"), u'X');
    ribbon_->setTabShown(QStringLiteral("Ribbontab1"), false);
    ribbon_->setTabShown(QStringLiteral("Ribbontab2"), false);
    ribbon_->selectTab(QStringLiteral("Designer"));
    connect(ribbon_, &RibbonBar::tabActivated, this, [this](const QString& name) {
        if (name == QLatin1String("Exit")) pressExit();
    });
    outer->addWidget(ribbon_);

    // Side bar beside the work area, on one gradient.
    auto* desk = new Desk(style_, this);
    auto* deskLayout = new QVBoxLayout(desk);
    deskLayout->setContentsMargins(0, 0, 0, 0);
    auto* splitter = new QSplitter(Qt::Horizontal, desk);
    splitter->setChildrenCollapsible(false);
    splitter->setHandleWidth(4);
    sideBar_ = new SideBar(style_, splitter);
    sideBar_->setTitle(QStringLiteral("작업 메뉴"), QStringLiteral("SB0001"));
    menu_ = new SideBarMenu(ctx_, sideBar_, this);
    auto* work = new QWidget(splitter);
    work->setObjectName(QStringLiteral("workArea"));
    splitter->addWidget(sideBar_);
    splitter->addWidget(work);
    // Extra width goes to the work area, while the side bar keeps its size when the window grows.
    splitter->setStretchFactor(1, 1);
    // Wide enough for the calendar without a horizontal scroll bar.
    const int sideWidth = qMax(250, menu_->calendar()->sizeHint().width() + 28);
    // With a calendar 240 wide the side bar gets 268, and a form width of 1024 leaves 756 for the
    // work area. The floor of 100 covers a form width that is unset or smaller than the side bar.
    splitter->setSizes({sideWidth, qMax(100, s.v_form_wt - sideWidth)});
    desk->sideBar = sideBar_;
    // Moving the handle or collapsing the bar shifts the work area's left edge, on which the
    // painted name is centred, so the whole desk is repainted.
    connect(splitter, &QSplitter::splitterMoved, desk, qOverload<>(&QWidget::update));
    connect(sideBar_, &SideBar::collapsedChanged, desk, qOverload<>(&QWidget::update));
    deskLayout->addWidget(splitter);
    outer->addWidget(desk, 1);

    status_ = new RibbonStatusBar(style_, &ctx_.clock(), this);
    // A frameless window has no border from the system to drag, so the grip offers a way to resize
    // it.
    status_->layout()->addWidget(new QSizeGrip(status_));
    outer->addWidget(status_);

    // The language list stays hidden: the language cannot change during the run.
    languages_ = new QComboBox(this);
    languages_->setObjectName(QStringLiteral("languages"));
    languages_->addItems(Captions::languages(ctx_.folder));
    languages_->hide();

    connect(designer_->designer(), &StyleDesigner::stateChanged, this, &MainWindow::syncDesignerState);
    // An edit in the properties panel marks the style as changed in the designer.
    connect(designer_->properties(), &StylePropertiesPanel::styleChanged, this, [this] { change(true); });

    // Place the window; work screens open at its left + 240, top + 155, fixed now.
    move(s.vthisform_left, s.vthisform_top);
    // Unless both stored sizes are positive, the window keeps the size it already has.
    if (s.v_form_wt > 0 && s.v_form_ht > 0) resize(s.v_form_wt, s.v_form_ht);
    ui::fitToScreen(this);
    // Read after the fit, which may have moved the window. A window that ends up at (0, 0) gives
    // (240, 155); unlike placeWorkScreens, nothing here updates the pair when the window moves
    // later.
    s.vleft = x() + 240;
    s.vtop = y() + 155;

    // Comes last, when the title buttons exist and stateChanged is connected, so a state change
    // signalled by the refresh reaches the title bar.
    refreshDesigner();
}

MainWindow::~MainWindow() = default;

// The flag is kept in the style designer; the window holds no copy that could fall out of step.
bool MainWindow::lchange() const { return designer_->designer()->lchange(); }

void MainWindow::change(bool changed) { designer_->designer()->change(changed); }

void MainWindow::refreshDesigner() { designer_->designer()->refresh(); }

const StylePropertiesPanel::Remembered& MainWindow::remembered() const { return designer_->designer()->remembered(); }

// Reads the designer's whole state each time instead of tracking single changes, so calling it
// again does no harm. The blinking follows the same flag that lchange returns.
void MainWindow::syncDesignerState()
{
    const StyleDesigner* d = designer_->designer();
    title_->quickButton(QStringLiteral("save"))->setEnabled(d->saveEnabled());
    title_->quickButton(QStringLiteral("saveas"))->setEnabled(d->saveAsEnabled());
    title_->setBlinking(d->lchange());
}

void MainWindow::quickButton(const QString& name)
{
    // The properties button opens or closes its panel and has no counterpart in press, so it is
    // handled apart.
    if (name == QLatin1String("properties")) designer_->properties()->toggleAt(QPoint(74, 174));
    else designer_->press(name);  // default, open, save and saveas act as the designer's buttons
}

void MainWindow::pressExit()
{
    // While a form name is set, as text_backcol does, the tab does nothing. Otherwise close()
    // leads to closeEvent, where the designer may still refuse.
    if (ctx_.state.finame.isEmpty()) close();
}

void MainWindow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), style_->settings().formBackColor);
    p.setPen(style_->settings().linesColor);
    // A one pixel pen draws an outline one pixel larger than its rectangle, so without the
    // reduction the right and bottom lines would fall outside the window. The layout's margin of 1
    // keeps child widgets off this line.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void MainWindow::closeEvent(QCloseEvent* e)
{
    // A refusal leaves the window open and emits nothing, so openMainWindow keeps waiting.
    if (!designer_->designer()->mayClose()) {
        e->ignore();
        return;
    }
    e->accept();
    // Ends the event loop in openMainWindow, so each path that accepts the close must emit it or
    // that function would never return.
    emit closed();
}

}  // namespace shell
