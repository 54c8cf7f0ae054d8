#pragma once
// Easing curves: map a tween's progress in [0, 1] to the fraction of the way from start to end value.
// The family is the usual one (sine, quad, cubic, quart, quint, expo, circ, back, elastic, bounce, each
// in, out and in-out) plus linear. Every curve gives exactly 0 at 0 and exactly 1 at 1, so a finished
// tween lands exactly on its end value; back and elastic overshoot in between.
#include <array>
#include <cstdint>

#include "engine/core/EnumNames.h"

namespace Engine {

/// A named easing curve. Stored by value in settings data; `Default` stands for the library's default
/// curve, out-quad.
enum class Ease : std::int32_t {
    Default = 0,
    Linear = 1,
    InSine = 2,
    OutSine = 3,
    InOutSine = 4,
    InQuad = 5,
    OutQuad = 6,
    InOutQuad = 7,
    InCubic = 8,
    OutCubic = 9,
    InOutCubic = 10,
    InQuart = 11,
    OutQuart = 12,
    InOutQuart = 13,
    InQuint = 14,
    OutQuint = 15,
    InOutQuint = 16,
    InExpo = 17,
    OutExpo = 18,
    InOutExpo = 19,
    InCirc = 20,
    OutCirc = 21,
    InOutCirc = 22,
    InBack = 23,
    OutBack = 24,
    InOutBack = 25,
    InElastic = 26,
    OutElastic = 27,
    InOutElastic = 28,
    InBounce = 29,
    OutBounce = 30,
    InOutBounce = 31,
};

/// The curve `Ease::Default` stands for.
inline constexpr Ease DefaultEase = Ease::OutQuad;

/// `Default` resolved to the curve it stands for; every other value unchanged.
constexpr Ease ResolveEase(Ease ease) { return ease == Ease::Default ? DefaultEase : ease; }

/// The eased fraction at progress `t`; `t` is clamped to [0, 1]. Unknown values ease linearly.
float EvaluateEase(Ease ease, float t);

template <>
inline constexpr auto EnumTable<Ease> = std::to_array<EnumEntry<Ease>>({
    {Ease::Default, "Default"},       {Ease::Linear, "Linear"},         {Ease::InSine, "InSine"},
    {Ease::OutSine, "OutSine"},       {Ease::InOutSine, "InOutSine"},   {Ease::InQuad, "InQuad"},
    {Ease::OutQuad, "OutQuad"},       {Ease::InOutQuad, "InOutQuad"},   {Ease::InCubic, "InCubic"},
    {Ease::OutCubic, "OutCubic"},     {Ease::InOutCubic, "InOutCubic"}, {Ease::InQuart, "InQuart"},
    {Ease::OutQuart, "OutQuart"},     {Ease::InOutQuart, "InOutQuart"}, {Ease::InQuint, "InQuint"},
    {Ease::OutQuint, "OutQuint"},     {Ease::InOutQuint, "InOutQuint"}, {Ease::InExpo, "InExpo"},
    {Ease::OutExpo, "OutExpo"},       {Ease::InOutExpo, "InOutExpo"},   {Ease::InCirc, "InCirc"},
    {Ease::OutCirc, "OutCirc"},       {Ease::InOutCirc, "InOutCirc"},   {Ease::InBack, "InBack"},
    {Ease::OutBack, "OutBack"},       {Ease::InOutBack, "InOutBack"},   {Ease::InElastic, "InElastic"},
    {Ease::OutElastic, "OutElastic"}, {Ease::InOutElastic, "InOutElastic"}, {Ease::InBounce, "InBounce"},
    {Ease::OutBounce, "OutBounce"},   {Ease::InOutBounce, "InOutBounce"},
});

}  // namespace Engine
