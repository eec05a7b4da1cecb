#pragma once
#include <QDate>
#include <QDateTime>
#include <QThread>

// Source of the current time; tests use a fixed one.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    QDate today() const { return now().date(); }
    // Waits `ms` milliseconds without handling any event; a fixed clock moves on instead.
    virtual void wait(qint64 ms);
};

inline void Clock::wait(qint64 ms)
{
    if (ms > 0) QThread::msleep(static_cast<unsigned long>(ms));
}

class SystemClock : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

class FixedClock : public Clock {
public:
    explicit FixedClock(QDateTime t) : t_(std::move(t)) {}
    QDateTime now() const override { return t_; }
    void set(QDateTime t) { t_ = std::move(t); }
    void advanceSecs(qint64 s) { t_ = t_.addSecs(s); }
    void wait(qint64 ms) override { t_ = t_.addMSecs(ms); }

private:
    QDateTime t_;
};
