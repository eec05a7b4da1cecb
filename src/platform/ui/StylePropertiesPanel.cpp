/*
 * Builds a drop-down editor for a RibbonStyle and keeps its controls and the style in step in both
 * directions. An edit takes a copy of the style's settings, changes one part of it and hands it
 * back through setSettings(). The style's changed signal runs reload(), which writes the settings
 * into the controls again. loading_ is up during that write, so control signals it provokes return
 * early and do not count as edits. Style keys such as ".FontColor" name a button or check box,
 * find it in its map and lead to its field through stylekeys.
 */
#include "platform/ui/StylePropertiesPanel.h"

#include "platform/ui/RibbonStyle.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHash>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
QIcon swatch(const QColor& c)
{
    QPixmap pm(16, 12);
    pm.fill(c);
    QPainter p(&pm);
    p.setPen(Qt::black);
    // An outline one pixel wide reaches one pixel past the given size, so 15 by 11 lands on the
    // outermost pixels of the 16 by 12 pixmap. With 16 by 12 the right and bottom edges would fall
    // outside it.
    p.drawRect(0, 0, 15, 11);
    return QIcon(pm);
}
// What a colour of the style is for, as the operator reads it.
QString colourName(const QString& key)
{
    static const QHash<QString, QString> names{
        {".BackGround", "바탕"},          {".Backcolor1", "배경색 1"},          {".Backcolor2", "배경색 2"},
        {".FormBackColor", "화면 배경"},  {".ShadowColor", "그림자"},           {".FontColor", "글자"},
        {".FontColorAlternate", "보조 글자"}, {".TabFontColor", "탭 글자"},     {".SelectedTabFontColor", "선택한 탭 글자"},
        {".LinesColor", "선"},            {".ButtonFontColor", "버튼 글자"},    {".SelectedColor1", "선택 색 1"},
        {".SelectedColor2", "선택 색 2"}, {".SelectedButtonFontColor", "선택한 버튼 글자"},
        {".InEditBackColor", "입력 배경"}, {".InEditBackDisable", "입력 배경 (잠김)"}, {".InEditForeColor", "입력 글자"},
        {".InEditForeDisable", "입력 글자 (잠김)"}, {".InEditFrameColor", "입력 테두리"},
        {".RowBackColor", "행 배경"},     {".RowFontColor", "행 글자"},
    };
    // A key without an entry is shown without its leading dot, so ".Other" would read "Other".
    return names.value(key, key.mid(1));
}
}  // namespace

