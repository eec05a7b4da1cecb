#include "common/Prompter.h"

using namespace prompt;

namespace {
Answer firstButton(Buttons b)
{
    switch (b) {
    case Buttons::Ok:
    case Buttons::OkCancel: return Answer::Ok;
    case Buttons::AbortRetryIgnore: return Answer::Abort;
    case Buttons::YesNoCancel:
    case Buttons::YesNo: return Answer::Yes;
    case Buttons::RetryCancel: return Answer::Retry;
    }
    return Answer::Ok;
}
}  // namespace

Answer ScriptedPrompter::ask(const Box& box)
{
    shown_.append({QStringLiteral("box"), box.title, box.text, box.buttons, box.icon, box.timeoutMs, {}});
    if (script_.empty()) {
        ++unscripted_;
        return firstButton(box.buttons);
    }
    int a = script_.front();
    script_.pop_front();
    return Answer(a);
}

int ScriptedPrompter::pick(const PickList& list)
{
    Shown s{QStringLiteral("pick"), list.title, {}, Buttons::Ok, Icon::None, 0, {}};
    for (const QStringList& r : list.rows) s.options << r.join(u'|');
    shown_.append(s);
    if (script_.empty()) {
        ++unscripted_;
        return list.rows.isEmpty() ? -1 : list.current;
    }
    int a = script_.front();
    script_.pop_front();
    return a;
}

int ScriptedPrompter::choose(const Choice& choice)
{
    shown_.append({QStringLiteral("choice"), choice.title, choice.text, Buttons::Ok, Icon::None, 0, choice.options});
    if (script_.empty()) {
        ++unscripted_;
        return choice.options.isEmpty() ? -1 : choice.current;
    }
    int a = script_.front();
    script_.pop_front();
    return a;
}

QStringList ScriptedPrompter::texts() const
{
    QStringList out;
    for (const Shown& s : shown_) out << s.text;
    return out;
}
