#pragma once

namespace engine::easing {

// Easing curves that map a linear progress t in [0, 1] to an eased one. Every curve maps 0 to 0
// and 1 to 1 exactly, so eased actions end on their exact final values; values in between may
// leave [0, 1] (back and elastic overshoot).

inline constexpr float kBackOvershoot = 1.70158f;
inline constexpr float kElasticPeriod = 0.3f;

float rateIn(float t, float rate);
float rateOut(float t, float rate);
float rateInOut(float t, float rate);

float sineIn(float t);
float sineOut(float t);
float sineInOut(float t);

float backIn(float t);
float backOut(float t);
float backInOut(float t);

float elasticIn(float t, float period);
float elasticOut(float t, float period);
float elasticInOut(float t, float period);

float bounceIn(float t);
float bounceOut(float t);
float bounceInOut(float t);

// The curves as one set, each family In, Out, InOut in that order.
enum class Curve {
    RateIn,
    RateOut,
    RateInOut,
    SineIn,
    SineOut,
    SineInOut,
    BackIn,
    BackOut,
    BackInOut,
    ElasticIn,
    ElasticOut,
    ElasticInOut,
    BounceIn,
    BounceOut,
    BounceInOut
};

// The curve that reverses `curve`: In and Out swap, InOut stays.
constexpr Curve mirror(Curve curve) {
    const int index = static_cast<int>(curve);
    switch (index % 3) {
    case 0:
        return static_cast<Curve>(index + 1);
    case 1:
        return static_cast<Curve>(index - 1);
    default:
        return curve;
    }
}
// Rate curves take a rate, elastic ones a period; the others take nothing.
constexpr bool takesParameter(Curve curve) {
    return curve <= Curve::RateInOut || (curve >= Curve::ElasticIn && curve <= Curve::ElasticInOut);
}
// Elastic curves may leave their period out.
constexpr bool hasDefaultParameter(Curve curve) {
    return !takesParameter(curve) || curve >= Curve::ElasticIn;
}
constexpr float defaultParameter(Curve curve) {
    return curve >= Curve::ElasticIn && curve <= Curve::ElasticInOut ? kElasticPeriod : 0.0f;
}

// `curve` at t; `parameter` is the rate or period where the curve takes one.
float apply(Curve curve, float t, float parameter);

} // namespace engine::easing
