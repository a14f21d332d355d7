/*
 * Implements the numeric, vector, rotation and colour helpers. The functions keep no state;
 * SmoothDamp leaves its velocity with the caller. Much of the code deals with degenerate input:
 * near-zero vectors, parallel directions and rounding that would push a value outside the domain
 * of acos or asin. Normalized returns exactly zero for a vector too short to have a direction, and
 * the rotation builders test for that.
 */
#include "engine/core/math.h"

#include <glm/gtx/quaternion.hpp>

namespace engine::math {

float MoveTowards(float current, float target, float maxDelta) {
  // Returning the target itself ends the motion exactly there, with no overshoot or rounding
  // residue.
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

// Floor rounds down, so negatives wrap upwards: -30 with length 360 becomes -30 + 360 = 330. The
// clamp catches rounding at the edges.
float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }

float DeltaAngle(float current, float target) {
  // From 350 to 10 the difference -340 repeats to 20; from 10 to 350 it is 340, which becomes -20.
  // Exactly 180 stays positive.
  float delta = Repeat(target - current, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

// The result is not wrapped: halfway from 350 to 10 is 360.
float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float MoveTowardsAngle(float current, float target, float maxDelta) {
  float delta = DeltaAngle(current, target);
  if (-maxDelta < delta && delta < maxDelta) return target;
  // Aims at current + delta to take the short way round: from 350 towards 10 by 5 gives 355. Once
  // within reach, the caller's own target is returned, so the value may jump by full turns.
  return MoveTowards(current, current + delta, maxDelta);
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime, float maxSpeed) {
  // The floor keeps omega finite when smoothTime is zero.
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  // A rational approximation of e^-x. It stays in (0, 1] for x >= 0, so a long frame cannot make
  // the spring diverge.
  float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float originalTo = target;
  float maxChange = maxSpeed * smoothTime;
  // Limiting the distance limits the speed; the working target moves along with it, while
  // originalTo keeps the real one for the overshoot test.
  change = Clamp(change, -maxChange, maxChange);
  target = current - change;
  float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * exp;
  float output = target + (change + temp) * exp;
  // The two sides agree when the step has passed the real target; the output is then pinned to it
  // and the velocity becomes zero.
  if ((originalTo - current > 0.0f) == (output > originalTo)) {
    output = originalTo;
    velocity = deltaTime > 0 ? (output - originalTo) / deltaTime : 0.0f;
  }
  return output;
}

Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * Clamp01(t); }

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistance) {
  Vec3 d = target - current;
  float len = glm::length(d);
  if (len <= maxDistance || len == 0.0f) return target;
  return current + d / len * maxDistance;
}

Vec3 ClampMagnitude(const Vec3& v, float maxLength) {
  float len = glm::length(v);
  if (len > maxLength && len > 0.0f) return v / len * maxLength;
  return v;
}

Vec3 Normalized(const Vec3& v) {
  float len = glm::length(v);
  return len > 1e-5f ? v / len : Vec3(0.0f);
}

Vec3 Project(const Vec3& v, const Vec3& onNormal) {
  float sq = glm::dot(onNormal, onNormal);
  // This is a squared length, so a normal shorter than about 0.001 counts as zero, and
  // ProjectOnPlane then returns v unchanged.
  if (sq < kEpsilon) return Vec3(0.0f);
  return onNormal * (glm::dot(v, onNormal) / sq);
}

Vec3 ProjectOnPlane(const Vec3& v, const Vec3& planeNormal) { return v - Project(v, planeNormal); }
// The formula holds for a normal of unit length; it is not normalized here.
Vec3 Reflect(const Vec3& direction, const Vec3& normal) { return direction - 2.0f * glm::dot(direction, normal) * normal; }
float Magnitude(const Vec3& v) { return glm::length(v); }
float SqrMagnitude(const Vec3& v) { return glm::dot(v, v); }
float Distance(const Vec3& a, const Vec3& b) { return glm::length(a - b); }

float Angle(const Vec3& from, const Vec3& to) {
  float denom = std::sqrt(SqrMagnitude(from) * SqrMagnitude(to));
  if (denom < 1e-15f) return 0.0f;
  // Rounding can carry the cosine slightly past 1, where acos would return NaN.
  return std::acos(Clamp(glm::dot(from, to) / denom, -1.0f, 1.0f)) * kRad2Deg;
}

float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis) {
  float a = Angle(from, to);
  // Parallel or opposite vectors have a zero cross product, and Sign counts 0 as positive, so
  // opposite ones give +180.
  float s = Sign(glm::dot(axis, glm::cross(from, to)));
  return a * s;
}

Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float deltaTime,
                float maxSpeed) {
  // Per-axis smoothing with a shared speed cap, close enough for cameras and followers.
  Vec3 capped = current + ClampMagnitude(target - current, maxSpeed * std::max(0.0001f, smoothTime));
  Vec3 out;
  // The speed cap is already in `capped`, so the scalar version runs with its unlimited default.
  for (int i = 0; i < 3; ++i) out[i] = SmoothDamp(current[i], capped[i], velocity[i], smoothTime, deltaTime);
  return out;
}

