#pragma once

#include "engine/2d/actions/ActionEase.h"
#include "engine/2d/actions/EaseCurves.h"
#include "engine/base/Create.h"

namespace engine {

// An ease along one of the curves of EaseCurves.h. Rate curves are made with their rate, elastic
// ones with an optional period, the others with the inner action alone. Reversing gives the
// mirrored curve with the same parameter.
template <easing::Curve C> class Ease final : public ActionEase {
public:
    static Ease* create(ActionInterval* action) requires(easing::hasDefaultParameter(C)) {
        return make(action, easing::defaultParameter(C));
    }
    static Ease* create(ActionInterval* action, float parameter) requires(easing::takesParameter(C)) {
        return make(action, parameter);
    }

    Ease* clone() const override { return make(inner_->clone(), parameter_); }
    ActionEase* reverse() const override {
        return Ease<easing::mirror(C)>::make(inner_->reverse(), parameter_);
    }
    float ease(float t) const override { return easing::apply(C, t, parameter_); }

private:
    friend struct engine::CreateAccess;
    template <easing::Curve> friend class Ease;

    Ease() = default;
    static Ease* make(ActionInterval* action, float parameter) {
        return engine::createWith<Ease>([&](Ease* ease) {
            ease->parameter_ = parameter;
            return ease->initWithAction(action);
        });
    }

    float parameter_ = 0.0f;
};

// t to the power of the rate: starts slowly, ends slowly, both.
using EaseIn = Ease<easing::Curve::RateIn>;
using EaseOut = Ease<easing::Curve::RateOut>;
using EaseInOut = Ease<easing::Curve::RateInOut>;
// Along a quarter sine wave.
using EaseSineIn = Ease<easing::Curve::SineIn>;
using EaseSineOut = Ease<easing::Curve::SineOut>;
using EaseSineInOut = Ease<easing::Curve::SineInOut>;
// Overshooting by the back overshoot before (In) or after (Out) the move.
using EaseBackIn = Ease<easing::Curve::BackIn>;
using EaseBackOut = Ease<easing::Curve::BackOut>;
using EaseBackInOut = Ease<easing::Curve::BackInOut>;
// Swinging like a spring of the given period.
using EaseElasticIn = Ease<easing::Curve::ElasticIn>;
using EaseElasticOut = Ease<easing::Curve::ElasticOut>;
using EaseElasticInOut = Ease<easing::Curve::ElasticInOut>;
// Bouncing like a dropped ball.
using EaseBounceIn = Ease<easing::Curve::BounceIn>;
using EaseBounceOut = Ease<easing::Curve::BounceOut>;
using EaseBounceInOut = Ease<easing::Curve::BounceInOut>;

} // namespace engine