// remembered_ points at the owner's values when they are given, and those must outlive the panel;
// otherwise it points at own_. The rest of the class goes through the pointer and need not know
// which it is.
StylePropertiesPanel::StylePropertiesPanel(RibbonStyle* style, QWidget* parent, Remembered* remembered)
    : QFrame(parent), style_(style), remembered_(remembered ? remembered : &own_)
{
    setObjectName(QStringLiteral("styleProperties"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    // getColor() returns an invalid colour when the dialog is cancelled, which is the answer
    // pickColour() tests for. A replacement set by setColourChooser() has to keep to that.
    chooser_ = [](const QColor& c, QWidget* parent) { return QColorDialog::getColor(c, parent); };

    auto* lay = new QVBoxLayout(this);
    auto* caption = new QLabel(QStringLiteral("화면속성설정"), this);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    lay->addWidget(caption);
    auto* columns = new QGridLayout;
    lay->addLayout(columns);

    // Gives back the inner layout for the caller to fill. The top alignment keeps a short group
    // from being stretched to the height of its neighbour in the same row.
    auto group = [&](const QString& title, int row, int col) {
        auto* g = new QGroupBox(title, this);
        auto* v = new QVBoxLayout(g);
        v->setSpacing(2);
        columns->addWidget(g, row, col, Qt::AlignTop);
        return v;
    };
    auto addColours = [&](QVBoxLayout* v, const QStringList& keys) {
        for (const QString& key : keys) {
            auto* b = new QPushButton(this);
            b->setObjectName(key);
            b->setStyleSheet(QStringLiteral("text-align: left;"));
            // The key is captured by value, because the loop variable is gone by the time of a
            // click.
            connect(b, &QPushButton::clicked, this, [this, key] { pickColour(key); });
            colours_.insert(key, b);
            v->addWidget(b);
        }
    };
    auto addFlag = [&](QVBoxLayout* v, const QString& key, const QString& text) {
        auto* c = new QCheckBox(text, this);
        c->setObjectName(key);
        // toggled also comes when code calls setChecked(), so reload() ends up in flagToggled()
        // too and relies on loading_ to be ignored there.
        connect(c, &QCheckBox::toggled, this, [this, key](bool on) { flagToggled(key, on); });
        flags_.insert(key, c);
        v->addWidget(c);
    };

    QVBoxLayout* back = group(QStringLiteral("배경"), 0, 0);
    addColours(back, {QStringLiteral(".BackGround"), QStringLiteral(".Backcolor1"), QStringLiteral(".Backcolor2"),
                      QStringLiteral(".FormBackColor"), QStringLiteral(".ShadowColor")});

    QVBoxLayout* ribbon = group(QStringLiteral("리본, 탭, 그룹"), 0, 1);
    addColours(ribbon, {QStringLiteral(".FontColor"), QStringLiteral(".FontColorAlternate"), QStringLiteral(".TabFontColor"),
                        QStringLiteral(".SelectedTabFontColor"), QStringLiteral(".LinesColor")});
    font_ = new QComboBox(this);
    font_->setObjectName(QStringLiteral(".cFontName"));
    font_->addItems(QFontDatabase::families());
    ribbon->addWidget(font_);
    // textActivated comes from the operator's choice and not from setCurrentIndex(), so selecting
    // the font in reload() does not arrive as an edit.
    connect(font_, &QComboBox::textActivated, this, &StylePropertiesPanel::fontChosen);
    addFlag(ribbon, QStringLiteral(".SeeOutlineGroup"), QStringLiteral("그룹 테두리"));

    QVBoxLayout* buttons = group(QStringLiteral("버튼"), 1, 0);
    addColours(buttons, {QStringLiteral(".ButtonFontColor"), QStringLiteral(".SelectedColor1"),
                         QStringLiteral(".SelectedColor2"), QStringLiteral(".SelectedButtonFontColor")});

    QVBoxLayout* edits = group(QStringLiteral("입력 상자"), 1, 1);
    addColours(edits, {QStringLiteral(".InEditBackColor"), QStringLiteral(".InEditBackDisable"), QStringLiteral(".InEditForeColor"),
                       QStringLiteral(".InEditForeDisable"), QStringLiteral(".InEditFrameColor")});
    auto* sampleRow = new QHBoxLayout;
    // The sample has no style key and changes no setting. Its check box starts unchecked to match
    // the disabled line, and toggling it shows the input box in its other state.
    sampleOn_ = new QCheckBox(this);
    sample_ = new QLineEdit(QStringLiteral("보기"), this);
    sample_->setEnabled(false);
    sampleRow->addWidget(sampleOn_);
    sampleRow->addWidget(sample_, 1);
    edits->addLayout(sampleRow);
    connect(sampleOn_, &QCheckBox::toggled, sample_, &QLineEdit::setEnabled);

    QVBoxLayout* others = group(QStringLiteral("기타"), 2, 0);
    addFlag(others, QStringLiteral(".AutoTabClick"), QStringLiteral("마우스를 올리면 탭 선택"));
    addFlag(others, QStringLiteral(".ShowAnimationPage"), QStringLiteral("페이지 넘김 효과"));
    auto* numbers = new QGridLayout;
    speed_ = new QSpinBox(this);
    // setValue() clamps to the range, so a style speed of 12 would be displayed as 9.
    speed_->setRange(1, 9);
    theme_ = new QSpinBox(this);
    theme_->setRange(1, 5);
    factor_ = new QComboBox(this);
    // Steps of 5 from 0 to 100, both included, make 21 entries. The number is stored as item data
    // as well, which is what reload() searches and numberChanged() reads.
    for (int f = 0; f <= 100; f += 5) factor_->addItem(QString::number(f), f);
    numbers->addWidget(new QLabel(QStringLiteral("효과 속도"), this), 0, 0);
    numbers->addWidget(speed_, 0, 1);
    numbers->addWidget(new QLabel(QStringLiteral("테마"), this), 1, 0);
    numbers->addWidget(theme_, 1, 1);
    numbers->addWidget(new QLabel(QStringLiteral("밝게 (%)"), this), 2, 0);
    numbers->addWidget(factor_, 2, 1);
    others->addLayout(numbers);
    QVBoxLayout* rows = group(QStringLiteral("그리드 행"), 2, 1);
    addColours(rows, {QStringLiteral(".RowBackColor"), QStringLiteral(".RowFontColor")});
    // Connected only after the ranges and entries are set. setRange(1, 9) lifts a new spin box
    // from 0 to 1, and the first addItem() makes index 0 current; both would signal while loading_
    // is still false and write unloaded control values into the style.
    connect(speed_, &QSpinBox::valueChanged, this, &StylePropertiesPanel::numberChanged);
    connect(theme_, &QSpinBox::valueChanged, this, &StylePropertiesPanel::numberChanged);
    connect(factor_, &QComboBox::currentIndexChanged, this, &StylePropertiesPanel::numberChanged);

    close_ = new QPushButton(QStringLiteral("닫기"), this);
    connect(close_, &QPushButton::clicked, this, &QWidget::hide);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(close_);
    lay->addLayout(bottom);

    connect(style_, &RibbonStyle::changed, this, &StylePropertiesPanel::reload);
    // The first load needs all the controls above to exist, since it writes to each of them
    // without a null test.
    reload();
    // Tests the parameter, as the member is already set to own_ here. Values shared by an owner
    // are left as the owner filled them.
    if (!remembered) rememberStyle();
    adjustSize();
    // An explicit hide keeps the panel closed when its parent is shown; otherwise a child appears
    // together with its parent.
    hide();
}

void StylePropertiesPanel::rememberStyle()
{
    // The braces below fill Remembered in the order of its declaration. Three neighbouring bools
    // would swap without a compiler error if that order changed.
    const StyleSettings& s = style_->settings();
    *remembered_ = {s.fontName, s.seeOutlineGroup, s.autoTabClick, s.showAnimationPage};
}

void StylePropertiesPanel::reload()
{
    loading_ = true;
    // A modifiable copy, because flagField() returns a pointer into the settings object it is
    // given.
    StyleSettings s = style_->settings();
    for (auto it = colours_.cbegin(); it != colours_.cend(); ++it) showColour(it.key());
    for (auto it = flags_.cbegin(); it != flags_.cend(); ++it)
        it.value()->setChecked(*stylekeys::flagField(s, it.key().toLatin1().constData()));
    // MatchFixedString ignores case, so "arial" finds "Arial". A font that is not in the list is
    // appended, which lets the box show the style's real value; the next reload() then finds it.
    int fi = font_->findText(s.fontName, Qt::MatchFixedString);
    if (fi < 0) {
        font_->addItem(s.fontName);
        fi = font_->count() - 1;
    }
    font_->setCurrentIndex(fi);
    theme_->setValue(s.theme);
    speed_->setValue(s.animationFaster);
    // A factor outside the steps of 5 gets its own entry: 37 is added after 100 and selected, so
    // loading does not round the style's value.
    const int factorIndex = factor_->findData(s.factorBackColor);
    if (factorIndex >= 0) factor_->setCurrentIndex(factorIndex);
    else {
        factor_->addItem(QString::number(s.factorBackColor), s.factorBackColor);
        factor_->setCurrentIndex(factor_->count() - 1);
    }
    style_->apply(this);
    // The control signals run directly inside the setters above, so the flag may drop once those
    // have returned.
    loading_ = false;
}

// The key must be one that addColours() registered, because the button is used without a null
// test. reload() meets this by taking its keys from colours_ itself.
void StylePropertiesPanel::showColour(const QString& key)
{
    StyleSettings s = style_->settings();
    const QColor c = *stylekeys::colourField(s, key.toLatin1().constData());
    QPushButton* b = colours_.value(key);
    b->setText(colourName(key) + QStringLiteral(" = ") + stylekeys::formatColour(c));
    b->setIcon(swatch(c));
}

// field points into the local copy, so the style is untouched until setSettings(). The result is
// rebuilt from red, green and blue, which drops any transparency: (10, 20, 30) at alpha 128 is
// stored as opaque (10, 20, 30).
void StylePropertiesPanel::pickColour(const QString& key)
{
    StyleSettings s = style_->settings();
    QColor* field = stylekeys::colourField(s, key.toLatin1().constData());
    const QColor old = *field;
    const QColor chosen = chooser_(old, this);
    if (!chosen.isValid()) return;
    *field = QColor(chosen.red(), chosen.green(), chosen.blue());
    style_->setSettings(s);
    style_->refresh();
    // Colours have no remembered value, so the comparison is with the colour before the dialog.
    // Confirming the same colour again stores it but sends no signal.
    if (*field != old) emit styleChanged();
}

// The style takes the name in any case; only the signal depends on the remembered font. With "A"
// remembered, choosing "B" signals and remembers "B", choosing "B" again is silent, and going back
// to "A" signals once more.
void StylePropertiesPanel::fontChosen(const QString& name)
{
    if (loading_) return;
    StyleSettings s = style_->settings();
    s.fontName = name;
    style_->setSettings(s);
    style_->refresh();
    if (name != remembered_->old_cfontname) {
        remembered_->old_cfontname = name;
        emit styleChanged();
    }
}

void StylePropertiesPanel::flagToggled(const QString& key, bool on)
{
    if (loading_) return;
    StyleSettings s = style_->settings();
    *stylekeys::flagField(s, key.toLatin1().constData()) = on;
    style_->setSettings(s);
    // The last branch takes whatever key is left, which among the three flags built in the
    // constructor is ".ShowAnimationPage". A fourth flag needs its own branch, or it would share
    // that flag's memory.
    bool* remembered = key == QLatin1String(".SeeOutlineGroup") ? &remembered_->old_seeoutlinegroup
                       : key == QLatin1String(".AutoTabClick")  ? &remembered_->old_autotabclick
                                                                : &remembered_->old_showanimationpage;
    if (*remembered != on) {
        *remembered = on;
        emit styleChanged();
    }
}

// Serves all three number controls and writes all three values whichever one moved. No comparison
// is needed before signalling, because the controls signal only when their value or index really
// changes.
void StylePropertiesPanel::numberChanged()
{
    if (loading_) return;
    StyleSettings s = style_->settings();
    s.theme = theme_->value();
    s.animationFaster = speed_->value();
    s.factorBackColor = factor_->currentData().toInt();
    style_->setSettings(s);
    emit styleChanged();
}

void StylePropertiesPanel::toggleBelow(QWidget* button)
{
    if (isVisible()) return hide();
    QWidget* host = parentWidget();
    QPoint at = button->pos() + QPoint(0, button->height());
    // pos() is relative to the button's own parent. If that is not the panel's parent the point is
    // mapped, which requires the panel's parent to be an ancestor of the button. A button at (10,
    // 5) and 24 high gives (10, 29), and with the offset below (180, 64).
    if (host && button->parentWidget() != host) at = button->mapTo(host, QPoint(0, button->height()));
    at += QPoint(170, 35);
    showInside(at);
}

void StylePropertiesPanel::toggleAt(const QPoint& topLeft)
{
    if (isVisible()) return hide();
    showInside(topLeft);
}

void StylePropertiesPanel::showInside(QPoint at)
{
    // Flush with the window's right and bottom edges where it would pass them, so
    // that the whole panel, its 닫기 included, stays in sight on a small screen.
    adjustSize();
    // Without a parent the point is a screen position and no limits apply.
    if (QWidget* host = parentWidget()) {
        // The height is cut before the position is checked, since the vertical limit below uses
        // the new height.
        if (height() > host->height()) resize(width(), host->height());
        // In a parent 800 wide, a panel 300 wide asked for at 600 would end at 900 and is moved to
        // 500. When the panel is wider than the parent, qMax pins it to 0 so that its left side
        // stays reachable.
        if (at.x() + width() > host->width()) at.setX(qMax(0, host->width() - width()));
        if (at.y() + height() > host->height()) at.setY(qMax(0, host->height() - height()));
    }
    move(at);
    show();
    // Puts the panel above sibling widgets that were created or raised later.
    raise();
}
