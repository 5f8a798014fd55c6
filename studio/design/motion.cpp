/*
 * Two time-driven animations for view values. capsule_motion is a pure function of the time since
 * CapsuleMotion::start, so a view can sample it on any frame; retarget snapshots the current
 * sample as the new start state, keeping position and velocity continuous across a change of
 * target. spring_step instead advances a Spring in closed form over the time since its last step,
 * mutating it and reporting whether more frames are needed.
 */
#include "studio/design/motion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace nesk::studio::design {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

MotionSample at_rest(float target) { return MotionSample{target, 0, 0, 0, false}; }

// Whole seconds and the nanosecond remainder convert separately so the fraction keeps float
// precision.
float seconds_since(ui::Instant start, ui::Instant now) {
  if (now <= start) return 0;
  const auto elapsed = now - start;
  const auto whole = std::chrono::duration_cast<std::chrono::seconds>(elapsed);
  const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed - whole);
  return static_cast<float>(whole.count()) + static_cast<float>(nanos.count()) / 1e9f;
}

}  // namespace

MotionSample capsule_motion(const CapsuleMotion& m, ui::Instant now) {
  const float c = m.strength;
  if (!(c > 0)) return at_rest(m.target);
  const float t = seconds_since(m.start, now);
  // Strength 1 gives an ease of 0.205 s and a swing unit of 0.15 s, so the move ends after 0.655
  // s.
  const float e = 0.06f * c + 0.145f;
  const float d = 0.045f * c + 0.105f;
  if (t >= e + 3 * d) return at_rest(m.target);

  const float dx = m.target - m.from.position;
  const float sign = std::signbit(dx) ? -1.0f : 1.0f;
  // Overshoot is 18% of the distance, capped at 22, times strength: dx 100 at c 1 gives 18, and
  // swing min(6.66, 4.5) = 4.5. A zero distance gives no overshoot.
  const float overshoot = sign * std::min(0.18f * std::fabs(dx), 22.0f) * c;
  const float swing = sign * std::min(0.37f * std::fabs(overshoot), 4.5f * c);

  MotionSample out;
  out.moving = true;
  if (t < e) {
    // A cubic Hermite curve from the start state to the overshoot point, ending at rest.
    const float s = t / e;
    const float h = s * s * (3 - 2 * s);
    const float g = s * (1 - s) * (1 - s);
    const float p0 = m.from.position, pv = m.from.position_velocity;
    const float q0 = m.from.secondary, qv = m.from.secondary_velocity;
    // At s 0 the curve keeps the start position and velocity; at s 1 h is 1 and both slope and
    // carry are 0, so it lands at rest on the overshoot point.
    out.position = p0 + h * (m.target + overshoot - p0) + e * g * pv;
    out.secondary = q0 + h * (swing - q0) + e * g * qv;
    const float slope = 6 * s * (1 - s) / e;
    const float carry = (1 - s) * (1 - 3 * s);
    out.position_velocity = slope * (m.target + overshoot - p0) + carry * pv;
    out.secondary_velocity = slope * (swing - q0) + carry * qv;
    return out;
  }
  // A damped swing from the overshoot, faded out over its third unit to land on the target.
  const float u = (t - e) / d;
  const float k = 1.65f - 0.5f * c;
  const float env = std::exp(-k * u);
  // At u 0, w is 1, so the swing starts exactly at the overshoot where the ease ended.
  const float w = env * (std::cos(kPi * u) + (k / kPi) * std::sin(kPi * u));
  const float f = std::clamp(u - 2, 0.0f, 1.0f);
  // Smoothstep from 1 to 0 over u in 2..3, so at u 3 the position is exactly the target.
  const float fade = (2 * f + 1) * (1 - f) * (1 - f);
  out.position = m.target + overshoot * w * fade;
  out.secondary = swing * w * fade;
  // The product-rule derivative of w times fade with respect to u, divided by d to give units per
  // second.
  const float rate = (-6 * f * (1 - f) * w - fade * (k * k / kPi + kPi) * env * std::sin(kPi * u)) / d;
  out.position_velocity = overshoot * rate;
  out.secondary_velocity = swing * rate;
  return out;
}

void retarget(CapsuleMotion& m, float target, float strength, ui::Instant now) {
  // Zero or NaN strength jumps: the stored strength of 0 makes capsule_motion return the target at
  // rest.
  if (!(strength > 0)) {
    m.target = target;
    m.strength = 0;
    return;
  }
  // Retargeting to the same value keeps the running move, clock included.
  if (target == m.target) return;
  m.from = capsule_motion(m, now);
  m.target = target;
  m.strength = strength;
  m.start = now;
}

bool spring_step(Spring& spring, float target, float strength, ui::Instant now) {
  if (!std::isfinite(target)) {
    spring = Spring{now, target, target, 0};
    return false;
  }
  if (!std::isfinite(spring.value) || !std::isfinite(spring.velocity)) {
    spring = Spring{now, target, target, 0};
    return false;
  }
  // Resetting last makes dt 0 below, so decay is 1 and sin is 0: value and velocity come back
  // unchanged.
  if (target != spring.target) {
    spring.target = target;
    spring.last = now;
  }
  const float dt = seconds_since(spring.last, now);
  spring.last = now;
  // Strengths under 0.01 snap to the target with no motion.
  if (strength < 0.01f) {
    spring.value = spring.target;
    spring.velocity = 0;
    return false;
  }
  constexpr float kOmega = 28;
  // Strength 0..1 keeps zeta in 0.6..0.96, underdamped, so omega_d is real; strength 1 gives
  // omega_d 28 × 0.8 = 22.4.
  const float zeta = 0.96f - 0.36f * strength;
  const float omega_d = kOmega * std::sqrt(1 - zeta * zeta);
  const float x0 = spring.value - spring.target;
  const float b = (spring.velocity + kOmega * zeta * x0) / omega_d;
  const float decay = std::exp(-kOmega * zeta * dt);
  const float cos_t = std::cos(omega_d * dt), sin_t = std::sin(omega_d * dt);
  // Closed-form underdamped solution from offset x0 and velocity, exact for any dt.
  spring.value = spring.target + decay * (x0 * cos_t + b * sin_t);
  spring.velocity = decay * ((omega_d * b - kOmega * zeta * x0) * cos_t - (kOmega * zeta * b + omega_d * x0) * sin_t);
  // Settling snaps to the target so a spring stops asking for frames.
  if (std::fabs(spring.value - spring.target) < 0.035f && std::fabs(spring.velocity) < 0.45f) {
    spring.value = spring.target;
    spring.velocity = 0;
    return false;
  }
  return true;
}

}  // namespace nesk::studio::design
