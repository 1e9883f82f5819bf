/*
 * Computes eased progress from linear progress with one stateless function per curve, and apply
 * picks among them by enum value. Each function first returns 0 and 1 untouched, so its formula
 * only has to be right in between. bounceIn and bounceInOut are built from bounceOut.
 */
#include "engine/2d/actions/EaseCurves.h"

#include <cmath>
#include <numbers>

namespace engine::easing {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Pins the end points so floating-point noise in a curve never moves a final value.
bool isEndPoint(float t) {
    return t == 0.0f || t == 1.0f;
}

} // namespace

float rateIn(float t, float rate) {
    // Without this test a rate of 0 would start at pow(0, 0) = 1 instead of 0.
    if (isEndPoint(t)) {
        return t;
    }
    return std::pow(t, rate);
}

float rateOut(float t, float rate) {
    if (isEndPoint(t)) {
        return t;
    }
    // The inverse function of rateIn: with rate 2, 0.25 gives 0.5 here, and rateIn takes 0.5 back
    // to 0.25.
    return std::pow(t, 1.0f / rate);
}

float rateInOut(float t, float rate) {
    if (isEndPoint(t)) {
        return t;
    }
    t *= 2.0f;
    if (t < 1.0f) {
        return 0.5f * std::pow(t, rate);
    }
    // The first half turned upside down, meeting it at 0.5. With rate 2, t = 0.25 gives 0.125 and
    // t = 0.75 gives 0.875.
    return 1.0f - 0.5f * std::pow(2.0f - t, rate);
}

float sineIn(float t) {
    if (isEndPoint(t)) {
        return t;
    }
    return 1.0f - std::cos(t * kPi / 2.0f);
}

float sineOut(float t) {
    if (isEndPoint(t)) {
        return t;
    }
    return std::sin(t * kPi / 2.0f);
}

float sineInOut(float t) {
    if (isEndPoint(t)) {
        return t;
    }
    return -0.5f * (std::cos(kPi * t) - 1.0f);
}

float backIn(float t) {
    if (isEndPoint(t)) {
        return t;
    }
    const float s = kBackOvershoot;
    // Negative while t is below s / (s + 1), about 0.63, which is the pull back; t = 0.5 gives
    // about -0.088.
    return t * t * ((s + 1.0f) * t - s);
}

float backOut(float t) {
    if (isEndPoint(t)) {
        return t;
    }
    const float s = kBackOvershoot;
    t -= 1.0f;
    return t * t * ((s + 1.0f) * t + s) + 1.0f;
}

float backInOut(float t) {
    if (isEndPoint(t)) {
        return t;
    }
    const float s = kBackOvershoot * 1.525f;
    t *= 2.0f;
    if (t < 1.0f) {
        return t * t * ((s + 1.0f) * t - s) / 2.0f;
    }
    t -= 2.0f;
    return t * t * ((s + 1.0f) * t + s) / 2.0f + 1.0f;
}

float elasticIn(float t, float period) {
    // The period is a divisor below, so zero or negative periods fall back to linear progress.
    if (isEndPoint(t) || period <= 0.0f) {
        return t;
    }
    // A quarter period of shift puts the sine at -1 when the shifted t is 0, so the curve arrives
    // exactly at 1.
    const float s = period / 4.0f;
    t -= 1.0f;
    return -std::pow(2.0f, 10.0f * t) * std::sin((t - s) * 2.0f * kPi / period);
}

float elasticOut(float t, float period) {
    if (isEndPoint(t) || period <= 0.0f) {
        return t;
    }
    const float s = period / 4.0f;
    return std::pow(2.0f, -10.0f * t) * std::sin((t - s) * 2.0f * kPi / period) + 1.0f;
}

float elasticInOut(float t, float period) {
    if (isEndPoint(t) || period <= 0.0f) {
        return t;
    }
    const float s = period / 4.0f;
    // Now runs from -1 to 1. At the middle, t = 0, the second formula gives 0.5 * -1 + 1 = 0.5.
    t = t * 2.0f - 1.0f;
    if (t < 0.0f) {
        return -0.5f * std::pow(2.0f, 10.0f * t) * std::sin((t - s) * 2.0f * kPi / period);
    }
    return 0.5f * std::pow(2.0f, -10.0f * t) * std::sin((t - s) * 2.0f * kPi / period) + 1.0f;
}

float bounceOut(float t) {
    if (isEndPoint(t)) {
        return t;
    }
    // k is 2.75 squared, so the first parabola reaches 1 at t = 1 / 2.75. Each later one is
    // centred on its own stretch and raised so that it also touches 1 at its edges: the second
    // dips to 0.75, the third to 0.9375, the last to 0.984375.
    constexpr float k = 7.5625f;
    if (t < 1.0f / 2.75f) {
        return k * t * t;
    }
    if (t < 2.0f / 2.75f) {
        t -= 1.5f / 2.75f;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return k * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return k * t * t + 0.984375f;
}

float bounceIn(float t) {
    if (isEndPoint(t)) {
        return t;
    }
    return 1.0f - bounceOut(1.0f - t);
}

float bounceInOut(float t) {
    if (isEndPoint(t)) {
        return t;
    }
    if (t < 0.5f) {
        // Plays bounceIn at double speed and half height: t = 0.25 gives 0.5 * (1 - 0.765625),
        // about 0.117.
        return 0.5f * (1.0f - bounceOut(1.0f - 2.0f * t));
    }
    return 0.5f * bounceOut(2.0f * t - 1.0f) + 0.5f;
}

float apply(Curve curve, float t, float parameter) {
    switch (curve) {
    case Curve::RateIn:
        return rateIn(t, parameter);
    case Curve::RateOut:
        return rateOut(t, parameter);
    case Curve::RateInOut:
        return rateInOut(t, parameter);
    case Curve::SineIn:
        return sineIn(t);
    case Curve::SineOut:
        return sineOut(t);
    case Curve::SineInOut:
        return sineInOut(t);
    case Curve::BackIn:
        return backIn(t);
    case Curve::BackOut:
        return backOut(t);
    case Curve::BackInOut:
        return backInOut(t);
    case Curve::ElasticIn:
        return elasticIn(t, parameter);
    case Curve::ElasticOut:
        return elasticOut(t, parameter);
    case Curve::ElasticInOut:
        return elasticInOut(t, parameter);
    case Curve::BounceIn:
        return bounceIn(t);
    case Curve::BounceOut:
        return bounceOut(t);
    case Curve::BounceInOut:
        return bounceInOut(t);
    }
    // Reached only by a value outside the named curves, which then eases linearly.
    return t;
}

} // namespace engine::easing
