#pragma once
#include <QList>

#include <cstdint>
#include <deque>
#include <random>

// Seeded random source, so that drawn values can be repeated in tests.
class RandomSource {
public:
    explicit RandomSource(std::uint32_t seed = 1) : gen_(seed) {}
    void reseed(std::uint32_t seed) { gen_.seed(seed); }
    // Draws that next01() returns, in this order, before the seeded ones.
    void script(const QList<double>& draws) { scripted_.insert(scripted_.end(), draws.begin(), draws.end()); }
    // Uniform in [0, 1).
    double next01()
    {
        if (!scripted_.empty()) {
            const double d = scripted_.front();
            scripted_.pop_front();
            return d;
        }
        return std::uniform_real_distribution<double>(0.0, 1.0)(gen_);
    }
    // Uniform whole number in [lo, hi].
    int between(int lo, int hi)
    {
        if (hi < lo) return lo;
        return std::uniform_int_distribution<int>(lo, hi)(gen_);
    }

private:
    std::mt19937 gen_;
    std::deque<double> scripted_;
};
