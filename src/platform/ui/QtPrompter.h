#pragma once
#include "common/Prompter.h"

class QWidget;
class RibbonStyle;

// Prompter on real Qt dialogs. Boxes are styled message boxes: a box with a time-out
// closes itself and answers TimedOut, a closed box answers Closed.
class QtPrompter : public Prompter {
public:
    explicit QtPrompter(QWidget* parent = nullptr, const RibbonStyle* style = nullptr) : parent_(parent), style_(style) {}
    void setParent(QWidget* parent) { parent_ = parent; }
    // Colours, font and button captions of the boxes; none gives the default style.
    void setStyle(const RibbonStyle* style) { style_ = style; }

    prompt::Answer ask(const prompt::Box& box) override;
    int pick(const prompt::PickList& list) override;
    int choose(const prompt::Choice& choice) override;
    QString openFile(const prompt::FileDialog& dialog) override;
    QString saveFile(const prompt::FileDialog& dialog) override;

    // The window a box opens over.
    QWidget* owner() const;

private:
    QString fileDialog(const prompt::FileDialog& dialog, bool save);

    QWidget* parent_;
    const RibbonStyle* style_;
};
