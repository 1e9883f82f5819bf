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

} // namespace engine::easing
