#pragma once
#include "common/Prompter.h"

class QWidget;

// Prompter on real Qt dialogs; a box with a time-out closes itself and answers TimedOut.
class QtPrompter : public Prompter {
public:
    explicit QtPrompter(QWidget* parent = nullptr) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }

    prompt::Answer ask(const prompt::Box& box) override;
    int pick(const prompt::PickList& list) override;
    int choose(const prompt::Choice& choice) override;

private:
    QWidget* parent_;
};