Vec3 Slerp(const Vec3& a, const Vec3& b, float t) {
  t = Clamp01(t);
  float la = glm::length(a), lb = glm::length(b);
  if (la < kEpsilon || lb < kEpsilon) return Lerp(a, b, t);
  Vec3 na = a / la, nb = b / lb;
  float dot = Clamp(glm::dot(na, nb), -1.0f, 1.0f);
  float theta = std::acos(dot) * t;
  // The part of nb at right angles to na, which spans the plane of the turn. It vanishes for
  // parallel and opposite vectors, hence the straight Lerp below.
  Vec3 rel = nb - na * dot;
  if (glm::length(rel) < kEpsilon) return Lerp(a, b, t);
  rel = glm::normalize(rel);
  // Direction and length are interpolated separately, so halfway between lengths 2 and 4 the
  // length is 3.
  return (na * std::cos(theta) + rel * std::sin(theta)) * (la + (lb - la) * t);
}

Quat AngleAxis(float degrees, const Vec3& axis) {
  Vec3 n = Normalized(axis);
  if (n == Vec3(0.0f)) return Identity();
  return glm::angleAxis(degrees * kDeg2Rad, n);
}

Quat Euler(float x, float y, float z) {
  return AngleAxis(y, Vec3(0, 1, 0)) * AngleAxis(x, Vec3(1, 0, 0)) * AngleAxis(z, Vec3(0, 0, 1));
}

static float Wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0) r += 360.0f;
  // Rounding noise such as -0.00001 would otherwise read as almost 360 instead of 0.
  if (r >= 359.9999f) r = 0.0f;
  return r;
}

// Rotates the three axes and reads the angles from where they land, the inverse of Euler: the
// forward axis gives x and y, the other two give z.
Vec3 ToEuler(const Quat& q) {
  Quat n = glm::normalize(q);
  Vec3 f = n * Vec3(0, 0, 1);
  Vec3 r = n * Vec3(1, 0, 0);
  Vec3 u = n * Vec3(0, 1, 0);
  float sx = Clamp(-f.y, -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  // Close to 90 degrees of pitch f.x and f.z both shrink towards zero, and atan2 would return
  // noise.
  if (std::fabs(sx) < 0.99999f) {
    y = std::atan2(f.x, f.z);
    z = std::atan2(r.y, u.y);
  } else {
    // Looking straight up or down: roll and yaw share an axis, put it all in yaw.
    z = 0.0f;
    y = std::atan2(-r.z, r.x);
  }
  return {Wrap360(x * kRad2Deg), Wrap360(y * kRad2Deg), Wrap360(z * kRad2Deg)};
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
  Vec3 z = Normalized(forward);
  if (z == Vec3(0.0f)) return Identity();
  Vec3 x = glm::cross(up, z);
  if (SqrMagnitude(x) < 1e-10f) {
    // Forward parallel to up: pick any perpendicular.
    x = glm::cross(std::fabs(z.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0), z);
  }
  x = glm::normalize(x);
  // z and x are perpendicular unit vectors, so y needs no normalizing. The three become the matrix
  // columns, the places the axes are turned to.
  Vec3 y = glm::cross(z, x);
  glm::mat3 m(x, y, z);
  return glm::normalize(glm::quat_cast(m));
}

Quat FromToRotation(const Vec3& from, const Vec3& to) {
  Vec3 a = Normalized(from), b = Normalized(to);
  if (a == Vec3(0.0f) || b == Vec3(0.0f)) return Identity();
  float d = glm::dot(a, b);
  if (d > 0.999999f) return Identity();
  // Opposite vectors leave the axis open, so this makes a half turn about some perpendicular.
  // Crossing with X fails when a lies along X, and Y is used then.
  if (d < -0.999999f) {
    Vec3 axis = glm::cross(Vec3(1, 0, 0), a);
    if (SqrMagnitude(axis) < 1e-6f) axis = glm::cross(Vec3(0, 1, 0), a);
    return glm::angleAxis(kPi, glm::normalize(axis));
  }
  return glm::rotation(a, b);
}

Quat Slerp(const Quat& a, const Quat& b, float t) { return glm::normalize(glm::slerp(a, b, Clamp01(t))); }

Quat Lerp(const Quat& a, const Quat& b, float t) {
  t = Clamp01(t);
  // q and -q are the same rotation; flipping b when the dot product is negative blends along the
  // shorter arc.
  Quat bb = glm::dot(a, b) < 0 ? -b : b;
  return glm::normalize(Quat(a.w + (bb.w - a.w) * t, a.x + (bb.x - a.x) * t, a.y + (bb.y - a.y) * t,
                             a.z + (bb.z - a.z) * t));
}

float Angle(const Quat& a, const Quat& b) {
  float d = std::min(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
  // The dot product gives the cosine of half the angle, hence the doubling. Angles below roughly
  // 0.16 degrees come back as 0, which makes RotateTowards finish on its target.
  return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * kRad2Deg;
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
  float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  // For rotations 90 degrees apart and a limit of 30 the fraction is 1/3; capping it at 1 prevents
  // overshoot.
  return glm::normalize(glm::slerp(from, to, std::min(1.0f, maxDegrees / angle)));
}

Quat Inverse(const Quat& q) { return glm::inverse(q); }

Color Lerp(const Color& a, const Color& b, float t) {
  t = Clamp01(t);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace engine::math
